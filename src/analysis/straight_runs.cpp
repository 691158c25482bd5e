/*
 * Chooses the range of points for an automatic fit and returns the fit made on it. Candidates are
 * tried in stages: all points, the pieces between bends, runs built from chunks, and finally the
 * reverse side of the intercept. The first fit that fitMottSchottky finds straight is returned,
 * and the last stage is returned whatever its verdict. The quick test on RunSums only screens the
 * chunk runs cheaply; the full fit has the final word. Runs are held in voltage indices and become
 * point indices in rangeOfVoltages.
 */
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "analysis/automatic_fit.h"
#include "analysis/bend_cuts.h"
#include "analysis/fit_range.h"
#include "analysis/line_fit.h"
#include "analysis/mott_schottky.h"
#include "analysis/run_sums.h"
#include "analysis/straightness.h"

namespace junction::analysis {

namespace {

// The straightness test from the sums, on segments with the given bounds (voltage indices).
bool quickStraight(const RunSums& sums, const std::vector<std::size_t>& bounds, double tolerance) {
    const std::size_t first = bounds.front();
    const std::size_t end = bounds.back();
    const QuickLine line = lineOf(sums.over(first, end));
    // The slope's sigma must stay within the tolerance as a share of the slope: at tolerance 0.05
    // and slope -2, up to 0.1 passes. The negated comparison also fails NaN.
    if (!line.valid || line.slope == 0 || !(line.slopeSigma <= tolerance * std::fabs(line.slope)))
        return false;
    // 1/C^2 has to be positive, and a line that is positive at both ends is positive between them.
    if (!(sums.lineAt(line, sums.voltage(first)) > 0) ||
        !(sums.lineAt(line, sums.lastVoltage(end)) > 0))
        return false;
    for (std::size_t s = 0; s + 1 < bounds.size(); ++s) {
        const QuickLine part = lineOf(sums.over(bounds[s], bounds[s + 1]));
        // A zero slope would break the division below, and a segment sloping the other way cannot
        // belong to the same straight run.
        if (!part.valid || part.slope == 0 || (part.slope < 0) != (line.slope < 0))
            return false;
        // Density goes as the inverse of the slope, so this is the segment's density over that of
        // the whole run: slopes -2 and -2.1 give about 0.952. Its sigma carries the segment's
        // relative slope error only.
        const long double ratio = std::fabs(line.slope / part.slope);
        const long double sigma = ratio * part.slopeSigma / std::fabs(part.slope);
        if (!segmentWithin(static_cast<double>(ratio), static_cast<double>(sigma), tolerance))
            return false;
    }
    return true;
}

bool quickStraight(const RunSums& sums, std::size_t first, std::size_t end, double tolerance) {
    // The difference is unsigned, so `end` must not lie below `first`.
    if (end - first < kVoltagesForStraightness)
        return false;
    return quickStraight(sums, segmentBounds(first, end), tolerance);
}

// Working in whole voltages keeps repeated points at one voltage together, either all inside the
// range or all outside.
FitRange rangeOfVoltages(const MeasuredCurve& curve, std::size_t first, std::size_t end,
                         FitRangeChoice choice) {
    return {curve.voltageStart(first), curve.voltageStart(end), choice, {}};
}

// The fit of a range with the test as the output shows it, from fitLine's numbers.
MottSchottkyFit fitOf(const MeasuredCurve& curve, const FitRange& range,
                      const FitSettings& settings) {
    return fitMottSchottky(curve, range, settings.sample, settings.temperature_K, settings.device,
                           settings.tolerance);
}

// Half-open, in voltage indices: `end` is one past the last voltage.
struct Run {
    std::size_t first;
    std::size_t end;
};

// Runs of whole chunks that pass with segments of whole chunks, widest first.
std::vector<Run> chunkRuns(const RunSums& sums, double tolerance) {
    const std::size_t chunks = sums.chunks();
    std::vector<Run> runs;
    for (std::size_t i = 0; i < chunks; ++i) {
        // Starting this far on leaves at least one chunk for each segment.
        for (std::size_t j = i + kStraightnessSegments; j <= chunks; ++j) {
            if (sums.chunkStart(j) - sums.chunkStart(i) < kVoltagesForStraightness)
                continue;
            std::vector<std::size_t> bounds;
            // Spreads the segments evenly over the chunks. If there were 4 segments, i = 2 and j =
            // 12 would give chunk bounds 2, 4, 7, 9, 12.
            for (std::size_t s = 0; s <= kStraightnessSegments; ++s)
                bounds.push_back(sums.chunkStart(i + s * (j - i) / kStraightnessSegments));
            if (quickStraight(sums, bounds, tolerance))
                runs.push_back({sums.chunkStart(i), sums.chunkStart(j)});
        }
    }
    // Being stable, the sort leaves runs of equal width in the order of their starts.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.end - a.first > b.end - b.first; });
    return runs;
}

// Widens a run into the chunks beside it, voltage by voltage, while it stays straight.
Run widened(const RunSums& sums, Run run, std::size_t voltages, double tolerance) {
    // Enough to cross one neighbouring chunk: 1000 voltages in 128 chunks give 7 + 1 = 8.
    const std::size_t reach = voltages / sums.chunks() + 1;
    std::size_t low = run.first > reach ? run.first - reach : 0;
    std::size_t high = run.first;
    // Bisects for an earlier start. `high` moves only to a start that passed, so the run keeps its
    // own start if no probe passes. Straightness need not change just once over the reach, so the
    // result may fall short of the widest possible.
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (quickStraight(sums, mid, run.end, tolerance))
            high = mid;
        else
            low = mid + 1;
    }
    run.first = high;
    low = run.end;
    high = std::min(voltages, run.end + reach);
    // Looks for a later end with the start already settled. `mid` rounds up here: with low 5 and
    // high 6 it is 6, while rounding down would give 5 and `low = mid` would never advance.
    while (low < high) {
        const std::size_t mid = high - (high - low) / 2;
        if (quickStraight(sums, run.first, mid, tolerance))
            low = mid;
        else
            high = mid - 1;
    }
    run.end = low;
    return run;
}

// No run is straight: every usable point on the reverse side of the intercept of their own
// line, found again until it stays.
FitRange reverseSide(const MeasuredCurve& curve, std::string note) {
    const std::span<const double> v = curve.usableVoltage();
    const std::span<const double> y = curve.usableInverseSquare();
    FitRange range{0, v.size(), FitRangeChoice::NoStraightRun, std::move(note)};
    for (int pass = 0; pass < 20; ++pass) {
        const LineFit line =
            fitLine(v.subspan(range.first, range.size()), y.subspan(range.first, range.size()));
        // A flat line has no intercept to cut at, so the range found so far stands.
        if (!(line.slope != 0) || !std::isfinite(line.xIntercept))
            break;
        FitRange next = range;
        // A falling line is positive below its intercept, so the points strictly below stay; a
        // rising one keeps those strictly above. For voltages -3, -2, -1, 0, 1 and a falling line
        // with intercept 0.5, `end` becomes 4. The searches need ascending voltages and stay
        // inside the current range, so it can only shrink.
        if (line.slope < 0) {
            next.end = static_cast<std::size_t>(
                std::lower_bound(v.begin() + range.first, v.begin() + range.end, line.xIntercept) -
                v.begin());
        } else {
            next.first = static_cast<std::size_t>(
                std::upper_bound(v.begin() + range.first, v.begin() + range.end, line.xIntercept) -
                v.begin());
        }
        // Keeps the previous range if the cut would leave too little for a line, or if nothing
        // moved. The size is checked first, so the two indices after it exist.
        if (next.size() < 3 || v[next.first] == v[next.end - 1] ||
            (next.first == range.first && next.end == range.end))
            break;
        range = next;
    }
    return range;
}

// Bounds the search over chunk pairs, which grows with the square of this number: 128 chunks have
// at most 8256 pairs.
constexpr std::size_t kMostChunks = 128;
// Applies separately to the pieces between bends and to the chunk runs; a chunk run can cost two
// fits.
constexpr std::size_t kMostTries = 16;

}  // namespace

