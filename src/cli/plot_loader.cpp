/*
 * Fetches the entry of the chart module at run time and turns a failure to load or to draw into
 * one optional reason.
 */
#include "cli/plot_loader.h"

#include "cli/module_loader.h"

namespace junction {

std::optional<std::string> writePlot(const PlotRequest& request) {
    std::string problem;
    void* entry = loadModuleEntry("libjunction-plot.so", kWritePlotSymbol, problem);
    if (!entry)
        return "cannot load the chart drawing (" + problem + ")";
    std::string error;
    if (!reinterpret_cast<WritePlotFunction>(entry)(&request, &error))
        return error;
    return std::nullopt;
}

}  // namespace junction
