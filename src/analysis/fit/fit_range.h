#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/fit/measured_curve.h"

namespace junction::analysis {

enum class FitRangeChoice {
    Given,              // --fit-range
    AllPoints,          // automatic: 1/C^2 is straight over all usable points
    WidestStraightRun,  // automatic: the widest run found that is straight
    NoStraightRun,      // automatic: none is; all usable points on the reverse side are fitted
};

// A point of a range whose residual is far beyond the scatter of the others.
struct StandingOutPoint {
    std::size_t usable = 0;  // index among the curve's usable points
    std::size_t line = 0;    // in the file (for points from memory: the 1-based point number)
    double voltage_V = 0;
    double capacitance_F = 0;
    double scatterRatio = 0;  // its residual over the robust scatter of the range's residuals
};

// The usable points [first, end) of a sorted curve that the Mott-Schottky line is fitted to.
struct FitRange {
    std::size_t first = 0;
    std::size_t end = 0;
    FitRangeChoice choice = FitRangeChoice::AllPoints;
    // For an automatic range: the rule that decided, in a few words ("1/C^2 is straight over
    // all points", "the widest straight run; ...").
    std::string note;
    // For an automatic range: the points that stood out among all points, keeping them from
    // being straight (the range chosen then may leave them out).
    std::vector<StandingOutPoint> standingOut;

    std::size_t size() const noexcept { return end - first; }
};

// The usable points with minimum_V <= V <= maximum_V.
FitRange givenFitRange(const MeasuredCurve& curve, double minimum_V, double maximum_V);

// The straightness test of a range: the parabola 1/C^2 = a + b t + c t^2 fitted over it gives
// the change of the slope from one end to the other, relative to the slope in the middle, and
// its standard error; the range is straight only when the change is within the tolerance with
// two standard errors to spare (see Straightness). It needs kVoltagesForStraightness voltages.
// For information the range is also cut into kStraightnessSegments segments of equal numbers
// of voltages, each with its own density.
inline constexpr std::size_t kStraightnessSegments = 5;
inline constexpr std::size_t kVoltagesPerSegment = 3;
inline constexpr std::size_t kVoltagesForStraightness = kStraightnessSegments * kVoltagesPerSegment;

}  // namespace junction::analysis
