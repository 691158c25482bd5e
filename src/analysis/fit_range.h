#pragma once

#include <cstddef>

#include "analysis/measured_curve.h"

namespace junction::analysis {

enum class FitRangeChoice {
    Given,              // --fit-range
    AllPoints,          // automatic: 1/C^2 is one straight line
    WidestStraightRun,  // automatic: the local density changes; its widest constant stretch
};

// The points [first, end) of a sorted curve that the Mott-Schottky line is fitted to.
struct FitRange {
    std::size_t first = 0;
    std::size_t end = 0;
    FitRangeChoice choice = FitRangeChoice::AllPoints;

    std::size_t size() const noexcept { return end - first; }
};

// The points with minimum_V <= V <= maximum_V.
FitRange givenFitRange(const MeasuredCurve& curve, double minimum_V, double maximum_V);

// The widest run of points over which 1/C^2 is one straight line: the curve is cut where the
// slopes on either side differ by more than kStraightTolerance and the cut explains the scatter
// beyond chance, again in each piece, and the widest piece that needs no cut is taken. Uniform
// doping, noisy or not, gives all points. Needs at least three points and two voltages.
FitRange automaticFitRange(const MeasuredCurve& curve);

// How much the local density may vary over a run that counts as constant.
inline constexpr double kStraightTolerance = 0.05;

}  // namespace junction::analysis
