/*
 * Looks for signs that a line fitted to 1/C^2 against voltage is too flat to give a doping
 * density, and returns the reason as text, or nothing. saturationOf first puts the line itself
 * through lineSaturation, then compares its density with those of short lines fitted at lower |V|.
 * A flatter line means a higher density, so an excess over the lower-bias median is the sign
 * sought.
 */
#include "analysis/fit/saturation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <vector>

#include "analysis/fit/line_fit.h"

namespace junction::analysis {

namespace {

std::string threeDigits(long double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::general, 3);
    // to_chars writes no terminating zero, so the string ends at the returned pointer.
    return std::string(buffer, result.ptr);
}

}  // namespace

// Tells whether the whole range lies where the line is positive, as 1/C^2 must be. With a negative
// slope and a crossing at 0.7 V, a range of -5 to 0 V does; one reaching 1 V does not.
bool onReverseSide(long double slope, long double xIntercept, double lowest_V, double highest_V) {
    if (!(slope != 0) || !std::isfinite(xIntercept))
        return false;
    return slope < 0 ? highest_V < xIntercept : lowest_V > xIntercept;
}

std::optional<std::string> lineSaturation(long double slope, long double intercept, double lowest_V,
                                          double highest_V) {
    const long double low = intercept + slope * lowest_V;
    const long double high = intercept + slope * highest_V;
    const long double larger = std::max(std::fabs(low), std::fabs(high));
    // The change is relative to the larger end: from 4 to 5 it is 20 %. A line that is zero at
    // both ends counts as unchanged.
    const long double change = larger > 0 ? std::fabs(high - low) / larger : 0;
    // The negated test also catches a NaN. Given a positive threshold, a zero slope returns here,
    // before the division by it below.
    if (!(change >= kLeastInverseSquareChange))
        return "1/C^2 changes by only " + threeDigits(100 * change) + " % across it";
    const long double xIntercept = -intercept / slope;
    const long double span = static_cast<long double>(highest_V) - lowest_V;
    // Measured to the nearer end. For -5 to -1 V, a crossing at 0.7 V is 1.7 V off and passes
    // against the span of 4 V; one at 6 V is 7 V off and does not.
    const long double distance =
        std::min(std::fabs(xIntercept - lowest_V), std::fabs(xIntercept - highest_V));
    if (distance > span) {
        return "V_i = " + threeDigits(xIntercept) + " V lies " + threeDigits(distance) +
               " V from it, farther than its span of " + threeDigits(span) + " V";
    }
    return std::nullopt;
}

std::optional<std::string> saturationOf(const MottSchottkyFit& fit, const MeasuredCurve& curve,
                                        const Sample& sample) {
    if (auto reason =
            lineSaturation(fit.line.slope, fit.line.intercept, fit.voltageMin_V, fit.voltageMax_V))
        return reason;
    // The range's nearest point to zero bias; a range that holds 0 V has nothing below it.
    const double nearest = fit.voltageMin_V <= 0 && fit.voltageMax_V >= 0
                               ? 0
                               : std::min(std::fabs(fit.voltageMin_V), std::fabs(fit.voltageMax_V));
    // The points at lower |V| lie between -nearest and nearest.
    const std::span<const double> v = curve.usableVoltage();
    const std::span<const double> y = curve.usableInverseSquare();
    // The two searches rely on ascending voltages and leave out both bounds: a range of -10 to -4
    // V gets the points strictly between -4 and 4 V. When nearest is 0 the run is empty.
    const std::size_t first =
        static_cast<std::size_t>(std::upper_bound(v.begin(), v.end(), -nearest) - v.begin());
    const std::size_t end =
        static_cast<std::size_t>(std::lower_bound(v.begin(), v.end(), nearest) - v.begin());
    if (end <= first)
        return std::nullopt;
    const std::size_t count = end - first;
    // Rounding down gives every piece at least kLeastPointsAPiece points; with too few points
    // there are no pieces, and no verdict.
    const std::size_t pieces = std::min(kMostPiecesBelow, count / kLeastPointsAPiece);
    std::vector<double> below;
    for (std::size_t p = 0; p < pieces; ++p) {
        // Multiplying before dividing spreads the remainder: 10 points in 3 pieces start at 0, 3
        // and 6, and end at 10.
        const std::size_t a = first + p * count / pieces;
        const std::size_t b = first + (p + 1) * count / pieces;
        const LineFit line = fitLine(v.subspan(a, b - a), y.subspan(a, b - a));
        // A piece that is flat, slopes the other way or sits at a single voltage has no density
        // comparable with the fit's.
        if (!(line.slope != 0) || (line.slope < 0) != (fit.line.slope < 0) || v[a] == v[b - 1])
            continue;
        below.push_back(densityFromSlope_cm3(line.slope, sample));
    }
    if (below.size() < kLeastDensitiesBelow)
        return std::nullopt;
    // For an even count this is the upper of the two middle values: the third smallest of four.
    // Partial ordering is enough, as nothing else in the list is read afterwards.
    const auto middle = below.begin() + static_cast<std::ptrdiff_t>(below.size() / 2);
    std::nth_element(below.begin(), middle, below.end());
    const double ratio = fit.donorDensity_cm3 / *middle;
    if (ratio > kMostDensityOverLowerBias) {
        return "N is " + threeDigits(ratio) + " times the profile's median " +
               threeDigits(*middle) + " cm^-3 at lower |V|";
    }
    return std::nullopt;
}

}  // namespace junction::analysis
