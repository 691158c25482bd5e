#pragma once

#include <optional>
#include <string>

#include "plot/plot_request.h"

namespace junction {

// Draws the plot with the chart module, which is loaded only now: a program run without a plot
// never loads Qt. Returns the reason when the plot could not be drawn or written.
std::optional<std::string> writePlot(const PlotRequest& request);

}  // namespace junction
