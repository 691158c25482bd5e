#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace junction::analysis {

// What is wrong with a field that should hold a number: `column 2 (capacitance) is not a
// number: "abc"` (long fields shortened).
std::string notANumberProblem(const std::string& label, std::string_view field);

// What is wrong with a voltage that was read as a number: NaN or infinite.
std::optional<std::string> voltageProblem(double voltage, const std::string& label);

// Why a capacitance (in farads; field as written) has no 1/C^2: zero, negative, infinite, NaN,
// or so small that 1/C^2 leaves the double range. Nothing for a usable capacitance.
std::optional<std::string> capacitanceProblem(double capacitance_F, double asWritten,
                                              std::string_view field, const std::string& label);

// Whether a capacitance in farads has a 1/C^2 (see capacitanceProblem).
bool usableCapacitance(double capacitance_F);

}  // namespace junction::analysis
