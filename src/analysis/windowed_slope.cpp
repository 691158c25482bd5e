#include "analysis/windowed_slope.h"

#include "analysis/line_fit.h"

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
        const CentredSums sums = centredSums(x.subspan(first, width), y.subspan(first, width));
        slopes.push_back(sums.sxx > 0 ? static_cast<double>(sums.slope())
                                      : std::numeric_limits<double>::quiet_NaN());
    }
    return slopes;
}

}  // namespace junction::analysis
