/*
 * Answers least-squares questions about any run of a curve's voltages from sums worked out
 * beforehand. The constructor fixes the centres and the scale, cuts the voltages into blocks and
 * builds prefix sums; over() joins those with direct() for partial blocks, and its sums go to
 * lineOf or parabolaOf. Their results are in centred, scaled units until lineAt or slopeOf turns
 * them back. The curve is held by reference, so it must outlive the object.
 */
#include "analysis/fit/run_sums.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace junction::analysis {

Sums& Sums::operator+=(const Sums& o) {
    n += o.n;
    x += o.x;
    y += o.y;
    xx += o.xx;
    xy += o.xy;
    yy += o.yy;
    xxx += o.xxx;
    xxxx += o.xxxx;
    xxy += o.xxy;
    return *this;
}

// The initialiser follows the order in which Sums declares its fields; reordering them there would
// silently mix the sums up here.
Sums Sums::operator-(const Sums& o) const {
    return {n - o.n,   x - o.x,     y - o.y,       xx - o.xx,  xy - o.xy,
            yy - o.yy, xxx - o.xxx, xxxx - o.xxxx, xxy - o.xxy};
}

QuickLine lineOf(const Sums& s) {
    QuickLine line;
    // With two points the n - 2 under slopeSigma would be zero.
    if (s.n < 3)
        return line;
    const long double meanX = s.x / s.n;
    const long double meanY = s.y / s.n;
    // Sums about the mean, from the raw ones. For x = -1, 0, 1 and y = 0, 1, 3: sxx = 2, sxy = 3
    // and syy = 14/3, so the slope is 1.5, the residual squares 1/6 and the intercept 4/3.
    const long double sxx = s.xx - s.x * meanX;
    const long double sxy = s.xy - s.x * meanY;
    const long double syy = s.yy - s.y * meanY;
    // Points all at one voltage have no slope. Written as a negation, the test refuses a NaN too.
    if (!(sxx > 0))
        return line;
    line.valid = true;
    line.slope = sxy / sxx;
    // For points on a line, rounding can leave this difference slightly below zero, and the square
    // root would then be NaN.
    const long double residuals = std::max(0.0L, syy - line.slope * sxy);
    line.slopeSigma = std::sqrt(residuals / (s.n - 2) / sxx);
    line.intercept = meanY - line.slope * meanX;
    return line;
}

Parabola parabolaOf(const Sums& s) {
    Parabola p;
    p.count = s.n;
    if (s.n < 4)
        return p;
    const long double m = s.x / s.n;
    p.meanX = m;
    p.meanY = s.y / s.n;
    p.sxx = s.xx - s.x * m;
    if (!(p.sxx > 0))
        return p;
    // Third and fourth powers about the mean m, expanded; the terms in the sum of x are folded in
    // through s.x = n * m, which gives the factors 2 and -3.
    const long double st3 = s.xxx - 3 * m * s.xx + 2 * s.n * m * m * m;
    const long double st4 = s.xxxx - 4 * m * s.xxx + 6 * m * m * s.xx - 3 * s.n * m * m * m * m;
    const long double sty = s.xy - s.x * p.meanY;
    const long double st2y = s.xxy - 2 * m * s.xy + m * m * s.y - p.meanY * p.sxx;
    const long double syy = s.yy - s.y * p.meanY;
    // The quadratic term is fitted as t^2 - skew * t - spread, with t = x - m. That is orthogonal
    // to 1 and to t, so the two coefficients are found independently and each lowers the residual
    // by itself. For t = -2, -1, 1, 2: skew is 0, spread 2.5 and spp 34 - 25 = 9.
    p.skew = st3 / p.sxx;
    p.spread = p.sxx / s.n;
    p.spp = st4 - st3 * p.skew - p.sxx * p.spread;
    // With only two voltages t^2 is itself a line in t, and spp is nothing but rounding. The bound
    // is relative because spp grows as the fourth power of the voltage.
    if (!(p.spp > 1e-12L * p.sxx * p.spread))
        return p;
    p.linear = sty / p.sxx;
    p.quadratic = (st2y - p.skew * sty) / p.spp;
    p.residualSquares = std::max(0.0L, syy - p.linear * sty - p.quadratic * (st2y - p.skew * sty));
    p.valid = true;
    return p;
}

