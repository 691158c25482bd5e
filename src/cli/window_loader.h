#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "analysis/analysis_options.h"

namespace junction {

// Shows the analysis window, with the files listed (the first shown), with the module that holds
// it, which is loaded only now: the program without --window never loads Qt. Returns the exit
// status; a failure (no display, no module) is one line on err.
int runAnalysisWindow(const std::vector<std::string>& files,
                      const analysis::AnalysisOptions& options, std::ostream& err);

}  // namespace junction
