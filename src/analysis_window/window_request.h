#pragma once

#include <string>
#include <vector>

#include "analysis/analysis_options.h"

namespace junction {

// The analysis window as junction-analyze --window asks for it, handed from the command line
// to the window module. Plain C++: the program that asks never links Qt.
struct AnalysisWindowRequest {
    // How the program was started (argv[0]), for the one line that reports a missing display.
    std::string program;
    // The files to open, listed in the window, the first one shown; empty for none.
    std::vector<std::string> files;
    // The settings the command line gave.
    analysis::AnalysisOptions options;
};

// The window module's entry: shows the window and returns the program's exit status when it
// is closed. Without a display it returns 1 and sets *error to the line that says so.
using RunAnalysisWindowFunction = int (*)(const AnalysisWindowRequest* request, std::string* error);
inline constexpr const char* kRunAnalysisWindowSymbol = "junctionRunAnalysisWindow";

}  // namespace junction
