#pragma once

// What the tests of junction-analyze share: the command run in this process, and the sample every
// analysis needs.

#include <sstream>
#include <string>
#include <vector>

#include "cli/analyze_command.h"
#include "support/fixtures.h"
#include "support/program_run.h"

namespace junction::testing {

inline ProgramRun runInProcess(const std::vector<std::string>& args,
                               const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = runAnalyzeCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

inline const std::vector<std::string> kSample = {"--permittivity", "11.9", "--area", "0.785mm2"};

// The arguments after the sample's.
inline std::vector<std::string> withSample(std::vector<std::string> args) {
    args.insert(args.begin(), kSample.begin(), kSample.end());
    return args;
}

}  // namespace junction::testing
