#include "analysis/bend_cuts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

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
// Enough pieces for any curve a user measures; a curve that bends everywhere stops here.
constexpr std::size_t kMostPieces = 4096;

struct RunLine {
    long double slope;
    long double residualSquares;
};

// The slope and scatter of the line over a run, from sums about the means as fitLine takes
// them: the running sums only find the cut, these judge it.
RunLine lineOver(std::span<const double> v, std::span<const double> y, const PointRun& run) {
    const auto x = v.subspan(run.first, run.size());
    const auto f = y.subspan(run.first, run.size());
    const CentredSums sums = centredSums(x, f);
    const long double slope = sums.slope();
    return {slope, residualSquares(x, f, sums, slope)};
}

bool slopesDiffer(long double slopeA, long double slopeB, double tolerance) {
    if ((slopeA < 0) != (slopeB < 0) || slopeA == 0 || slopeB == 0)
        return true;
    const long double a = std::fabs(slopeA);
    const long double b = std::fabs(slopeB);
    return std::max(a, b) / std::min(a, b) - 1 > tolerance;
}

// The cut of the run into two pieces, if 1/C^2 bends there by more than the tolerance and
// beyond the scatter; 0 if it needs none.
std::size_t findCut(std::span<const double> v, std::span<const double> y, const PointRun& run,
                    double tolerance, std::vector<double>& rightScatter) {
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
    const RunLine below = lineOver(v, y, {run.first, best});
    const RunLine above = lineOver(v, y, {best, run.end});
    if (!slopesDiffer(below.slope, above.slope, tolerance))
        return 0;
    const RunLine whole = lineOver(v, y, run);
    const long double freedom = static_cast<long double>(run.size()) - 4;
    const long double split = below.residualSquares + above.residualSquares;
    const long double gain = whole.residualSquares - split;
    return gain / 2 > kSignificantRatio * split / freedom ? best : 0;
}

}  // namespace

std::vector<PointRun> runsBetweenBends(const MeasuredCurve& curve, double tolerance) {
    const std::span<const double> v = curve.usableVoltage();
    const std::span<const double> y = curve.usableInverseSquare();
    std::vector<double> rightScatter(v.size());
    std::vector<PointRun> pieces = {{0, v.size()}};
    for (std::size_t next = 0; next < pieces.size() && pieces.size() < kMostPieces; ++next) {
        const PointRun run = pieces[next];
        const std::size_t cut = findCut(v, y, run, tolerance, rightScatter);
        if (cut != 0) {
            pieces.push_back({run.first, cut});
            pieces.push_back({cut, run.end});
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const PointRun& a, const PointRun& b) {
        return a.size() != b.size() ? a.size() > b.size() : a.first < b.first;
    });
    return pieces;
}

}  // namespace junction::analysis
