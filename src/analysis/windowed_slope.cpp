#include "analysis/windowed_slope.h"

#include "analysis/large_arrays.h"

#include <algorithm>
#include <limits>
#include <thread>

namespace junction::analysis {

namespace {

// Above this many points the windows are shared between two threads.
constexpr std::size_t kPointsForTwoThreads = 200000;

// The slopes of the windows starting at [first, end), each from sums about its means in
// extended precision, as centredSums takes them.
void windowSlopes(std::span<const double> x, std::span<const double> y, std::size_t width,
                  std::size_t first, std::size_t end, double* out) {
    const long double count = static_cast<long double>(width);
    for (std::size_t start = first; start < end; ++start) {
        long double sumX = 0;
        long double sumY = 0;
        for (std::size_t k = start; k < start + width; ++k) {
            sumX += x[k];
            sumY += y[k];
        }
        const long double meanX = sumX / count;
        const long double meanY = sumY / count;
        long double sxx = 0;
        long double sxy = 0;
        for (std::size_t k = start; k < start + width; ++k) {
            const long double dx = x[k] - meanX;
            const long double dy = y[k] - meanY;
            sxx += dx * dx;
            sxy += dx * dy;
        }
        out[start] =
            sxx > 0 ? static_cast<double>(sxy / sxx) : std::numeric_limits<double>::quiet_NaN();
    }
}

}  // namespace

std::vector<double> windowedSlopes(std::span<const double> x, std::span<const double> y,
                                   std::size_t window) {
    const std::size_t n = x.size();
    const std::size_t width = std::min(window, n);
    const std::size_t half = width / 2;
    if (n == 0)
        return {};
    // Window k starts at point k; point i takes the window centred on it, shifted inward at the
    // ends. The windows' slopes are written at their centres.
    const std::size_t windows = n - width + 1;
    std::vector<double> slopes;
    resizeLarge(slopes, n);
    double* centred = slopes.data() + half;
    if (windows >= kPointsForTwoThreads) {
        const std::size_t middle = windows / 2;
        std::thread second(windowSlopes, x, y, width, middle, windows, centred);
        windowSlopes(x, y, width, 0, middle, centred);
        second.join();
    } else {
        windowSlopes(x, y, width, 0, windows, centred);
    }
    std::fill(slopes.begin(), slopes.begin() + static_cast<std::ptrdiff_t>(half), slopes[half]);
    const std::size_t lastCentre = half + windows - 1;
    std::fill(slopes.begin() + static_cast<std::ptrdiff_t>(lastCentre + 1), slopes.end(),
              slopes[lastCentre]);
    return slopes;
}

}  // namespace junction::analysis
