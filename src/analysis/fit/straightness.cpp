/*
 * Decides whether 1/C^2 is straight over a fitted range and records the evidence in the fit. The
 * verdict comes first from the parabola's slope change, then lines through equal shares of the
 * voltages can overrule it as bent, and last, unless the range is bent, single points far off the
 * parabola are sought. Two kinds of index are in use: segments are cut in voltage indices, while
 * the fit's range and the points standing out are in point indices.
 */
#include "analysis/fit/straightness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>

#include "analysis/fit/order_statistic.h"

namespace junction::analysis {

// Multiplying before dividing spreads the remainder over the segments: 10 voltages in 4 segments
// would give the bounds 0, 2, 5, 7, 10. The last bound is exactly end, and there is one bound more
// than segments.
std::vector<std::size_t> segmentBounds(std::size_t first, std::size_t end) {
    std::vector<std::size_t> bounds;
    const std::size_t count = end - first;
    for (std::size_t s = 0; s <= kStraightnessSegments; ++s)
        bounds.push_back(first + s * count / kStraightnessSegments);
    return bounds;
}

// Compares the whole two-sigma interval with the tolerance. At a tolerance of 0.10, a change of
// 0.06 +/- 0.01 is straight (at most 0.08), 0.15 +/- 0.01 is bent (at least 0.13), and 0.09 +/-
// 0.02 reaches from 0.05 to 0.13 and is too noisy.
Straightness straightnessOf(const SlopeChange& change, double tolerance) {
    if (!change.valid)
        return Straightness::TooNoisy;
    const long double size = std::fabs(change.change);
    const long double margin = 2 * change.changeSigma;
    if (size + margin <= tolerance)
        return Straightness::Straight;
    if (size - margin > tolerance)
        return Straightness::Bent;
    return Straightness::TooNoisy;
}

// Finds short, isolated groups of points far off the parabola; first and end are point indices.
// The list is empty when nothing stands out, when the parabola is invalid or the range too short,
// and also when there are too many glitches to be exceptions.
std::vector<StandingOutPoint> standingOutPoints(const MeasuredCurve& curve, std::size_t first,
                                                std::size_t end, const Parabola& parabola,
                                                std::span<const double> givenSizes) {
    std::vector<StandingOutPoint> points;
    if (!parabola.valid || end - first < kVoltagesForStraightness)
        return points;
    const std::span<const double> v = curve.usableVoltage();
    const std::span<const double> y = curve.usableInverseSquare();
    const std::size_t count = end - first;
    // Filled at once: a zeroed million-value array first would cost a pass over it for nothing.
    std::unique_ptr<double[]> ownSizes;
    std::span<const double> sizes = givenSizes;
    // Sizes of another length than the range are taken as not given and are measured here.
    if (sizes.size() != count) {
        ownSizes.reset(new double[count]);
        for (std::size_t i = first; i < end; ++i)
            ownSizes[i - first] = static_cast<double>(std::fabs(y[i] - parabola.at(v[i])));
        sizes = std::span<const double>(ownSizes.get(), count);
    }
    // The median absolute residual times 1.4826 estimates the standard deviation of normal
    // scatter, and a few wild points hardly move it, as they would a root mean square.
    const long double scatter = 1.4826L * kthSmallestOfNonNegative(sizes, count / 2);
    const std::size_t most = std::max(kFewestGlitchesAllowed,
                                      static_cast<std::size_t>(kMostStandingOut * (end - first)));
    const long double standOutSize = kStandingOutRatio * scatter;
    const long double calmSize = kNeighbourRatio * scatter;
    // A size rounded to double below a bound rounded to double is below the bound itself (both
    // roundings keep the order): most points are settled from the rounded sizes alone, and only
    // those near or past a bound are measured again in full precision.
    const double roughStandOut = static_cast<double>(standOutSize);
    const double roughCalm = static_cast<double>(calmSize);
    const auto residualAt = [&](std::size_t i) { return std::fabs(y[i] - parabola.at(v[i])); };
    const auto standsOut = [&](std::size_t i) {
        if (sizes[i - first] < roughStandOut)
            return false;
        const long double residual = residualAt(i);
        // The second bound, relative to 1/C^2 itself, matters on very smooth data: there the
        // scatter is so small that negligible residuals would pass the first.
        return residual > standOutSize && residual > kStandingOutRelative * y[i];
    };
    // Positions outside the range count as calm, so a glitch may sit at either end. For i = 0 the
    // caller's i - 1 wraps to the largest index, which is past end and so is never read.
    const auto calm = [&](std::size_t i) {
        return i < first || i >= end || sizes[i - first] < roughCalm || residualAt(i) <= calmSize;
    };
    std::size_t glitches = 0;
    for (std::size_t i = first; i < end; ++i) {
        if (!standsOut(i))
            continue;
        // The run of points standing out from here: a glitch when it is short and the points
        // on both sides of it are calm.
        std::size_t runEnd = i + 1;
        while (runEnd < end && standsOut(runEnd))
            ++runEnd;
        if (runEnd - i <= kLongestGlitch && calm(i - 1) && calm(runEnd)) {
            // One glitch beyond the limit drops those already collected too. The limit counts
            // glitches, not their points.
            if (glitches == most)
                return {};
            ++glitches;
            for (std::size_t j = i; j < runEnd; ++j) {
                const long double residual = residualAt(j);
                // The scatter is zero when the median point lies exactly on the parabola.
                const double ratio = scatter > 0 ? static_cast<double>(residual / scatter)
                                                 : std::numeric_limits<double>::infinity();
                points.push_back({j, curve.lineOf(curve.curveIndex(j)), v[j],
                                  curve.usableCapacitance()[j], ratio});
            }
        }
        // The loop's own step then goes on at runEnd, so a run too long to be a glitch is skipped
        // whole and not tried again from its middle.
        i = runEnd - 1;
    }
    // Worst first, since verdictText names only the front one; equal ratios keep their order along
    // the curve.
    std::stable_sort(points.begin(), points.end(),
                     [](const StandingOutPoint& a, const StandingOutPoint& b) {
                         return a.scatterRatio > b.scatterRatio;
                     });
    return points;
}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

DensitySegment segmentOf(std::span<const double> v, const LineFit& line, const MottSchottkyFit& fit,
                         const Sample& sample, double tolerance) {
    DensitySegment segment;
    segment.voltageMin_V = v.front();
    segment.voltageMax_V = v.back();
    segment.points = v.size();
    segment.donorDensity_cm3 = kNaN;
    segment.donorDensitySigma_cm3 = kNaN;
    // Set before the return below, so a segment without a density still counts for or against
    // straightness.
    segment.within = !segmentClearlyOff(fit.line.slope, line.slope, line.slopeSigma, tolerance);
    // A flat segment, or one sloping against the whole range, has no density of the same kind: its
    // densities stay NaN.
    if (!(line.slope != 0) || (line.slope < 0) != fit.inverseSquareFalls)
        return segment;
    segment.donorDensity_cm3 = densityFromSlope_cm3(line.slope, sample);
    // The density goes as 1/slope, so both have the same relative error: 1e16 from a slope of 50
    // +/- 1 gets 2e14.
    segment.donorDensitySigma_cm3 =
        static_cast<double>(static_cast<long double>(segment.donorDensity_cm3) * line.slopeSigma /
                            std::fabs(line.slope));
    return segment;
}

// The points of segment s of the voltages [firstVoltage, endVoltage).
std::span<const double> segmentPoints(const MeasuredCurve& curve, std::span<const double> values,
                                      const std::vector<std::size_t>& bounds, std::size_t s) {
    // Cutting at voltage starts keeps all points measured at one voltage in the same segment.
    const std::size_t first = curve.voltageStart(bounds[s]);
    return values.subspan(first, curve.voltageStart(bounds[s + 1]) - first);
}

// Expects one line per segment, made on the same bounds, and fit.line and fit.inverseSquareFalls
// already set.
void addSegments(const MeasuredCurve& curve, const Sample& sample, double tolerance,
                 std::size_t firstVoltage, std::size_t endVoltage,
                 const std::vector<LineFit>& lines, MottSchottkyFit& fit) {
    const std::span<const double> v = curve.usableVoltage();
    double lowest = std::numeric_limits<double>::infinity();
    double highest = 0;
    bool everyDensity = true;
    const std::vector<std::size_t> bounds = segmentBounds(firstVoltage, endVoltage);
    for (std::size_t s = 0; s < kStraightnessSegments; ++s) {
        const DensitySegment segment =
            segmentOf(segmentPoints(curve, v, bounds, s), lines[s], fit, sample, tolerance);
        if (std::isfinite(segment.donorDensity_cm3)) {
            lowest = std::min(lowest, segment.donorDensity_cm3);
            highest = std::max(highest, segment.donorDensity_cm3);
        } else {
            everyDensity = false;
        }
        fit.segments.push_back(segment);
    }
    // The ratio of the extreme densities, 1.2 for 1.0e16 and 1.2e16. One segment without a density
    // leaves it at the NaN set by testStraightness.
    if (everyDensity)
        fit.densitySpread = highest / lowest;
}

}  // namespace

