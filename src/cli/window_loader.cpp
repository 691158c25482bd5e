/*
 * Loads the analysis window module and passes it the files and options in one request; a module
 * that cannot be loaded becomes a message and a failure status.
 */
#include "cli/window_loader.h"

#include "analysis_window/window_request.h"
#include "cli/module_loader.h"
#include "cli/program_conventions.h"

namespace junction {

int runAnalysisWindow(const std::vector<std::string>& files,
                      const analysis::AnalysisOptions& options, std::ostream& err) {
    std::string problem;
    void* entry =
        loadModuleEntry("libjunction-analysis-window.so", kRunAnalysisWindowSymbol, problem);
    if (!entry) {
        err << "junction-analyze: cannot load the analysis window (" << problem << ")\n";
        return kExitFailed;
    }
    const AnalysisWindowRequest request{"junction-analyze", files, options};
    std::string error;
    const int status = reinterpret_cast<RunAnalysisWindowFunction>(entry)(&request, &error);
    // The text, not the status, decides whether a line is printed; the status is returned as the
    // module gave it.
    if (!error.empty())
        err << error << '\n';
    return status;
}

}  // namespace junction
