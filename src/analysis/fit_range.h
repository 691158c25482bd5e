#pragma once

#include <cstddef>
#include <string>

#include "analysis/measured_curve.h"

namespace junction::analysis {

enum class FitRangeChoice {
    Given,              // --fit-range
    AllPoints,          // automatic: 1/C^2 is straight over all usable points
    WidestStraightRun,  // automatic: the widest run found that is straight
    NoStraightRun,      // automatic: none is; all usable points on the reverse side are fitted
};

// The usable points [first, end) of a sorted curve that the Mott-Schottky line is fitted to.
struct FitRange {
    std::size_t first = 0;
    std::size_t end = 0;
    FitRangeChoice choice = FitRangeChoice::AllPoints;
    // For NoStraightRun: why, when it is not simply that no run passed the test.
    std::string note;

    std::size_t size() const noexcept { return end - first; }
};

// The usable points with minimum_V <= V <= maximum_V.
FitRange givenFitRange(const MeasuredCurve& curve, double minimum_V, double maximum_V);

// The straightness test of a range, made of fitLine's numbers only: the range is cut into
// kStraightnessSegments consecutive segments of equal numbers of voltages, and it is straight
// when every segment's own density N_seg has the sign of the whole line and
// |N_seg / N - 1| <= tolerance + 2 sigma_seg / N, the whole line's density is known to within
// the tolerance (sigma_N <= tolerance N), and every point lies on the reverse side of the
// line's intercept (1/C^2 > 0 on the line).
inline constexpr std::size_t kStraightnessSegments = 5;
// Each segment needs a scatter: three voltages at least.
inline constexpr std::size_t kVoltagesPerSegment = 3;
inline constexpr std::size_t kVoltagesForStraightness = kStraightnessSegments * kVoltagesPerSegment;

}  // namespace junction::analysis
