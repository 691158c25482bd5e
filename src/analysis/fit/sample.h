#pragma once

namespace junction::analysis {

// What the measured diode adds to the table: its semiconductor and its contact.
struct Sample {
    double relativePermittivity = 0;
    double area_m2 = 0;
};

// The doping density (cm^-3) for a slope d(1/C^2)/dV (F^-2 V^-1) of either sign:
// 2 / (q * eps0 * er * A^2 * |slope|).
double densityFromSlope_cm3(double slope_per_F2_V, const Sample& sample);

// The depletion depth eps0 * er * A / C, in micrometres.
double depletionDepth_um(double capacitance_F, const Sample& sample);

// kT/q in volts.
double thermalVoltage_V(double temperature_K);

}  // namespace junction::analysis
