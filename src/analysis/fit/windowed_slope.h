#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace junction::analysis {

// The points [first, last] whose least-squares line gives the slope at point i of n.
struct SlopeWindow {
    std::size_t first = 0;
    std::size_t last = 0;

    std::size_t size() const noexcept { return last - first + 1; }
};

// With h = min(window, n) / 2, at least 1 (window odd and at least 3: h = (window - 1) / 2),
// point i takes the points i-h..i+h clipped to 0..n-1: one-sided at the ends, down to h+1
// points at the first and the last point. A window keeps at least 3 points, shifted inward
// only as far as that needs: with window 3 the first point takes points 0, 1, 2 and the last
// point the last three. With fewer than 3 points, every point takes all. A window wider than
// the data gives what a window of n does; an even one takes the odd number above it.
// n > 0, i < n.
SlopeWindow slopeWindow(std::size_t i, std::size_t n, std::size_t window);

// dy/dx at every point: the slope of the least-squares line through the points of its
// slopeWindow. With window 3 on evenly spaced x this is the central difference
// (y[i+1] - y[i-1]) / (x[i+1] - x[i-1]) at inner points. NaN where the window's x are all one.
// Neighbouring windows share their sums, so that a window costs the same whatever its width;
// the slopes agree with sums about each window's own means in extended precision to about
// 1e-14 relative.
std::vector<double> windowedSlopes(std::span<const double> x, std::span<const double> y,
                                   std::size_t window);

}  // namespace junction::analysis
