#pragma once

#include <cstdint>
#include <vector>

#include "analysis/fit/sample.h"
#include "analysis/reading/measured_table.h"

namespace junction::analysis::testing {

// An abrupt one-sided junction in the depletion approximation, made from the formulas with the
// exact constants: donor density `shallow_cm3` down to `stepDepth_um`, `deep_cm3` below (the
// same density twice: uniform doping).
struct SyntheticJunction {
    Sample sample{11.9, 0.785e-6};
    double builtInPotential_V = 0.8;
    double temperature_K = 300;
    double shallow_cm3 = 1e16;
    double deep_cm3 = 1e16;
    double stepDepth_um = 1e9;
};

// Capacitance (F) at reverse bias: 1/C^2 falls with V.
double syntheticCapacitance_F(const SyntheticJunction& junction, double voltage_V);

// Depletion depth (um) at the voltage.
double syntheticDepth_um(const SyntheticJunction& junction, double voltage_V);

// Noise on the measured points, drawn from a normal distribution seeded with seed.
struct Noise {
    // Each capacitance times (1 + relative * draw), as a meter's relative accuracy gives.
    double relative = 0;
    // 1/C^2 plus inverseSquare * draw times 1/C^2 at the first voltage: the same spread at
    // every point, as the least-squares line assumes.
    double inverseSquare = 0;
    std::uint32_t seed = 1;
};

// The table at `count` evenly spaced voltages from first to last.
MeasuredTable syntheticTable(const SyntheticJunction& junction, double first_V, double last_V,
                             std::size_t count, const Noise& noise = {});

}  // namespace junction::analysis::testing

namespace junction::analysis::testing {

// A silicon sensor of the given thickness: the junction's shallow density is an LGAD's gain
// layer down to stepDepth_um (the same density twice: a p-i-n diode), the deep one the bulk;
// once the depletion reaches the back, C stays.
struct SyntheticSensor {
    SyntheticJunction junction;
    double thickness_um = 300;
};

// C (F) at a reverse bias written as positive volts.
double syntheticSensorCapacitance_F(const SyntheticSensor& sensor, double reverseBias_V);

// The reverse bias (positive volts) at which the depletion reaches depth_um, by the formula:
// the thickness gives full depletion, the gain layer's depth its depletion voltage.
double syntheticBiasAtDepth_V(const SyntheticJunction& junction, double depth_um);

// The points at `count` evenly spaced reverse biases from 0 to most_V (positive volts), each
// written with `sign` (+1 or -1), each C times (1 + relativeNoise * draw).
struct SensorPoints {
    std::vector<double> voltage_V;
    std::vector<double> capacitance_F;
};
SensorPoints syntheticSensorPoints(const SyntheticSensor& sensor, double most_V, std::size_t count,
                                   double sign, double relativeNoise = 0, std::uint32_t seed = 1);

}  // namespace junction::analysis::testing
