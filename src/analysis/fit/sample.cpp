#include "analysis/fit/sample.h"

#include <cmath>

#include "analysis/fit/physical_constants.h"

namespace junction::analysis {

double densityFromSlope_cm3(double slope_per_F2_V, const Sample& sample) {
    const long double area = sample.area_m2;
    const long double perCubicMetre =
        2.0L / (kElementaryCharge_C * kVacuumPermittivity_F_per_m * sample.relativePermittivity *
                area * area * std::fabs(static_cast<long double>(slope_per_F2_V)));
    return static_cast<double>(perCubicMetre / kPerCubicMetrePerPerCubicCentimetre);
}

double depletionDepth_um(double capacitance_F, const Sample& sample) {
    const long double metres = kVacuumPermittivity_F_per_m * sample.relativePermittivity *
                               static_cast<long double>(sample.area_m2) / capacitance_F;
    return static_cast<double>(metres * kMicrometresPerMetre);
}

double thermalVoltage_V(double temperature_K) {
    return static_cast<double>(kBoltzmann_J_per_K * temperature_K / kElementaryCharge_C);
}

}  // namespace junction::analysis
