#include <algorithm>
#include <charconv>
#include <cmath>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/fit/automatic_fit.h"
#include "analysis/fit/bend_cuts.h"
#include "analysis/fit/fit_range.h"
#include "analysis/fit/line_fit.h"
#include "analysis/fit/mott_schottky.h"
#include "analysis/fit/run_sums.h"
#include "analysis/fit/saturation.h"
#include "analysis/fit/straightness.h"

namespace junction::analysis {

namespace {

std::string signedPercent(double fraction) {
    char buffer[32];
    const double percent = fraction * 100 == 0 ? 0 : fraction * 100;
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, percent, std::chars_format::general, 3);
    return (percent > 0 ? "+" : "") + std::string(buffer, result.ptr) + " %";
}

std::string percent(double fraction) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, fraction * 100,
                                      std::chars_format::general, 3);
    return std::string(buffer, result.ptr) + " %";
}

std::string voltsText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value == 0 ? 0 : value,
                                      std::chars_format::general, 6);
    return std::string(buffer, result.ptr) + " V";
}

// The straightness test from sums: straight with margin, and 1/C^2 > 0 on the line at both
// ends (the range on the reverse side of its intercept).
// bounds: the segments' first voltage indices, and the range's end last.
bool quickStraight(const RunSums& sums, const std::vector<std::size_t>& bounds, double tolerance) {
    const std::size_t first = bounds.front();
    const std::size_t end = bounds.back();
    if (end - first < kVoltagesForStraightness)
        return false;
    if (straightnessOf(sums.slopeChange(first, end), tolerance) != Straightness::Straight)
        return false;
    const QuickLine line = lineOf(sums.over(first, end));
    if (!line.valid || line.slope == 0)
        return false;
    if (!(sums.lineAt(line, sums.voltage(first)) > 0) ||
        !(sums.lineAt(line, sums.lastVoltage(end)) > 0))
        return false;
    for (std::size_t s = 0; s + 1 < bounds.size(); ++s) {
        const QuickLine part = lineOf(sums.over(bounds[s], bounds[s + 1]));
        if (!part.valid || segmentClearlyOff(line.slope, part.slope, part.slopeSigma, tolerance))
            return false;
    }
    return true;
}

bool quickStraight(const RunSums& sums, std::size_t first, std::size_t end, double tolerance) {
    return quickStraight(sums, segmentBounds(first, end), tolerance);
}

// The parts of the saturation test that a line from sums can answer.
std::optional<std::string> quickSaturation(const RunSums& sums, std::size_t first,
                                           std::size_t end) {
    const QuickLine line = lineOf(sums.over(first, end));
    return lineSaturation(sums.slopeOf(line), sums.lineAt(line, 0), sums.voltage(first),
                          sums.lastVoltage(end));
}

FitRange rangeOfVoltages(const MeasuredCurve& curve, std::size_t first, std::size_t end,
                         FitRangeChoice choice) {
    return {curve.voltageStart(first), curve.voltageStart(end), choice, {}, {}};
}

// The fit of a range with the test as the output shows it, from the points.
MottSchottkyFit fitOf(const MeasuredCurve& curve, const FitRange& range,
                      const FitSettings& settings) {
    return fitMottSchottky(curve, range, settings.sample, settings.temperature_K, settings.device,
                           settings.tolerance);
}

struct Run {
    std::size_t first;  // voltage indices
    std::size_t end;

    std::size_t size() const { return end - first; }
    bool operator==(const Run&) const = default;
};

// Runs of whole chunks that pass with the test from sums on segments of whole chunks (which
// prefix sums give at once), widest first.
std::vector<Run> chunkRuns(const RunSums& sums, double tolerance) {
    const std::size_t chunks = sums.chunks();
    std::vector<Run> runs;
    std::vector<std::size_t> bounds(kStraightnessSegments + 1);
    for (std::size_t i = 0; i < chunks; ++i) {
        for (std::size_t j = i + kStraightnessSegments; j <= chunks; ++j) {
            for (std::size_t s = 0; s <= kStraightnessSegments; ++s)
                bounds[s] = sums.chunkStart(i + s * (j - i) / kStraightnessSegments);
            if (quickStraight(sums, bounds, tolerance))
                runs.push_back({sums.chunkStart(i), sums.chunkStart(j)});
        }
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.size() > b.size(); });
    return runs;
}

