#include "analysis/windowed_slope.h"

#include <algorithm>
#include <limits>

namespace junction::analysis {

std::vector<double> windowedSlopes(std::span<const double> x, std::span<const double> y,
                                   std::size_t window) {
    const std::size_t n = x.size();
    const std::size_t width = std::min(window, n);
    const std::size_t half = width / 2;
    std::vector<double> slopes;
    slopes.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t first = std::min(i - std::min(i, half), n - width);
        const std::span<const double> wx = x.subspan(first, width);
        const std::span<const double> wy = y.subspan(first, width);
        long double sumX = 0;
        long double sumY = 0;
        for (std::size_t j = 0; j < width; ++j) {
            sumX += wx[j];
            sumY += wy[j];
        }
        const long double meanX = sumX / width;
        const long double meanY = sumY / width;
        long double sxx = 0;
        long double sxy = 0;
        for (std::size_t j = 0; j < width; ++j) {
            const long double dx = wx[j] - meanX;
            sxx += dx * dx;
            sxy += dx * (wy[j] - meanY);
        }
        slopes.push_back(sxx > 0 ? static_cast<double>(sxy / sxx)
                                 : std::numeric_limits<double>::quiet_NaN());
    }
    return slopes;
}

}  // namespace junction::analysis
