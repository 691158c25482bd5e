#pragma once

#include <istream>
#include <ostream>

#include "cli/analyze_command_line.h"

namespace junction {

// junction-analyze on several files: each analysed with the same options, on as many threads
// as there are processors, and written in the order given: a summary with a row per file (per
// group), then each file's report (text); the summary rows (CSV); {"files": [...]} (JSON). A
// file that cannot be read or analysed is a row with its error and makes the status 1; its
// error, and every file's warnings, go to err as for one file.
int runAnalyzeBatch(const AnalyzeOptions& options, std::istream& in, std::ostream& out,
                    std::ostream& err);

}  // namespace junction