// Widens a run into the chunks beside it, voltage by voltage, while it stays straight.
Run widened(const RunSums& sums, Run run, std::size_t voltages, double tolerance) {
    const std::size_t reach = voltages / sums.chunks() + 1;
    std::size_t low = run.first > reach ? run.first - reach : 0;
    std::size_t high = run.first;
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

// No run qualifies: every usable point on the reverse side of the intercept of their own
// line, found again until it stays.
FitRange reverseSide(const MeasuredCurve& curve, std::string note) {
    const std::span<const double> v = curve.usableVoltage();
    const std::span<const double> y = curve.usableInverseSquare();
    FitRange range{0, v.size(), FitRangeChoice::NoStraightRun, std::move(note), {}};
    for (int pass = 0; pass < 20; ++pass) {
        const LineFit line =
            fitLine(v.subspan(range.first, range.size()), y.subspan(range.first, range.size()));
        if (!(line.slope != 0) || !std::isfinite(line.xIntercept))
            break;
        FitRange next = range;
        if (line.slope < 0) {
            next.end = static_cast<std::size_t>(
                std::lower_bound(v.begin() + range.first, v.begin() + range.end, line.xIntercept) -
                v.begin());
        } else {
            next.first = static_cast<std::size_t>(
                std::upper_bound(v.begin() + range.first, v.begin() + range.end, line.xIntercept) -
                v.begin());
        }
        if (next.size() < 3 || v[next.first] == v[next.end - 1] ||
            (next.first == range.first && next.end == range.end))
            break;
        range = next;
    }
    return range;
}

double voltageAt(const MeasuredCurve& curve, std::size_t voltageIndex) {
    return curve.usableVoltage()[curve.voltageStart(voltageIndex)];
}

// The verdict of a fitted range in a few words: "bent (the slope changes by +45 % +/- 2 %)".
std::string verdictText(const MottSchottkyFit& fit) {
    const std::string change = std::isfinite(fit.slopeChange)
                                   ? " (the slope changes by " + signedPercent(fit.slopeChange) +
                                         " +/- " + percent(fit.slopeChangeSigma) + ")"
                                   : std::string();
    switch (fit.straightness) {
        case Straightness::Bent:
            return "bent" + change;
        case Straightness::TooNoisy:
            return "too noisy to tell" + change;
        case Straightness::PointStandsOut:
            return "not straight: line " + std::to_string(fit.standingOut.front().line) +
                   " stands out";
        case Straightness::Straight:
            return "straight";
        case Straightness::NotTested:
            break;
    }
    return "not tested";
}

// Why a fitted range does not qualify, in a few words; nothing when it does.
std::optional<std::string> disqualification(const MottSchottkyFit& fit, const MeasuredCurve& curve,
                                            const Sample& sample) {
    if (!fit.straight)
        return "are " + verdictText(fit);
    if (!onReverseSide(fit.line.slope, fit.line.xIntercept, fit.voltageMin_V, fit.voltageMax_V))
        return std::string("reach the intercept V_i");
    if (auto reason = saturationOf(fit, curve, sample))
        return "are saturated: " + *reason;
    return std::nullopt;
}

// From this many usable points the fit over all of them is made on a thread of its own.
constexpr std::size_t kPointsForWholeBeside = 100000;

constexpr std::size_t kMostChunks = 128;
// Blocks of prefix sums in a chunk: the runs between bends and the widened runs, which do not
// end at chunk starts, sum at most two blocks point by point.
constexpr std::size_t kBlocksPerChunk = 128;
constexpr std::size_t kMostTries = 16;
// The widest pieces between bends that are looked at through sums.
constexpr std::size_t kMostPieces = 64;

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
    // The fit over all points does not depend on the bends: a large curve has it made beside
    // their search.
    FitRange all = rangeOfVoltages(curve, 0, voltages, FitRangeChoice::AllPoints);
    all.note = "1/C^2 is straight over all points";
    std::future<MottSchottkyFit> wholeBeside;
    if (curve.usableCount() >= kPointsForWholeBeside)
        wholeBeside = std::async(std::launch::async, [&] { return fitOf(curve, all, settings); });
    // Where the data show bends beyond the tolerance: no qualifying range holds one.
    const BendSearch bends = runsBetweenBends(curve, tolerance);
    std::vector<std::size_t> cuts;
    for (const std::size_t cut : bends.cuts)
        cuts.push_back(curve.voltageOf(cut));
    const auto bendWithin = [&](const Run& run) -> std::optional<std::size_t> {
        const auto after = std::upper_bound(cuts.begin(), cuts.end(), run.first);
        if (after != cuts.end() && *after < run.end)
            return *after;
        return std::nullopt;
    };
    const auto bendText = [&](std::size_t cut) {
        return "hold a bend between " + voltsText(voltageAt(curve, cut - 1)) + " and " +
               voltsText(voltageAt(curve, cut));
    };

    MottSchottkyFit whole = wholeBeside.valid() ? wholeBeside.get() : fitOf(curve, all, settings);
    // A bend the data show is the plainest reason; the test's verdict else.
    const std::optional<std::size_t> wholeBend = bendWithin({0, voltages});
    const std::optional<std::string> wholeFault =
        wholeBend ? bendText(*wholeBend) : disqualification(whole, curve, settings.sample);
    if (!wholeFault)
        return whole;
    std::vector<std::string> reasons = {"all points " + *wholeFault};

    // Candidates seen through sums: the pieces between the bends of 1/C^2, whose ends are where
    // the density changes, then runs of whole chunks, widened voltage by voltage.
    const RunSums sums(curve, std::min(voltages, kMostChunks), kBlocksPerChunk);
    std::vector<Run> candidates;
    const auto consider = [&](Run run) {
        if (run.size() >= voltages || run.size() < kVoltagesForStraightness ||
            std::find(candidates.begin(), candidates.end(), run) != candidates.end() ||
            bendWithin(run))
            return;
        if (!quickStraight(sums, run.first, run.end, tolerance))
            return;
        candidates.push_back(run);
    };
    const std::vector<PointRun>& pieces = bends.pieces;
    for (std::size_t p = 0; p < pieces.size() && p < kMostPieces; ++p)
        consider({curve.voltageOf(pieces[p].first), curve.voltageOf(pieces[p].end - 1) + 1});
    const std::vector<Run> runs = chunkRuns(sums, tolerance);
    for (std::size_t t = 0; t < runs.size() && t < kMostTries; ++t) {
        consider(widened(sums, runs[t], voltages, tolerance));
        consider(runs[t]);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Run& a, const Run& b) { return a.size() > b.size(); });

    // The widest that the points themselves show straight, on the reverse side and not saturated.
    std::optional<std::string> widerSaturated;
    std::size_t tries = 0;
    for (const Run& run : candidates) {
        if (const auto saturated = quickSaturation(sums, run.first, run.end)) {
            if (!widerSaturated) {
                widerSaturated = "the straight run " + voltsText(sums.voltage(run.first)) + " to " +
                                 voltsText(sums.lastVoltage(run.end)) +
                                 " is saturated: " + *saturated;
            }
            continue;
        }
        if (++tries > kMostTries)
            break;
        MottSchottkyFit fit = fitOf(
            curve, rangeOfVoltages(curve, run.first, run.end, FitRangeChoice::WidestStraightRun),
            settings);
        const std::optional<std::string> fault = disqualification(fit, curve, settings.sample);
        if (!fault) {
            std::string note = "the widest straight run; " + reasons.front();
            if (widerSaturated)
                note += "; " + *widerSaturated;
            fit.range.note = std::move(note);
            fit.range.standingOut = whole.standingOut;
            return fit;
        }
        if (!widerSaturated && fit.straight && fault->starts_with("are saturated")) {
            widerSaturated = "the straight run " + voltsText(fit.voltageMin_V) + " to " +
                             voltsText(fit.voltageMax_V) + " " + *fault;
        }
    }
    if (widerSaturated)
        reasons.push_back(*widerSaturated);

    // The reverse side of the intercept may qualify where no run was found inside it.
    std::string note;
    for (const std::string& reason : reasons)
        note += (note.empty() ? "" : "; ") + reason;
    MottSchottkyFit fallback = fitOf(curve, reverseSide(curve, note), settings);
    fallback.range.standingOut = whole.standingOut;
    if (!disqualification(fallback, curve, settings.sample)) {
        fallback.range.choice = FitRangeChoice::WidestStraightRun;
        fallback.range.note =
            "the usable points on the reverse side of the intercept are straight; " + note;
    }
    return fallback;
}

}  // namespace junction::analysis
