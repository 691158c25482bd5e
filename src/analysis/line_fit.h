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

// Needs at least three points and two different x values. Sums run in extended precision
// about the means, so that exact data give the exact line to the last bits.
LineFit fitLine(std::span<const double> x, std::span<const double> y);

}  // namespace junction::analysis
