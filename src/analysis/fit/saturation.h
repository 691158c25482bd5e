#pragma once

#include <optional>
#include <string>

#include "analysis/fit/measured_curve.h"
#include "analysis/fit/mott_schottky.h"
#include "analysis/fit/sample.h"

namespace junction::analysis {

// A straight range need not be a depletion layer: past full depletion, in forward bias, in a
// MOS capacitor's inversion or behind a series resistance the capacitance saturates and 1/C^2
// runs nearly flat, perfectly straight and far too steep in density. Such a range is taken as
// saturated when 1/C^2 changes by less than kLeastInverseSquareChange across it, when its
// density exceeds kMostDensityOverLowerBias times the median density of the profile at lower
// |V|, or when its intercept V_i lies farther from it than its own span. That profile is made
// of the lines through up to kMostPiecesBelow pieces of the points at lower |V|, each of
// kLeastPointsAPiece points at least, so that the scatter of closely spaced points averages
// out.
inline constexpr double kLeastInverseSquareChange = 0.10;
inline constexpr double kMostDensityOverLowerBias = 5;
inline constexpr std::size_t kMostPiecesBelow = 32;
inline constexpr std::size_t kLeastPointsAPiece = 5;
// The median needs this many densities at lower |V|.
inline constexpr std::size_t kLeastDensitiesBelow = 5;

// Why the fitted range is saturated, in a few words ("1/C^2 changes by only 3.1 % across it");
// nothing when it is not.
std::optional<std::string> saturationOf(const MottSchottkyFit& fit, const MeasuredCurve& curve,
                                        const Sample& sample);

// The same from a line alone (slope, V_i, the range's voltages): the parts that need no
// profile, for candidates seen through sums.
std::optional<std::string> lineSaturation(long double slope, long double intercept, double lowest_V,
                                          double highest_V);

// Whether every voltage of the range lies on the reverse side of the intercept V_i of its line
// (1/C^2 > 0 there).
bool onReverseSide(long double slope, long double xIntercept, double lowest_V, double highest_V);

}  // namespace junction::analysis