std::vector<LineFit> segmentLines(const MeasuredCurve& curve, std::size_t firstVoltage,
                                  std::size_t endVoltage) {
    const std::span<const double> v = curve.usableVoltage();
    const std::span<const double> y = curve.usableInverseSquare();
    const std::vector<std::size_t> bounds = segmentBounds(firstVoltage, endVoltage);
    std::vector<LineFit> lines;
    for (std::size_t s = 0; s < kStraightnessSegments; ++s)
        lines.push_back(
            fitLine(segmentPoints(curve, v, bounds, s), segmentPoints(curve, y, bounds, s)));
    return lines;
}

// Needs a range that is not empty and its line already in fit, with the parabola and sizes made
// from the same points. The lines may come from segmentLines beforehand; any other number of them
// than one per segment has them made here.
void testStraightness(const MeasuredCurve& curve, const Sample& sample, double tolerance,
                      const Parabola& parabola, std::span<const double> sizes, MottSchottkyFit& fit,
                      std::vector<LineFit> lines) {
    // Results of an earlier test are cleared first, so the early return below leaves a plain
    // NotTested.
    fit.tolerance = tolerance;
    fit.segments.clear();
    fit.standingOut.clear();
    fit.densitySpread = kNaN;
    fit.slopeChange = kNaN;
    fit.slopeChangeSigma = kNaN;
    fit.straightness = Straightness::NotTested;
    fit.straight = false;
    const std::size_t firstVoltage = curve.voltageOf(fit.range.first);
    const std::size_t endVoltage = curve.voltageOf(fit.range.end - 1) + 1;
    if (endVoltage - firstVoltage < kVoltagesForStraightness)
        return;
    const std::span<const double> v =
        curve.usableVoltage().subspan(fit.range.first, fit.range.size());
    const SlopeChange change = slopeChangeOf(parabola, v.front(), v.back());
    if (change.valid) {
        fit.slopeChange = static_cast<double>(change.change);
        fit.slopeChangeSigma = static_cast<double>(change.changeSigma);
    }
    fit.straightness = straightnessOf(change, tolerance);
    if (lines.size() != kStraightnessSegments)
        lines = segmentLines(curve, firstVoltage, endVoltage);
    addSegments(curve, sample, tolerance, firstVoltage, endVoltage, lines, fit);
    // Segments off the range's density are evidence of a bend where the range has a slope at
    // all; on scatter without one they say nothing.
    const bool sloped = std::fabs(fit.line.slope) > 2 * fit.line.slopeSigma;
    // This catches what the parabola cannot: an S-shaped curve may have equal slopes at both ends,
    // and so no slope change, while its middle segments are clearly off. It overrules Straight and
    // TooNoisy alike.
    if (sloped && std::any_of(fit.segments.begin(), fit.segments.end(),
                              [](const DensitySegment& segment) { return !segment.within; }))
        fit.straightness = Straightness::Bent;
    // A bent range is far off its parabola at its ends: no point of it stands out for that.
    if (fit.straightness != Straightness::Bent) {
        // A point standing out replaces TooNoisy as well as Straight.
        fit.standingOut = standingOutPoints(curve, fit.range.first, fit.range.end, parabola, sizes);
        if (!fit.standingOut.empty())
            fit.straightness = Straightness::PointStandsOut;
    }
    fit.straight = fit.straightness == Straightness::Straight;
}

}  // namespace junction::analysis
