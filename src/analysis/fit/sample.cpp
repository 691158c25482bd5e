/*
 * Derives doping density, depletion depth and thermal voltage from fit results and the sample's
 * constants, in long double until the final rounding.
 */
#include "analysis/fit/sample.h"

#include <cmath>

#include "analysis/fit/physical_constants.h"

namespace junction::analysis {

// Each product formed in the order of the formula, so that the scales hold its first factors.
SampleScales::SampleScales(const Sample& sample)
    : densityScale_(kElementaryCharge_C * kVacuumPermittivity_F_per_m *
                    sample.relativePermittivity * static_cast<long double>(sample.area_m2) *
                    static_cast<long double>(sample.area_m2)),
      depthScale_(kVacuumPermittivity_F_per_m * sample.relativePermittivity *
                  static_cast<long double>(sample.area_m2)) {}

// Goes through a temporary SampleScales, so single values and profiles share one piece of
// arithmetic.
double densityFromSlope_cm3(double slope_per_F2_V, const Sample& sample) {
    return SampleScales(sample).densityFromSlope_cm3(slope_per_F2_V);
}

double depletionDepth_um(double capacitance_F, const Sample& sample) {
    return SampleScales(sample).depletionDepth_um(capacitance_F);
}

// Takes kelvin: 300 K gives about 0.02585 V.
double thermalVoltage_V(double temperature_K) {
    return static_cast<double>(kBoltzmann_J_per_K * temperature_K / kElementaryCharge_C);
}

}  // namespace junction::analysis
