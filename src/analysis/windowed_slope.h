#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace junction::analysis {

// dy/dx at every point: the slope of the least-squares line through the `window` points around
// it (window odd), shifted inward at the ends so that it always holds `window` points (all of
// them when there are fewer). With window 3 on evenly spaced x this is the central difference
// (y[i+1] - y[i-1]) / (x[i+1] - x[i-1]) at inner points. NaN where the window's x are all one.
std::vector<double> windowedSlopes(std::span<const double> x, std::span<const double> y,
                                   std::size_t window);

}  // namespace junction::analysis
