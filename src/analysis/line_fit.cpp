/*
 * Fits a straight line by least squares and takes the standard errors of its slope and both
 * intercepts from the scatter about it. One pass gives the means, a second the sums about them, a
 * third the residuals, so each needs the result of the one before.
 */
#include "analysis/line_fit.h"

#include <cmath>
#include <limits>

namespace junction::analysis {

LineFit fitLine(std::span<const double> x, std::span<const double> y) {
    const std::size_t n = x.size();
    const long double count = static_cast<long double>(n);
    long double sumX = 0;
    long double sumY = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sumX += x[i];
        sumY += y[i];
    }
    const long double meanX = sumX / count;
    const long double meanY = sumY / count;
    long double sxx = 0;
    long double sxy = 0;
    long double syy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const long double dx = x[i] - meanX;
        const long double dy = y[i] - meanY;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    // For x = 1, 2, 3 and y = 2, 4, 6: sxx = 2 and sxy = 4, so the slope is 2.
    const long double slope = sxy / sxx;
    // The residuals themselves, not syy - slope * sxy, which loses everything on a good line.
    long double ssr = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const long double r = (y[i] - meanY) - slope * (x[i] - meanX);
        ssr += r * r;
    }
    // The slope and the intercept use up two degrees of freedom; three points leave a divisor of
    // 1.
    const long double variance = ssr / (count - 2);
    const long double intercept = meanY - slope * meanX;
    const long double xIntercept = meanX - meanY / slope;
    // The distance from the mean x to the crossing: the further the line is extrapolated, the
    // larger the error of xIntercept.
    const long double shift = meanY / slope;

    LineFit fit;
    fit.points = n;
    fit.slope = static_cast<double>(slope);
    fit.slopeSigma = static_cast<double>(std::sqrt(variance / sxx));
    fit.intercept = static_cast<double>(intercept);
    fit.interceptSigma =
        static_cast<double>(std::sqrt(variance * (1 / count + meanX * meanX / sxx)));
    fit.xIntercept = static_cast<double>(xIntercept);
    fit.xInterceptSigma = static_cast<double>(
        std::sqrt(variance / (slope * slope) * (1 / count + shift * shift / sxx)));
    fit.rSquared =
        syy > 0 ? static_cast<double>(1 - ssr / syy) : std::numeric_limits<double>::quiet_NaN();
    return fit;
}

}  // namespace junction::analysis