RunSums::RunSums(const MeasuredCurve& curve, std::size_t chunks, std::size_t blocksPerChunk)
    : curve_(curve), v_(curve.usableVoltage()), y_(curve.usableInverseSquare()) {
    const std::size_t n = v_.size();
    long double sumX = 0;
    long double sumY = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sumX += v_[i];
        sumY += y_[i];
    }
    centreX_ = n ? sumX / n : 0;
    centreY_ = n ? sumY / n : 0;
    long double spread = 0;
    for (std::size_t i = 0; i < n; ++i)
        spread = std::max(spread, std::fabs(y_[i] - centreY_));
    // Scaled values lie within -1 to 1. An empty or constant curve keeps 1, so direct() never
    // divides by zero.
    scaleY_ = spread > 0 ? spread : 1;

    voltages_ = curve.voltageCount();
    // At least one chunk, as chunkStart divides by the count, and no more chunks than voltages
    // unless there are none.
    chunks_ = std::max<std::size_t>(1, std::min(chunks, voltages_));
    // Block j starts at j * voltages / blocks: with blocks a multiple of chunks (or one voltage
    // a block), every chunk start is a block start.
    const std::size_t blocks = std::max<std::size_t>(
        1, chunks_ * blocksPerChunk <= voltages_ ? chunks_ * blocksPerChunk : voltages_);
    // The last entry is the end of the voltages, which over() and blockOf need. Ten voltages in 3
    // chunks of 2 blocks give starts 0, 1, 3, 5, 6, 8, 10, among them the chunk starts 0, 3 and 6.
    for (std::size_t c = 0; c <= blocks; ++c)
        blockStart_.push_back(c * voltages_ / blocks);
    prefix_.resize(blocks + 1);
    // prefix_[c] holds the sums of all blocks before block c, so a difference of two entries
    // covers the blocks between.
    for (std::size_t c = 0; c < blocks; ++c) {
        prefix_[c + 1] = prefix_[c];
        prefix_[c + 1] += direct(blockStart_[c], blockStart_[c + 1]);
    }
}

// Needs first <= end <= the number of voltages. With block starts 0, 1, 3, 5, 6, 8, 10, the run
// [2, 7) is direct(2, 3), blocks 2 and 3 from the prefixes, then direct(6, 7).
Sums RunSums::over(std::size_t first, std::size_t end) const {
    const std::size_t a = blockOf(first);
    const std::size_t b = blockOf(end);
    if (a == b)
        return direct(first, end);
    // Whole blocks come from the prefix sums.
    Sums sums =
        first == blockStart_[a] ? prefix_[a + 1] - prefix_[a] : direct(first, blockStart_[a + 1]);
    sums += prefix_[b] - prefix_[a + 1];
    if (end > blockStart_[b])
        sums += direct(blockStart_[b], end);
    return sums;
}

long double RunSums::lineAt(const QuickLine& line, double voltage) const {
    return centreY_ + scaleY_ * (line.intercept + line.slope * (voltage - centreX_));
}

SlopeChange RunSums::slopeChange(std::size_t first, std::size_t end) const {
    // The parabola is in centred volts, so the end voltages are centred too. The run must not be
    // empty.
    return slopeChangeOf(parabolaOf(over(first, end)),
                         static_cast<double>(voltage(first) - centreX_),
                         static_cast<double>(lastVoltage(end) - centreX_));
}

double RunSums::voltage(std::size_t voltageIndex) const {
    return v_[curve_.voltageStart(voltageIndex)];
}

double RunSums::lastVoltage(std::size_t voltageEnd) const {
    // voltageEnd is exclusive and must be at least 1: the point before its start is the last of
    // the run.
    return v_[curve_.voltageStart(voltageEnd) - 1];
}

std::size_t RunSums::blockOf(std::size_t voltageIndex) const {
    // The first start beyond the index, less one, is its block. The starts begin at 0, so this
    // cannot step below the first.
    const auto after = std::upper_bound(blockStart_.begin(), blockStart_.end(), voltageIndex);
    return static_cast<std::size_t>(after - blockStart_.begin()) - 1;
}

// The sums of Sums::add, point by point, in two passes: nine sums at once would not keep to the
// processor's eight extended-precision registers. Each point's offsets are the same in both.
Sums RunSums::direct(std::size_t firstVoltage, std::size_t endVoltage) const {
    const std::size_t first = curve_.voltageStart(firstVoltage);
    const std::size_t end = curve_.voltageStart(endVoltage);
    // Point i's offset from the centre, and its 1/C^2 in the scaled units.
    const auto offsets = [this](std::size_t i) {
        return std::pair<long double, long double>(v_[i] - centreX_, (y_[i] - centreY_) / scaleY_);
    };
    long double x = 0;
    long double y = 0;
    long double xx = 0;
    long double xy = 0;
    long double yy = 0;
    for (std::size_t i = first; i < end; ++i) {
        const auto [px, py] = offsets(i);
        x += px;
        y += py;
        xx += px * px;
        xy += px * py;
        yy += py * py;
    }
    long double xxx = 0;
    long double xxxx = 0;
    long double xxy = 0;
    for (std::size_t i = first; i < end; ++i) {
        const auto [px, py] = offsets(i);
        const long double pxx = px * px;
        xxx += pxx * px;
        xxxx += pxx * pxx;
        xxy += pxx * py;
    }
    Sums sums;
    sums.n = static_cast<long double>(end > first ? end - first : 0);
    sums.x = x;
    sums.y = y;
    sums.xx = xx;
    sums.xy = xy;
    sums.yy = yy;
    sums.xxx = xxx;
    sums.xxxx = xxxx;
    sums.xxy = xxy;
    return sums;
}

}  // namespace junction::analysis
