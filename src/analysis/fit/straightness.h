#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "analysis/fit/line_fit.h"
#include "analysis/fit/measured_curve.h"
#include "analysis/fit/mott_schottky.h"
#include "analysis/fit/sample.h"
#include "analysis/fit/slope_change.h"

namespace junction::analysis {

// The voltage indices [first, end) of a curve cut into kStraightnessSegments segments of equal
// numbers of voltages (the first ones one shorter where they do not divide): the segments'
// first voltage indices, and end last.
std::vector<std::size_t> segmentBounds(std::size_t first, std::size_t end);

// A segment's slope of 1/C^2 against the whole range's, with the standard error of the
// segment's: whether the segment is clearly off the range's density, its slope off the range's
// by more than the tolerance plus kSegmentSigmas times its error. A kink near the end of a
// range, which the parabola smooths over, shows here. Three errors rather than two, as five
// segments are looked at: scatter alone calls a straight range bent about once in a hundred.
inline constexpr long double kSegmentSigmas = 3;
inline bool segmentClearlyOff(long double rangeSlope, long double slope, long double slopeSigma,
                              double tolerance) {
    return std::fabs(slope - rangeSlope) - kSegmentSigmas * slopeSigma >
           tolerance * std::fabs(rangeSlope);
}

// The verdict on a change of the slope and its standard error (see Straightness).
Straightness straightnessOf(const SlopeChange& change, double tolerance);

// A point stands out when its residual from the range's parabola is more than this many times
// the robust scatter of the residuals (1.4826 times their median size) ...
inline constexpr double kStandingOutRatio = 10;
// ... and more than this part of its 1/C^2, so that rounding alone never makes one.
inline constexpr double kStandingOutRelative = 1e-3;
// More glitches than this part of the range's points are no glitch but the range's shape; two
// are allowed in a sweep of any length (a contact that bounced twice).
inline constexpr double kMostStandingOut = 0.01;
inline constexpr std::size_t kFewestGlitchesAllowed = 2;
// A glitch is short: one point, or two side by side (a contact lost for two readings), and the
// points on both sides of it lie within this many times the scatter. Where the curve leaves its
// parabola, as into forward bias, more points leave it together.
inline constexpr std::size_t kLongestGlitch = 2;
inline constexpr double kNeighbourRatio = 3;

// The points of the range [first, end) of usable points that stand out from the parabola
// fitted to them; sizes, where given, are their residual sizes as fitLineAndParabola gives them.
std::vector<StandingOutPoint> standingOutPoints(const MeasuredCurve& curve, std::size_t first,
                                                std::size_t end, const Parabola& parabola,
                                                std::span<const double> sizes = {});

// The lines through the test's segments of the voltages [firstVoltage, endVoltage), which
// depend on nothing else: a large range has them fitted beside its own line.
std::vector<LineFit> segmentLines(const MeasuredCurve& curve, std::size_t firstVoltage,
                                  std::size_t endVoltage);

// The straightness test (see fit_range.h) of the fitted range: the change of the slope, the
// segments clearly off, the points standing out, the verdict, and the segments' spread. The
// fit's line, density and voltages must be set; parabola and sizes are fitLineAndParabola's over
// the fit's range, and lines the segmentLines of its voltages if they are fitted already.
void testStraightness(const MeasuredCurve& curve, const Sample& sample, double tolerance,
                      const Parabola& parabola, std::span<const double> sizes, MottSchottkyFit& fit,
                      std::vector<LineFit> lines = {});

}  // namespace junction::analysis
