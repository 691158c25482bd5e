/*
 * Turns the six field texts into numbers and forms the two constant factors of a sweep.
 */
#include "junction/junction_parameters.h"

#include "junction/numeric_model.h"
#include "platform/numbers/number_parsing.h"

namespace junction {

namespace {

constexpr double kVacuumPermittivity = 8.854e-12;
constexpr double kElementaryCharge = 1.602e-19;
constexpr double kDensityFactor = 1e6;
// Unlike the constants above this is an extended literal; 1e-9 as a double is a slightly different
// value.
constexpr long double kAreaMultiplier = 1e-9L;

}  // namespace

JunctionParameters readJunctionParameters(const FieldTexts& texts, std::string_view separator) {
    auto readDouble = [&](Field field) { return narrow(parseNumber(texts[field], separator)); };
    JunctionParameters p{};
    p.donorDensity = readDouble(kDonorDensity);
    p.permittivity = readDouble(kPermittivity);
    p.diffusionPotential = readDouble(kDiffusionPotential);
    p.contactArea = readDouble(kContactArea);
    p.startVoltage = readDouble(kStart);
    p.endVoltageParsed = parseNumber(texts[kEnd], separator);
    return p;
}

double chargeProduct(double permittivity, double donorDensity) {
    // Widening the first operand makes the products extended rather than double. With permittivity
    // 11.9 and density 1e15, t2 is about 1.688e-29, t3 is 1e21 and the result about 1.688e-8.
    const long double t1 = static_cast<long double>(permittivity) * kVacuumPermittivity;
    const long double t2 = t1 * kElementaryCharge;
    const long double t3 = static_cast<long double>(donorDensity) * kDensityFactor;
    return narrow(t2 * t3);
}

double areaFactor(double contactArea) {
    return narrow(kAreaMultiplier * contactArea);
}

}  // namespace junction
