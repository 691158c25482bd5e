#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program_conventions.h"

namespace junction {

extern const char* const kSweepCommandUsage;

// junction-sweep [--csv] [--plot FILE [--size WxH]] cv|inverse ND E VD AREA START END, without
// the program name. Result lines (or CSV rows) go to out; math errors, the ending error, a plot
// that cannot be written and usage errors to err.
int runSweepCommand(const std::vector<std::string>& args, std::string_view separator,
                    std::ostream& out, std::ostream& err);

}  // namespace junction
