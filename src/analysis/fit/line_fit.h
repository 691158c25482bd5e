#pragma once

#include <cstddef>
#include <span>

namespace junction::analysis {

// The least-squares line y = intercept + slope * x, with standard errors from the scatter of
// the residuals (n - 2 degrees of freedom).
struct LineFit {
    std::size_t points = 0;
    double slope = 0;
    double slopeSigma = 0;
    double intercept = 0;  // y at x = 0
    double interceptSigma = 0;
    double xIntercept = 0;  // x where the line crosses y = 0
    double xInterceptSigma = 0;
    double rSquared = 0;  // NaN when every y is the same
};

// The sums about the means that every least-squares line of the analysis is made of, two passes
// in extended precision.
struct CentredSums {
    long double count = 0;
    long double meanX = 0;
    long double meanY = 0;
    long double sxx = 0;
    long double sxy = 0;
    long double syy = 0;

    long double slope() const { return sxy / sxx; }
};
CentredSums centredSums(std::span<const double> x, std::span<const double> y);

// The sum of the squared residuals about the line of this slope through the means, from the
// residuals themselves (not syy - slope * sxy, which loses everything on a good line).
long double residualSquares(std::span<const double> x, std::span<const double> y,
                            const CentredSums& sums, long double slope);

// The line of n points from their centred sums and the residual squares about it.
LineFit lineFromSums(std::size_t n, const CentredSums& sums, long double ssr);

// Needs at least three points and two different x values. Sums run in extended precision
// about the means, so that exact data give the exact line to the last bits.
LineFit fitLine(std::span<const double> x, std::span<const double> y);

}  // namespace junction::analysis
