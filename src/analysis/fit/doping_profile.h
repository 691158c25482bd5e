#pragma once

#include <cstddef>
#include <vector>

#include "analysis/fit/measured_curve.h"
#include "analysis/fit/sample.h"

namespace junction::analysis {

// The doping profile N(W) at every point of a curve, in the curve's order.
struct DopingProfile {
    std::vector<double> depth_um;     // eps0 * er * A / C; NaN at an unphysical point
    std::vector<double> density_cm3;  // 2 / (q eps0 er A^2 d(1/C^2)/dV); NaN: no density
    std::size_t withoutDensity = 0;   // usable points without a density
    std::size_t window = 0;           // voltages in a full derivative window (all, when fewer)
    std::size_t windowAtEnds = 0;     // voltages in the derivatives at the first and last voltage
};

// The derivative comes from windowedSlopes over `window` voltages, the points at one voltage
// counting as one (their mean 1/C^2), unphysical points left out. Its windows are truncated at
// the ends of the voltage range rather than shifted inward: the derivative at the first voltage
// takes that voltage and the (window - 1) / 2 above it, never fewer than 3 voltages (the first
// three with window 3); slopeWindow holds the rule. A usable point whose derivative is zero, or
// has not the sign of the fitted line's slope, has no density (nor does one whose density
// leaves the double range).
DopingProfile dopingProfile(const MeasuredCurve& curve, const Sample& sample, std::size_t window,
                            double fittedSlope);

// The two steps of it: the derivative at each voltage of the usable points (the costly part,
// independent of the fit), then the densities and depths.
std::vector<double> slopesByVoltage(const MeasuredCurve& curve, std::size_t window);
DopingProfile dopingProfile(const MeasuredCurve& curve, const Sample& sample, std::size_t window,
                            std::vector<double> slopes, double fittedSlope);

}  // namespace junction::analysis
