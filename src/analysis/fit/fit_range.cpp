/*
 * Turns given voltage limits, both inclusive, into a half-open index range over the usable points.
 */
#include "analysis/fit/fit_range.h"

#include <algorithm>

namespace junction::analysis {

FitRange givenFitRange(const MeasuredCurve& curve, double minimum_V, double maximum_V) {
    const std::span<const double> v = curve.usableVoltage();
    const auto first = std::lower_bound(v.begin(), v.end(), minimum_V);
    // Starting at first keeps end from preceding it when the limits are reversed.
    const auto end = std::upper_bound(first, v.end(), maximum_V);
    return {static_cast<std::size_t>(first - v.begin()),
            static_cast<std::size_t>(end - v.begin()),
            FitRangeChoice::Given,
            {},
            {}};
}

}  // namespace junction::analysis
