/*
 * Fits straight lines by least squares in three separable steps: sums about the means, squared
 * residuals about a slope, and the line with its standard errors. fitLine chains the three, while
 * a caller that already holds the sums can use the steps singly. Intermediate values stay in long
 * double and are rounded to double when the result is filled.
 */
#include "analysis/fit/line_fit.h"

#include <cmath>
#include <limits>

namespace junction::analysis {

// The means need a pass of their own before deviations can be summed. For x = 1, 2, 3 and y = 2,
// 4, 6 the means are 2 and 4, sxx is 2, sxy is 4 and syy is 8, so the slope is 2.
CentredSums centredSums(std::span<const double> x, std::span<const double> y) {
    CentredSums sums;
    sums.count = static_cast<long double>(x.size());
    long double sumX = 0;
    long double sumY = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sumX += x[i];
        sumY += y[i];
    }
    sums.meanX = sumX / sums.count;
    sums.meanY = sumY / sums.count;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const long double dx = x[i] - sums.meanX;
        const long double dy = y[i] - sums.meanY;
        sums.sxx += dx * dx;
        sums.sxy += dx * dy;
        sums.syy += dy * dy;
    }
    return sums;
}

long double residualSquares(std::span<const double> x, std::span<const double> y,
                            const CentredSums& sums, long double slope) {
    long double ssr = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const long double r = (y[i] - sums.meanY) - slope * (x[i] - sums.meanX);
        ssr += r * r;
    }
    return ssr;
}

LineFit lineFromSums(std::size_t n, const CentredSums& sums, long double ssr) {
    const long double count = sums.count, meanX = sums.meanX, meanY = sums.meanY;
    const long double sxx = sums.sxx, syy = sums.syy;
    const long double slope = sums.slope();
    // Two degrees of freedom go to slope and intercept, so two points would leave a division by
    // zero here.
    const long double variance = ssr / (count - 2);
    const long double intercept = meanY - slope * meanX;
    const long double xIntercept = meanX - meanY / slope;
    // The distance from the mean of x to the crossing of y = 0. The error of the crossing grows
    // with it, as that of the intercept grows with meanX.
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

LineFit fitLine(std::span<const double> x, std::span<const double> y) {
    const CentredSums sums = centredSums(x, y);
    return lineFromSums(x.size(), sums, residualSquares(x, y, sums, sums.slope()));
}

}  // namespace junction::analysis
