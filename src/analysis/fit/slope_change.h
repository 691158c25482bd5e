#pragma once

#include <cstddef>
#include <span>

#include "analysis/fit/line_fit.h"

namespace junction::analysis {

// How much the slope of 1/C^2 changes across a range, from the parabola
// 1/C^2 = a + b t + c t^2 fitted by least squares: the slope at the highest voltage minus the
// slope at the lowest, over the slope at the range's middle (about the relative change of N
// from end to end), with its standard error from the full covariance of b and c (the delta
// method). A straight line has a change of 0; a short or noisy range has a large error.
struct SlopeChange {
    bool valid = false;  // four points and three voltages at least, a slope in the middle
    long double change = 0;
    long double changeSigma = 0;
};

// The orthogonal parts of the parabola, about the mean of the voltages t = V - mean:
// 1/C^2 = meanY + linear t + quadratic (t^2 - skew t - spread). Every term is a sum over the
// points, so a parabola is as well made from sums as from the points themselves.
struct Parabola {
    long double count = 0;
    long double meanX = 0;
    long double meanY = 0;
    long double linear = 0;
    long double quadratic = 0;
    long double skew = 0;
    long double spread = 0;
    long double residualSquares = 0;
    long double sxx = 0;  // the sum of t^2
    long double spp = 0;  // the sum of the squared quadratic term
    bool valid = false;

    long double at(long double x) const {
        const long double t = x - meanX;
        return meanY + linear * t + quadratic * (t * t - skew * t - spread);
    }
    long double slopeAt(long double x) const {
        return linear + quadratic * (2 * (x - meanX) - skew);
    }
};

// The least-squares parabola through the points, in passes over them in extended precision, its
// residual squares from the residuals themselves. The plain form of the fit: the analysis
// takes it from fitLineAndParabola, which a test holds to this one bit for bit.
Parabola fitParabola(std::span<const double> x, std::span<const double> y);

// The line and the parabola through the same points together: the numbers of fitLine and
// fitParabola to the last bit, in four passes over the points instead of seven. Where the
// parabola is valid, sizes (as many as the points) receives |y - parabola(x)| rounded to
// double, as the test for points standing out reads them.
struct LineAndParabola {
    LineFit line;
    Parabola parabola;
};
LineAndParabola fitLineAndParabola(std::span<const double> x, std::span<const double> y,
                                   std::span<double> sizes);

// The change of its slope from lowest to highest, relative to the slope at the middle.
SlopeChange slopeChangeOf(const Parabola& parabola, double lowest, double highest);

}  // namespace junction::analysis
