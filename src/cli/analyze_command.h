#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/program_conventions.h"

namespace junction {

// Input that cannot be analysed, or a plot that cannot be written.
constexpr int kExitBadInput = kExitFailed;

// junction-analyze without the program name. The report goes to out only once the input has
// been analysed; a bad input gives one line on err naming the file and the line.
int runAnalyzeCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err);

}  // namespace junction
