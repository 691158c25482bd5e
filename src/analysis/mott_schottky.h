#pragma once

#include "analysis/fit_range.h"
#include "analysis/line_fit.h"
#include "analysis/measured_curve.h"
#include "analysis/sample.h"

namespace junction::analysis {

// The Mott-Schottky line 1/C^2 = a + b V over a fit range, and what it says about the junction.
struct MottSchottkyFit {
    FitRange range;
    double voltageMin_V = 0;
    double voltageMax_V = 0;
    LineFit line;  // slope in F^-2 V^-1, intercept in F^-2, xIntercept: V_i in volts
    double donorDensity_cm3 = 0;
    double donorDensitySigma_cm3 = 0;
    double temperature_K = 0;
    double thermalVoltage_V = 0;  // kT/q
    // 1/C^2 falls with V (reverse bias at negative V): V_bi = V_i + kT/q; else V_i - kT/q.
    bool inverseSquareFalls = true;
    double builtInPotential_V = 0;
};

// Fits the range's points (at least three, two voltages, a line that is not flat).
MottSchottkyFit fitMottSchottky(const MeasuredCurve& curve, const FitRange& range,
                                const Sample& sample, double temperature_K);

// 1/C^2 on the fitted line at voltage V, in F^-2.
double fittedInverseSquare_per_F2(const MottSchottkyFit& fit, double voltage_V);

}  // namespace junction::analysis
