#pragma once

#include <cmath>

#include "analysis/fit/physical_constants.h"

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

// Both for the many points of a profile: the sample's part of each is worked out once, and
// each value is then the same to the bit as from the functions above.
class SampleScales {
public:
    explicit SampleScales(const Sample& sample);

    double densityFromSlope_cm3(double slope_per_F2_V) const {
        const long double perCubicMetre =
            2.0L / (densityScale_ * std::fabs(static_cast<long double>(slope_per_F2_V)));
        return static_cast<double>(perCubicMetre / kPerCubicMetrePerPerCubicCentimetre);
    }
    double depletionDepth_um(double capacitance_F) const {
        const long double metres = depthScale_ / capacitance_F;
        return static_cast<double>(metres * kMicrometresPerMetre);
    }

private:
    long double densityScale_;  // q * eps0 * er * A^2
    long double depthScale_;    // eps0 * er * A
};

// kT/q in volts.
double thermalVoltage_V(double temperature_K);

}  // namespace junction::analysis
