/*
 * Tests whether 1/C^2 against voltage is straight over a fitted range by fitting the line again
 * over segments of that range. testStraightness cuts the range with segmentBounds, turns the
 * voltage indices into point indices, and has segmentOf compare each segment's density with the
 * whole range's. The verdict holds when the range passes rangeWithin and every segment passes
 * segmentWithin.
 */
#include "analysis/straightness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace junction::analysis {

std::vector<std::size_t> segmentBounds(std::size_t first, std::size_t end) {
    std::vector<std::size_t> bounds;
    const std::size_t count = end - first;
    // Multiplying before dividing spreads the remainder over the segments: with 4 segments, 10
    // voltages from 0 would give the bounds 0, 2, 5, 7, 10.
    for (std::size_t s = 0; s <= kStraightnessSegments; ++s)
        bounds.push_back(first + s * count / kStraightnessSegments);
    return bounds;
}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The whole range's part: a density known to within the tolerance, every point on the
// reverse side of the intercept V_i.
bool rangeWithin(const MottSchottkyFit& fit, double tolerance) {
    // The density test is a negated <= so that a NaN density or sigma fails it.
    if (!(fit.line.slope != 0) || !(fit.donorDensitySigma_cm3 <= tolerance * fit.donorDensity_cm3))
        return false;
    // Strict: with falling 1/C^2 and an intercept of 0.6 V, a range up to 0.5 V passes and one up
    // to 0.6 V does not.
    return fit.inverseSquareFalls ? fit.voltageMax_V < fit.line.xIntercept
                                  : fit.voltageMin_V > fit.line.xIntercept;
}

DensitySegment segmentOf(std::span<const double> v, std::span<const double> y,
                         const MottSchottkyFit& fit, const Sample& sample, double tolerance) {
    const LineFit line = fitLine(v, y);
    DensitySegment segment;
    segment.voltageMin_V = v.front();
    segment.voltageMax_V = v.back();
    segment.points = v.size();
    segment.donorDensity_cm3 = kNaN;
    segment.donorDensitySigma_cm3 = kNaN;
    // A flat line, or one sloping against the whole fit, leaves the segment with NaN densities,
    // which testStraightness takes to mean that no spread can be given.
    if (!(line.slope != 0) || (line.slope < 0) != fit.inverseSquareFalls)
        return segment;
    segment.donorDensity_cm3 = densityFromSlope_cm3(line.slope, sample);
    // Carries the slope's relative error over to the density: a slope known to 2 % gives a density
    // sigma of 2 %.
    segment.donorDensitySigma_cm3 =
        static_cast<double>(static_cast<long double>(segment.donorDensity_cm3) * line.slopeSigma /
                            std::fabs(line.slope));
    // With a tolerance of 0.05 and a relative sigma of 0.01, ratios from 0.93 to 1.07 pass.
    segment.within = segmentWithin(segment.donorDensity_cm3 / fit.donorDensity_cm3,
                                   segment.donorDensitySigma_cm3 / fit.donorDensity_cm3, tolerance);
    return segment;
}

}  // namespace

void testStraightness(const MeasuredCurve& curve, const Sample& sample, double tolerance,
                      MottSchottkyFit& fit) {
    fit.tolerance = tolerance;
    // Reset before the early return, so that a range with too few voltages keeps no result of an
    // earlier call.
    fit.segments.clear();
    fit.densitySpread = kNaN;
    fit.straight = false;
    const std::size_t firstVoltage = curve.voltageOf(fit.range.first);
    // range.end is exclusive, so the last point's voltage is looked up; the range must hold at
    // least one point.
    const std::size_t endVoltage = curve.voltageOf(fit.range.end - 1) + 1;
    if (endVoltage - firstVoltage < kVoltagesForStraightness)
        return;
    const std::span<const double> v = curve.usableVoltage();
    const std::span<const double> y = curve.usableInverseSquare();
    bool straight = rangeWithin(fit, tolerance);
    double lowest = std::numeric_limits<double>::infinity();
    double highest = 0;
    bool everyDensity = true;
    const std::vector<std::size_t> bounds = segmentBounds(firstVoltage, endVoltage);
    for (std::size_t s = 0; s < kStraightnessSegments; ++s) {
        // The bounds count voltages while the spans count points, so a cut falls where a voltage
        // starts. The last bound lies one past the range's last voltage.
        const std::size_t first = curve.voltageStart(bounds[s]);
        const std::size_t count = curve.voltageStart(bounds[s + 1]) - first;
        const DensitySegment segment =
            segmentOf(v.subspan(first, count), y.subspan(first, count), fit, sample, tolerance);
        if (std::isfinite(segment.donorDensity_cm3)) {
            lowest = std::min(lowest, segment.donorDensity_cm3);
            highest = std::max(highest, segment.donorDensity_cm3);
        } else {
            everyDensity = false;
        }
        // A failed segment does not end the loop, since the list and the spread need the rest.
        straight = straight && segment.within;
        fit.segments.push_back(segment);
    }
    if (everyDensity)
        fit.densitySpread = highest / lowest;
    fit.straight = straight;
}

}  // namespace junction::analysis
