#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/sweep_command.h"

namespace junction {

// Input that cannot be analysed (kExitOk and kExitUsage are shared with junction-sweep).
constexpr int kExitBadInput = 1;

// junction-analyze without the program name. The report goes to out only once the input has
// been analysed; a bad input gives one line on err naming the file and the line.
int runAnalyzeCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err);

}  // namespace junction
