/*
 * Computes capacitance-voltage points of a doped junction from closed formulas, as known input for
 * the analysis. syntheticDepth_um turns a voltage into a depletion depth, and C is permittivity
 * times area over that depth, which a sensor limits to its thickness; syntheticBiasAtDepth_V goes
 * the other way. Junction voltages are negative in reverse, whereas the sensor functions take the
 * reverse bias as positive volts and change the sign themselves. With a count of 1 the voltage
 * spacing is 0 / 0, so the point makers need at least 2 points.
 */
#include "analysis/synthetic_cv.h"

#include <cmath>
#include <random>

#include "analysis/fit/physical_constants.h"

namespace junction::analysis::testing {

namespace {

long double permittivity_F_per_m(const SyntheticJunction& junction) {
    return kVacuumPermittivity_F_per_m * junction.sample.relativePermittivity;
}

}  // namespace

double syntheticDepth_um(const SyntheticJunction& junction, double voltage_V) {
    const long double eps = permittivity_F_per_m(junction);
    const long double q = kElementaryCharge_C;
    const long double thermal = kBoltzmann_J_per_K * junction.temperature_K / q;
    // The band bending the depletion layer carries.
    const long double bending = junction.builtInPotential_V - thermal - voltage_V;
    const long double shallow = junction.shallow_cm3 * 1e6L;
    const long double deep = junction.deep_cm3 * 1e6L;
    const long double step = junction.stepDepth_um * 1e-6L;
    const long double bendingAtStep = q * shallow * step * step / (2 * eps);
    long double depth = 0;
    // The default step depth of 1e9 um is out of reach, so the default uniform doping stays in
    // this branch. At equality both branches give the step depth.
    if (bending <= bendingAtStep) {
        depth = std::sqrt(2 * eps * bending / (q * shallow));
    } else {
        // The bending is (q/eps) times the integral of x N(x) over the layer:
        // (q deep / 2eps) u^2 + (q deep step / eps) u = bending - bendingAtStep, u = W - step.
        const long double a = q * deep / (2 * eps);
        const long double b = q * deep * step / eps;
        const long double c = bending - bendingAtStep;
        // The positive root, written with a sum in the divisor. The usual form subtracts two
        // nearly equal numbers when the layer is just past the step, and loses digits.
        depth = step + 2 * c / (b + std::sqrt(b * b + 4 * a * c));
    }
    return static_cast<double>(depth * 1e6L);
}

double syntheticCapacitance_F(const SyntheticJunction& junction, double voltage_V) {
    const long double depth = syntheticDepth_um(junction, voltage_V) * 1e-6L;
    return static_cast<double>(permittivity_F_per_m(junction) * junction.sample.area_m2 / depth);
}

MeasuredTable syntheticTable(const SyntheticJunction& junction, double first_V, double last_V,
                             std::size_t count, const Noise& noise) {
    // One generator serves both kinds of noise, the relative draw coming first at each point, so
    // switching one kind on changes the draws the other gets.
    std::mt19937 generator(noise.seed);
    std::normal_distribution<double> normal;
    const double firstCapacitance = syntheticCapacitance_F(junction, first_V);
    // Fixed from the noise-free first point. From -5 V to 0 V the default junction's 1/C^2 falls
    // as 5.774 to 0.774, so an inverseSquare of 0.01 is 1 % of the first value but 7.5 % of the
    // last. A spread that can push the sum below zero leaves no real root.
    const double inverseSquareSpread = noise.inverseSquare / (firstCapacitance * firstCapacitance);
    MeasuredTable table;
    for (std::size_t i = 0; i < count; ++i) {
        const double voltage =
            first_V + (last_V - first_V) * static_cast<double>(i) / static_cast<double>(count - 1);
        double capacitance = syntheticCapacitance_F(junction, voltage);
        if (noise.relative > 0)
            capacitance *= 1 + noise.relative * normal(generator);
        if (noise.inverseSquare > 0) {
            const double inverseSquare =
                1 / (capacitance * capacitance) + inverseSquareSpread * normal(generator);
            capacitance = 1 / std::sqrt(inverseSquare);
        }
        table.voltage_V.push_back(voltage);
        table.capacitance_F.push_back(capacitance);
    }
    table.lineCount = count;
    return table;
}

}  // namespace junction::analysis::testing

namespace junction::analysis::testing {

double syntheticSensorCapacitance_F(const SyntheticSensor& sensor, double reverseBias_V) {
    const double free_um = syntheticDepth_um(sensor.junction, -reverseBias_V);
    // Past full depletion the depth stays at the thickness and C with it: 8.78 pF for 300 um and
    // 25 mm^2.
    const double depth_um = free_um < sensor.thickness_um ? free_um : sensor.thickness_um;
    return static_cast<double>(kVacuumPermittivity_F_per_m *
                               sensor.junction.sample.relativePermittivity *
                               sensor.junction.sample.area_m2 / (depth_um * 1e-6L));
}

double syntheticBiasAtDepth_V(const SyntheticJunction& junction, double depth_um) {
    const long double eps = permittivity_F_per_m(junction);
    const long double q = kElementaryCharge_C;
    const long double thermal = kBoltzmann_J_per_K * junction.temperature_K / q;
    const long double depth = depth_um * 1e-6L;
    const long double step = junction.stepDepth_um * 1e-6L;
    const long double shallow = junction.shallow_cm3 * 1e6L;
    const long double deep = junction.deep_cm3 * 1e6L;
    long double bending = 0;
    if (depth <= step) {
        bending = q * shallow * depth * depth / (2 * eps);
    } else {
        const long double u = depth - step;
        bending = q * shallow * step * step / (2 * eps) + q * deep * u * u / (2 * eps) +
                  q * deep * step * u / eps;
    }
    // For 1e12 cm^-3, 300 um gives 68.42 - 0.77 = 67.65 V. A depth that the layer already has
    // without bias gives a negative result.
    return static_cast<double>(bending - (junction.builtInPotential_V - thermal));
}

SensorPoints syntheticSensorPoints(const SyntheticSensor& sensor, double most_V, std::size_t count,
                                   double sign, double relativeNoise, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::normal_distribution<double> normal;
    SensorPoints points;
    for (std::size_t i = 0; i < count; ++i) {
        const double bias = most_V * static_cast<double>(i) / static_cast<double>(count - 1);
        double capacitance = syntheticSensorCapacitance_F(sensor, bias);
        if (relativeNoise > 0)
            capacitance *= 1 + relativeNoise * normal(generator);
        // The sign changes only how the voltage is written; C was computed from the positive bias.
        points.voltage_V.push_back(sign * bias);
        points.capacitance_F.push_back(capacitance);
    }
    return points;
}

}  // namespace junction::analysis::testing
