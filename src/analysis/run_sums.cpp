/*
 * Gives least-squares lines over runs of voltages without visiting all their points again. The
 * constructor centres and scales the points, cuts the voltages into chunks and keeps running sums
 * at the chunk starts. `over` combines those with directly summed ends, lineOf turns the sums into
 * a line, and lineAt takes that line back to the units of the data. Runs are given in voltage
 * indices, which voltageStart translates into point indices.
 */
#include "analysis/run_sums.h"

#include <algorithm>
#include <cmath>

namespace junction::analysis {

Sums& Sums::operator+=(const Sums& o) {
    n += o.n;
    x += o.x;
    y += o.y;
    xx += o.xx;
    xy += o.xy;
    yy += o.yy;
    return *this;
}

Sums Sums::operator-(const Sums& o) const {
    return {n - o.n, x - o.x, y - o.y, xx - o.xx, xy - o.xy, yy - o.yy};
}

// The points (0,0), (1,1), (2,2) give sxx = 5 - 3 * 1 = 2 and sxy = 2, so slope 1 and intercept 0.
// Below three points it returns before `valid` is set, since the slope's sigma divides by n - 2.
QuickLine lineOf(const Sums& s) {
    QuickLine line;
    if (s.n < 3)
        return line;
    const long double meanX = s.x / s.n;
    const long double meanY = s.y / s.n;
    const long double sxx = s.xx - s.x * meanX;
    const long double sxy = s.xy - s.x * meanY;
    const long double syy = s.yy - s.y * meanY;
    // Points at one voltage have no spread and no slope. The negated form turns away NaN as well.
    if (!(sxx > 0))
        return line;
    line.valid = true;
    line.slope = sxy / sxx;
    // Rounding can bring the difference just below zero for a near-perfect line; the clamp keeps
    // the square root from giving NaN.
    const long double residuals = std::max(0.0L, syy - line.slope * sxy);
    line.slopeSigma = std::sqrt(residuals / (s.n - 2) / sxx);
    line.intercept = meanY - line.slope * meanX;
    return line;
}

RunSums::RunSums(const MeasuredCurve& curve, std::size_t chunks)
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
    // Scaled by the largest distance from the mean, y lies within -1 to 1. A flat or empty curve
    // takes 1, so that `direct` never divides by zero.
    scaleY_ = spread > 0 ? spread : 1;

    const std::size_t voltages = curve.voltageCount();
    chunks = std::max<std::size_t>(1, std::min(chunks, voltages));
    // Ten voltages in 4 chunks start at 0, 2, 5, 7, with 10 as the closing bound. Having no more
    // chunks than voltages keeps the chunks from being empty.
    for (std::size_t c = 0; c <= chunks; ++c)
        chunkStart_.push_back(c * voltages / chunks);
    prefix_.resize(chunks + 1);
    // Entry c holds the sums of the chunks before c. The centre and scale must be set by now,
    // because `direct` uses them.
    for (std::size_t c = 0; c < chunks; ++c) {
        prefix_[c + 1] = prefix_[c];
        prefix_[c + 1] += direct(chunkStart_[c], chunkStart_[c + 1]);
    }
}

// With starts 0, 2, 5, 7, 10, the run 1 to 8 is summed directly over 1 to 2 and 7 to 8, and 2 to 7
// comes from prefix_[3] - prefix_[1].
Sums RunSums::over(std::size_t first, std::size_t end) const {
    const std::size_t a = chunkOf(first);
    const std::size_t b = chunkOf(end);
    if (a == b)
        return direct(first, end);
    Sums sums = direct(first, chunkStart_[a + 1]);
    sums += prefix_[b] - prefix_[a + 1];
    sums += direct(chunkStart_[b], end);
    return sums;
}

long double RunSums::lineAt(const QuickLine& line, double voltage) const {
    return centreY_ + scaleY_ * (line.intercept + line.slope * (voltage - centreX_));
}

double RunSums::voltage(std::size_t voltageIndex) const {
    return v_[curve_.voltageStart(voltageIndex)];
}

// The end is exclusive, so this is the point just before it; the run must not be empty.
double RunSums::lastVoltage(std::size_t voltageEnd) const {
    return v_[curve_.voltageStart(voltageEnd) - 1];
}

// The closing bound gives the number of chunks, one past the last; `over` then adds an empty tail.
std::size_t RunSums::chunkOf(std::size_t voltageIndex) const {
    const auto after = std::upper_bound(chunkStart_.begin(), chunkStart_.end(), voltageIndex);
    return static_cast<std::size_t>(after - chunkStart_.begin()) - 1;
}

Sums RunSums::direct(std::size_t firstVoltage, std::size_t endVoltage) const {
    Sums sums;
    const std::size_t end = curve_.voltageStart(endVoltage);
    for (std::size_t i = curve_.voltageStart(firstVoltage); i < end; ++i)
        sums.add(v_[i] - centreX_, (y_[i] - centreY_) / scaleY_);
    return sums;
}

}  // namespace junction::analysis
