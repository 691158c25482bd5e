/*
 * Fits a parabola by least squares and turns it into a relative change of slope with a standard
 * error. The quadratic term is made orthogonal to the constant and the linear one over the points
 * at hand, so each coefficient is a quotient of two sums and no system of equations is solved. A
 * joint fit gathers the sums of the line and of the parabola in shared passes. The slope change
 * then needs only the finished parabola and the two end voltages, not the points.
 */
#include "analysis/fit/slope_change.h"

#include <cmath>

namespace junction::analysis {

Parabola fitParabola(std::span<const double> x, std::span<const double> y) {
    Parabola p;
    const std::size_t n = x.size();
    p.count = static_cast<long double>(n);
    // Three coefficients pass through three points exactly; from four on a residual is left to
    // estimate the scatter from.
    if (n < 4)
        return p;
    long double sumX = 0;
    long double sumY = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sumX += x[i];
        sumY += y[i];
    }
    p.meanX = sumX / p.count;
    p.meanY = sumY / p.count;
    long double st3 = 0;
    long double sty = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const long double t = x[i] - p.meanX;
        const long double t2 = t * t;
        p.sxx += t2;
        st3 += t2 * t;
        sty += t * (y[i] - p.meanY);
    }
    if (!(p.sxx > 0))
        return p;
    // These two make q = t^2 - skew t - spread sum to zero both alone and against t. For x = -1,
    // 0, 1, 2 the mean is 0.5, sxx = 5, skew = 0 and spread = 1.25, so q = 1, -1, -1, 1 and spp =
    // 4.
    p.skew = st3 / p.sxx;
    p.spread = p.sxx / p.count;
    long double spy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const long double t = x[i] - p.meanX;
        const long double q = t * t - p.skew * t - p.spread;
        p.spp += q * q;
        spy += q * (y[i] - p.meanY);
    }
    // Three voltages at least: else the quadratic term is zero at every point.
    if (!(p.spp > 1e-12L * p.sxx * p.sxx / p.count))
        return p;
    p.linear = sty / p.sxx;
    p.quadratic = spy / p.spp;
    for (std::size_t i = 0; i < n; ++i) {
        const long double r = y[i] - p.at(x[i]);
        p.residualSquares += r * r;
    }
    p.valid = true;
    return p;
}

LineAndParabola fitLineAndParabola(std::span<const double> x, std::span<const double> y,
                                   std::span<double> sizes) {
    const std::size_t n = x.size();
    if (n < 4)
        return {fitLine(x, y), fitParabola(x, y)};
    // The sums of both, each made as its own function makes it, so that every bit agrees.
    LineAndParabola both;
    Parabola& p = both.parabola;
    CentredSums sums;
    p.count = sums.count = static_cast<long double>(n);
    long double sumX = 0;
    long double sumY = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sumX += x[i];
        sumY += y[i];
    }
    p.meanX = sums.meanX = sumX / p.count;
    p.meanY = sums.meanY = sumY / p.count;
    long double st3 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const long double t = x[i] - p.meanX;
        const long double dy = y[i] - p.meanY;
        const long double t2 = t * t;
        sums.sxx += t2;
        st3 += t2 * t;
        sums.sxy += t * dy;
        sums.syy += dy * dy;
    }
    p.sxx = sums.sxx;
    const long double slope = sums.slope();
    // With all voltages equal there is still a line to report, but the parabola stays invalid and
    // sizes is left unwritten.
    if (!(p.sxx > 0)) {
        both.line = lineFromSums(n, sums, residualSquares(x, y, sums, slope));
        return both;
    }
    p.skew = st3 / p.sxx;
    p.spread = p.sxx / p.count;
    long double spy = 0;
    long double ssr = 0;
    // The line's means are the parabola's: one offset of each point serves both.
    long double spp = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const long double t = x[i] - p.meanX;
        const long double dy = y[i] - p.meanY;
        const long double q = t * t - p.skew * t - p.spread;
        spp += q * q;
        spy += q * dy;
        const long double r = dy - slope * t;
        ssr += r * r;
    }
    p.spp = spp;
    // Made before the test on spp, so that points at only two voltages still get their line.
    both.line = lineFromSums(n, sums, ssr);
    if (!(p.spp > 1e-12L * p.sxx * p.sxx / p.count))
        return both;
    p.linear = sums.sxy / p.sxx;
    p.quadratic = spy / p.spp;
    long double residualSquares = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const long double r = y[i] - p.at(x[i]);
        residualSquares += r * r;
        sizes[i] = static_cast<double>(std::fabs(r));
    }
    p.residualSquares = residualSquares;
    p.valid = true;
    return both;
}

// The slope is linear in voltage, so its ends differ by 2 quadratic width. With quadratic = 0.5,
// width 2 and a middle slope of 10, the ends have 9 and 11 and the change is 0.2.
SlopeChange slopeChangeOf(const Parabola& p, double lowest, double highest) {
    SlopeChange result;
    const long double middle = (static_cast<long double>(lowest) + highest) / 2;
    const long double slope = p.slopeAt(middle);
    if (!p.valid || !(slope != 0) || p.count < 4)
        return result;
    const long double width = static_cast<long double>(highest) - lowest;
    const long double variance = p.residualSquares / (p.count - 3);
    // d change / d quadratic and / d linear, the two being uncorrelated.
    const long double scale = 2 * width / (slope * slope);
    const long double linearVariance = variance / p.sxx;
    const long double quadraticVariance = variance / p.spp;
    result.change = 2 * p.quadratic * width / slope;
    // With b linear and c quadratic, the change is 2 width c / slope, and slope itself holds c:
    // the derivative to c is scale times b, that to b is -scale times c.
    result.changeSigma = std::fabs(scale) * std::sqrt(p.linear * p.linear * quadraticVariance +
                                                      p.quadratic * p.quadratic * linearVariance);
    // Also turns away a NaN slope, which passes the test against zero above.
    result.valid = std::isfinite(result.change) && std::isfinite(result.changeSigma);
    return result;
}

}  // namespace junction::analysis
