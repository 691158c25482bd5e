#include "analysis/fit/bend_cuts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "analysis/fit/line_fit.h"

namespace junction::analysis {

namespace {

// Sums of points about a centre, to which points are added and from which a run's line and
// its residual squares follow: a scan over every cut of a run adds each point once and divides
// only where a cut is judged.
struct PlainSums {
    long double n = 0;
    long double x = 0;
    long double y = 0;
    long double xx = 0;
    long double xy = 0;
    long double yy = 0;

    void add(long double px, long double py) {
        n += 1;
        x += px;
        y += py;
        xx += px * px;
        xy += px * py;
        yy += py * py;
    }
    PlainSums operator-(const PlainSums& o) const {
        return {n - o.n, x - o.x, y - o.y, xx - o.xx, xy - o.xy, yy - o.yy};
    }
    // The residual squares about the run's line; NaN without three points at two voltages.
    long double residualSquares() const {
        const long double sxx = xx - x * x / n;
        if (n < 3 || !(sxx > 0))
            return std::numeric_limits<long double>::quiet_NaN();
        const long double sxy = xy - x * y / n;
        return std::max(0.0L, yy - y * y / n - sxy * sxy / sxx);
    }
};

// A cut must leave enough points on each side for a line with a scatter.
constexpr std::size_t kMinimumRun = 3;
// How far above chance a cut must lower the scatter (an F ratio with 2 and n - 4 degrees of
// freedom, taken over every cut position, so well above the usual single-test values).
constexpr long double kSignificantRatio = 25;
// Enough pieces for any curve a user measures; a curve that bends everywhere stops here. Each
// generation of cuts costs one pass over the points, and there are at most kMostGenerations,
// whatever the cuts (a flat run once lost three points a pass).
constexpr std::size_t kMostPieces = 4096;
constexpr std::size_t kMostGenerations = 16;
// A run whose scatter about its line is below this part of its 1/C^2 is straight to rounding.
constexpr long double kRoundingScatter = 1e-12L;

struct RunLine {
    long double slope;
    long double residualSquares;
    long double meanY;
};

// The slope and scatter of the line over a run, from sums about the means as fitLine takes
// them: the running sums only find the cut, these judge it.
CentredSums sumsOver(std::span<const double> v, std::span<const double> y, const PointRun& run) {
    return centredSums(v.subspan(run.first, run.size()), y.subspan(run.first, run.size()));
}

RunLine lineFrom(std::span<const double> v, std::span<const double> y, const PointRun& run,
                 const CentredSums& sums) {
    const long double slope = sums.slope();
    return {slope,
            residualSquares(v.subspan(run.first, run.size()), y.subspan(run.first, run.size()),
                            sums, slope),
            sums.meanY};
}

RunLine lineOver(std::span<const double> v, std::span<const double> y, const PointRun& run) {
    return lineFrom(v, y, run, sumsOver(v, y, run));
}

bool slopesDiffer(long double slopeA, long double slopeB, double tolerance) {
    if ((slopeA < 0) != (slopeB < 0) || slopeA == 0 || slopeB == 0)
        return true;
    const long double a = std::fabs(slopeA);
    const long double b = std::fabs(slopeB);
    return std::max(a, b) / std::min(a, b) - 1 > tolerance;
}

// Cut positions are first judged every `stride` points (about kCoarseCuts of them), then every
// point around the best of those.
constexpr std::size_t kCoarseCuts = 4096;

// The cut of the run into two pieces, if 1/C^2 bends there by more than the tolerance and
// beyond the scatter; 0 if it needs none.
std::size_t findCut(std::span<const double> v, std::span<const double> y, const PointRun& run,
                    double tolerance) {
    if (run.size() < 2 * kMinimumRun)
        return 0;
    // Doubles, so that the point's offsets take them from memory and the sums keep to the
    // processor's registers.
    const double centreX = v[run.first];
    const double centreY = y[run.first];
    const std::size_t stride = std::max<std::size_t>(1, run.size() / kCoarseCuts);
    // The sums of the points before every stride-th point, and of them all.
    std::vector<PlainSums> before;
    before.reserve((run.size() + stride - 1) / stride);
    PlainSums sums;
    for (std::size_t k = run.first; k < run.end;) {
        before.push_back(sums);
        const std::size_t blockEnd = std::min(run.end, k + stride);
        sums.n += static_cast<long double>(blockEnd - k);
        long double sumX = sums.x;
        long double sumY = sums.y;
        long double sumXX = sums.xx;
        long double sumXY = sums.xy;
        long double sumYY = sums.yy;
        for (; k < blockEnd; ++k) {
            const long double px = static_cast<long double>(v[k]) - centreX;
            const long double py = static_cast<long double>(y[k]) - centreY;
            sumX += px;
            sumY += py;
            sumXX += px * px;
            sumXY += px * py;
            sumYY += py * py;
        }
        sums.x = sumX;
        sums.y = sumY;
        sums.xx = sumXX;
        sums.xy = sumXY;
        sums.yy = sumYY;
    }
    const PlainSums total = sums;
    std::size_t best = 0;
    long double bestScatter = std::numeric_limits<long double>::infinity();
    const auto judge = [&](std::size_t k, const PlainSums& left) {
        if (k - run.first < kMinimumRun || run.end - k < kMinimumRun || !(v[k - 1] < v[k]))
            return;
        const long double scatter = left.residualSquares() + (total - left).residualSquares();
        if (scatter < bestScatter) {
            bestScatter = scatter;
            best = k;
        }
    };
    for (std::size_t j = 1; j < before.size(); ++j)
        judge(run.first + j * stride, before[j]);
    if (stride > 1) {
        // Every point within a stride of the best coarse cut (or of the run's ends).
        const std::size_t around = best == 0 ? run.first : best;
        const std::size_t from = around - run.first >= stride ? around - stride : run.first;
        const std::size_t to = std::min(run.end, around + stride);
        PlainSums left = before[(from - run.first) / stride];
        for (std::size_t k = run.first + (from - run.first) / stride * stride; k < to; ++k) {
            if (k > from)
                judge(k, left);
            left.add(static_cast<long double>(v[k]) - centreX,
                     static_cast<long double>(y[k]) - centreY);
        }
    }
    if (best == 0)
        return 0;
    // The sums judge roughly; only a cut they find well beyond chance is judged from the points.
    const long double freedom = static_cast<long double>(run.size()) - 4;
    const long double roughWhole = total.residualSquares();
    const long double meanY = centreY + total.y / total.n;
    if (roughWhole <= total.n * meanY * meanY * kRoundingScatter * kRoundingScatter ||
        !((roughWhole - bestScatter) / 2 > kSignificantRatio / 2 * bestScatter / freedom))
        return 0;
    // Every test below must pass for the cut: the slopes on either side, which cost the
    // fewest passes over the points, are compared first.
    const PointRun belowRun{run.first, best};
    const PointRun aboveRun{best, run.end};
    const CentredSums belowSums = sumsOver(v, y, belowRun);
    const CentredSums aboveSums = sumsOver(v, y, aboveRun);
    if (!slopesDiffer(belowSums.slope(), aboveSums.slope(), tolerance))
        return 0;
    const RunLine whole = lineOver(v, y, run);
    if (whole.residualSquares <= static_cast<long double>(run.size()) * whole.meanY * whole.meanY *
                                     kRoundingScatter * kRoundingScatter)
        return 0;
    const RunLine below = lineFrom(v, y, belowRun, belowSums);
    const RunLine above = lineFrom(v, y, aboveRun, aboveSums);
    const long double split = below.residualSquares + above.residualSquares;
    const long double gain = whole.residualSquares - split;
    return gain / 2 > kSignificantRatio * split / freedom ? best : 0;
}

// Whether the lines on either side of a cut differ in slope by more than the tolerance (the
// steeper more than that much steeper than the other, as densities differing by more than the
// tolerance), with twice the error of the difference to spare: a bend the data show, not an
// artefact of cutting a wider piece where its line fitted worst.
bool bendShown(std::span<const double> v, std::span<const double> y, const PointRun& below,
               const PointRun& above, double tolerance) {
    const LineFit left =
        fitLine(v.subspan(below.first, below.size()), y.subspan(below.first, below.size()));
    const LineFit right =
        fitLine(v.subspan(above.first, above.size()), y.subspan(above.first, above.size()));
    const long double a = left.slope;
    const long double b = right.slope;
    const long double error =
        std::sqrt(static_cast<long double>(left.slopeSigma) * left.slopeSigma +
                  static_cast<long double>(right.slopeSigma) * right.slopeSigma);
    const long double gentler = (a < 0) == (b < 0) ? std::min(std::fabs(a), std::fabs(b)) : 0;
    return std::fabs(a - b) - 2 * error > tolerance * gentler;
}

// Drops the cuts whose neighbouring pieces do not show a bend, pass by pass until every cut
// left does (each pass one fit over the points).
void keepShownBends(std::span<const double> v, std::span<const double> y,
                    std::vector<std::size_t>& cuts, double tolerance) {
    constexpr int kMostPasses = 8;
    for (int pass = 0; pass < kMostPasses && !cuts.empty(); ++pass) {
        std::vector<std::size_t> kept;
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            const std::size_t before = i == 0 ? 0 : cuts[i - 1];
            const std::size_t after = i + 1 == cuts.size() ? v.size() : cuts[i + 1];
            if (bendShown(v, y, {before, cuts[i]}, {cuts[i], after}, tolerance))
                kept.push_back(cuts[i]);
        }
        if (kept.size() == cuts.size())
            return;
        cuts.swap(kept);
    }
}

}  // namespace

BendSearch runsBetweenBends(const MeasuredCurve& curve, double tolerance) {
    const std::span<const double> v = curve.usableVoltage();
    const std::span<const double> y = curve.usableInverseSquare();
    BendSearch search;
    std::vector<PointRun>& pieces = search.pieces;
    pieces.push_back({0, v.size()});
    std::vector<std::size_t> generation = {0};
    for (std::size_t next = 0; next < pieces.size() && pieces.size() < kMostPieces; ++next) {
        const PointRun run = pieces[next];
        if (generation[next] >= kMostGenerations)
            continue;
        const std::size_t cut = findCut(v, y, run, tolerance);
        if (cut != 0) {
            search.cuts.push_back(cut);
            pieces.push_back({run.first, cut});
            pieces.push_back({cut, run.end});
            generation.push_back(generation[next] + 1);
            generation.push_back(generation[next] + 1);
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const PointRun& a, const PointRun& b) {
        return a.size() != b.size() ? a.size() > b.size() : a.first < b.first;
    });
    std::sort(search.cuts.begin(), search.cuts.end());
    keepShownBends(v, y, search.cuts, tolerance);
    return search;
}

}  // namespace junction::analysis
