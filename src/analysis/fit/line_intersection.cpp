/*
 * Fits lines in a form centred on the means and finds where two of them cross, with a standard
 * error. fitCentredLine keeps the sums that sigmaAt later needs, and crossingOf combines the
 * errors of both lines at the crossing.
 */
#include "analysis/fit/line_intersection.h"

#include <cmath>

#include "analysis/fit/line_fit.h"

namespace junction::analysis {

double CentredLine::at(double x) const {
    return static_cast<double>(meanY + static_cast<long double>(slope) * (x - meanX));
}

// The error is smallest at meanX and grows with the distance from it. With a residual variance of
// 4 and 4 points it is 1 at the mean. The test of sxx avoids dividing by zero.
double CentredLine::sigmaAt(double x) const {
    const long double dx = static_cast<long double>(x) - meanX;
    return static_cast<double>(
        std::sqrt(residualVariance * (1.0L / points + (sxx > 0 ? dx * dx / sxx : 0))));
}

CentredLine fitCentredLine(std::span<const double> x, std::span<const double> y) {
    const CentredSums sums = centredSums(x, y);
    const long double slope = sums.slope();
    const long double variance = residualSquares(x, y, sums, slope) / (sums.count - 2);
    CentredLine line;
    line.points = x.size();
    line.meanX = static_cast<double>(sums.meanX);
    line.meanY = static_cast<double>(sums.meanY);
    line.slope = static_cast<double>(slope);
    line.slopeSigma = static_cast<double>(std::sqrt(variance / sums.sxx));
    line.sxx = static_cast<double>(sums.sxx);
    line.residualVariance = static_cast<double>(variance);
    return line;
}

LineCrossing crossingOf(const CentredLine& a, const CentredLine& b) {
    const long double slopeDifference = static_cast<long double>(a.slope) - b.slope;
    if (slopeDifference == 0)
        return {};
    // The difference of the values at x = 0 over the difference of the slopes. Lines y = x and y =
    // 2 - x give (2 - 0) / (1 + 1) = 1.
    const long double x =
        ((static_cast<long double>(b.meanY) - static_cast<long double>(b.slope) * b.meanX) -
         (static_cast<long double>(a.meanY) - static_cast<long double>(a.slope) * a.meanX)) /
        slopeDifference;
    const long double sa = a.sigmaAt(static_cast<double>(x));
    const long double sb = b.sigmaAt(static_cast<double>(x));
    LineCrossing crossing;
    crossing.x = static_cast<double>(x);
    // Errors of 3 and 4 at the crossing combine to 5; a slope difference of 2 makes that 2.5 in x.
    // Nearly parallel lines therefore get a large error.
    crossing.sigma = static_cast<double>(std::sqrt(sa * sa + sb * sb) / std::fabs(slopeDifference));
    crossing.found = std::isfinite(crossing.x);
    return crossing;
}

}  // namespace junction::analysis
