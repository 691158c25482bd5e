#pragma once

#include <cstddef>
#include <span>

namespace junction::analysis {

// A least-squares line kept about its means, y = meanY + slope (x - meanX), with what the
// standard error of its value at any x needs: the two are uncorrelated about the means.
struct CentredLine {
    std::size_t points = 0;
    double meanX = 0;
    double meanY = 0;
    double slope = 0;
    double slopeSigma = 0;
    double sxx = 0;               // sum of (x - meanX)^2
    double residualVariance = 0;  // sum of squared residuals over n - 2

    double at(double x) const;
    // The standard error of the line's value at x.
    double sigmaAt(double x) const;
};

// Needs at least three points and two different x values.
CentredLine fitCentredLine(std::span<const double> x, std::span<const double> y);

// Where two lines fitted to different points cross, with its standard error by the delta
// method: the two fits are independent, so the variance is that of the difference of the
// lines at the crossing over the square of the difference of their slopes. Not found for
// parallel lines.
struct LineCrossing {
    bool found = false;
    double x = 0;
    double sigma = 0;
};
LineCrossing crossingOf(const CentredLine& a, const CentredLine& b);

}  // namespace junction::analysis