MottSchottkyFit automaticFit(const MeasuredCurve& curve, const FitSettings& settings) {
    const double tolerance = settings.tolerance;
    const std::size_t voltages = curve.voltageCount();
    if (voltages < kVoltagesForStraightness) {
        return fitOf(
            curve,
            reverseSide(curve, "the test needs " + std::to_string(kVoltagesForStraightness) +
                                   " voltages, the data have " + std::to_string(voltages)),
            settings);
    }
    const FitRange all = rangeOfVoltages(curve, 0, voltages, FitRangeChoice::AllPoints);
    MottSchottkyFit whole = fitOf(curve, all, settings);
    if (whole.straight)
        return whole;

    // The pieces between the bends of 1/C^2 first: their ends are where the density changes.
    std::size_t tries = 0;
    for (const PointRun& piece : runsBetweenBends(curve, tolerance)) {
        // This piece is the whole curve, which has just failed; skipping it does not count as a
        // try.
        if (piece.first == 0 && piece.end == curve.usableCount())
            continue;
        // Pieces come in point indices. Going through the voltage of the first and last point
        // widens a piece to whole voltages.
        const std::size_t firstVoltage = curve.voltageOf(piece.first);
        const std::size_t endVoltage = curve.voltageOf(piece.end - 1) + 1;
        // A piece that is too short ends this stage rather than being passed over, and so does the
        // 17th piece long enough to try.
        if (endVoltage - firstVoltage < kVoltagesForStraightness || ++tries > kMostTries)
            break;
        MottSchottkyFit fit = fitOf(
            curve,
            rangeOfVoltages(curve, firstVoltage, endVoltage, FitRangeChoice::WidestStraightRun),
            settings);
        if (fit.straight)
            return fit;
    }
    // Else runs of whole chunks, widened voltage by voltage.
    const RunSums sums(curve, std::min(voltages, kMostChunks));
    const std::vector<Run> runs = chunkRuns(sums, tolerance);
    for (std::size_t t = 0; t < runs.size() && t < kMostTries; ++t) {
        // The widened run goes first because it is at least as wide. The unwidened one follows,
        // since a run can pass the quick test and still fail the full fit.
        for (const Run run : {widened(sums, runs[t], voltages, tolerance), runs[t]}) {
            MottSchottkyFit fit =
                fitOf(curve,
                      rangeOfVoltages(curve, run.first, run.end, FitRangeChoice::WidestStraightRun),
                      settings);
            if (fit.straight)
                return fit;
        }
    }
    // The reverse side of the intercept may be straight where no run was found inside it.
    MottSchottkyFit fallback = fitOf(curve, reverseSide(curve, {}), settings);
    // reverseSide marks its range as having no straight run; a fit that passes after all is
    // relabelled, otherwise the mark tells the reader that the test failed.
    if (fallback.straight)
        fallback.range.choice = FitRangeChoice::WidestStraightRun;
    return fallback;
}

}  // namespace junction::analysis
