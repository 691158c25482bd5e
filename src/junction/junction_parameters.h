#pragma once

#include <array>
#include <string>
#include <string_view>

namespace junction {

// The texts of Edit1 ... Edit6, exactly as typed.
using FieldTexts = std::array<std::string, 6>;

enum Field { kDonorDensity, kPermittivity, kDiffusionPotential, kContactArea, kStart, kEnd };

// The six junction parameters as read from the fields. The end voltage is still the unrounded
// parsed value: its narrowing to double, and so its overflow, comes only after the sweep has
// cleared its chart.
struct JunctionParameters {
    double donorDensity;
    double permittivity;
    double diffusionPotential;
    double contactArea;
    double startVoltage;
    long double endVoltageParsed;
};

// Reads Edit1 ... Edit6 in order; the first failure (EConvertError, or EOverflow for one of the
// first five values beyond the double range) ends the read and no later field is converted.
JunctionParameters readJunctionParameters(const FieldTexts& texts, std::string_view separator);

// K = E * 8.854e-12 * 1.602e-19 * Nd * 1e6, every step extended, only the last rounded.
double chargeProduct(double permittivity, double donorDensity);

// S = 1e-9 (extended) * A, rounded to double.
double areaFactor(double contactArea);

}  // namespace junction
