#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <span>
#include <vector>

#include "analysis/fit_range.h"
#include "analysis/line_fit.h"

namespace junction::analysis {

namespace {

// A least-squares line grown one point at a time (Welford's updates, extended precision), so
// that a scan over every cut of a run costs one pass each way.
struct RunningLine {
    long double count = 0;
    long double meanX = 0;
    long double meanY = 0;
    long double sxx = 0;
    long double sxy = 0;
    long double syy = 0;

    void add(long double x, long double y) {
        count += 1;
        const long double share = 1 / count;
        const long double dx = x - meanX;
        meanX += dx * share;
        const long double dy = y - meanY;
        meanY += dy * share;
        sxx += dx * (x - meanX);
        sxy += dx * (y - meanY);
        syy += dy * (y - meanY);
    }

    bool valid() const { return count >= 3 && sxx > 0; }
    long double residualSquares() const { return std::max(0.0L, syy - sxy * sxy / sxx); }
};

// A cut must leave enough points on each side for a line with a scatter.
constexpr std::size_t kMinimumRun = 3;
// How far above chance a cut must lower the scatter (an F ratio with 2 and n - 4 degrees of
// freedom, taken over every cut position, so well above the usual single-test values).
constexpr long double kSignificantRatio = 25;

struct Run {
    std::size_t first;
    std::size_t end;

    std::size_t size() const { return end - first; }
};

// Wider runs first; of two as wide, the one at lower voltage.
struct NarrowerRun {
    bool operator()(const Run& a, const Run& b) const {
        return a.size() != b.size() ? a.size() < b.size() : a.first > b.first;
    }
};

// The slope and scatter of the line over [first, end), from sums about the means as fitLine
// takes them: the running sums only find the cut, these judge it.
struct RunLine {
    long double slope;
    long double residualSquares;
};

RunLine lineOver(const MeasuredCurve& curve, std::size_t first, std::size_t end) {
    const auto v = std::span<const double>(curve.voltage_V).subspan(first, end - first);
    const auto y = std::span<const double>(curve.inverseSquare_per_F2).subspan(first, end - first);
    const CentredSums sums = centredSums(v, y);
    const long double slope = sums.slope();
    return {slope, residualSquares(v, y, sums, slope)};
}

bool densitiesDiffer(long double slopeA, long double slopeB) {
    if ((slopeA < 0) != (slopeB < 0) || slopeA == 0 || slopeB == 0)
        return true;
    const long double a = std::fabs(slopeA);
    const long double b = std::fabs(slopeB);
    return std::max(a, b) / std::min(a, b) - 1 > kStraightTolerance;
}

// The cut of run into two straight pieces, if 1/C^2 bends there by more than the tolerance and
// beyond the scatter; 0 if the run is one straight line.
std::size_t findCut(const MeasuredCurve& curve, const Run& run, std::vector<double>& rightScatter) {
    const auto& v = curve.voltage_V;
    const auto& y = curve.inverseSquare_per_F2;
    if (run.size() < 2 * kMinimumRun)
        return 0;

    RunningLine right;
    for (std::size_t k = run.end; k-- > run.first;) {
        right.add(v[k], y[k]);
        rightScatter[k] = right.valid() ? static_cast<double>(right.residualSquares())
                                        : std::numeric_limits<double>::quiet_NaN();
    }
    RunningLine left;
    std::size_t best = 0;
    long double bestScatter = std::numeric_limits<long double>::infinity();
    for (std::size_t k = run.first; k + kMinimumRun <= run.end; ++k) {
        if (k - run.first >= kMinimumRun && v[k - 1] < v[k] && left.valid() &&
            !std::isnan(rightScatter[k])) {
            const long double scatter = left.residualSquares() + rightScatter[k];
            if (scatter < bestScatter) {
                bestScatter = scatter;
                best = k;
            }
        }
        left.add(v[k], y[k]);
    }
    if (best == 0)
        return 0;

    const RunLine below = lineOver(curve, run.first, best);
    const RunLine above = lineOver(curve, best, run.end);
    if (!densitiesDiffer(below.slope, above.slope))
        return 0;
    const RunLine whole = lineOver(curve, run.first, run.end);
    const long double freedom = static_cast<long double>(run.size()) - 4;
    const long double split = below.residualSquares + above.residualSquares;
    const long double gain = whole.residualSquares - split;
    return gain / 2 > kSignificantRatio * split / freedom ? best : 0;
}

}  // namespace

FitRange automaticFitRange(const MeasuredCurve& curve) {
    std::vector<double> rightScatter(curve.size());
    std::priority_queue<Run, std::vector<Run>, NarrowerRun> runs;
    runs.push({0, curve.size()});
    // Runs come out widest first, so the first that needs no cut is the widest straight one.
    for (;;) {
        const Run run = runs.top();
        runs.pop();
        const std::size_t cut = findCut(curve, run, rightScatter);
        if (cut == 0) {
            const bool all = run.first == 0 && run.end == curve.size();
            return {run.first, run.end,
                    all ? FitRangeChoice::AllPoints : FitRangeChoice::WidestStraightRun};
        }
        runs.push({run.first, cut});
        runs.push({cut, run.end});
    }
}

}  // namespace junction::analysis
