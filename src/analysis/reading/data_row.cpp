/*
 * Decides whether a voltage or capacitance read from a row can be used, and words the problem when
 * it can't. Voltages need only be finite, while a capacitance must also be positive and have a
 * 1/C^2 that a double can hold. capacitanceProblem gives the reason as text and usableCapacitance
 * only the verdict, both through the same range test.
 */
#include "analysis/reading/data_row.h"

#include <cmath>
#include <limits>

#include "analysis/report/printable_text.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {

namespace {

std::string quoted(std::string_view field) {
    constexpr std::size_t kShown = 40;
    return "\"" + printableText(field, kShown) + "\"";
}

std::optional<std::string> nonFiniteProblem(double value, const std::string& label) {
    if (std::isnan(value))
        return label + " is NaN";
    if (std::isinf(value))
        return label + " is infinite";
    return std::nullopt;
}

// 1/C^2 must be a normal double: below about 1e-154 F it overflows, above about 1e154 F it
// vanishes.
bool inverseSquareFits(double capacitance_F) {
    // Well inside the range no division is needed.
    if (capacitance_F > 1e-150 && capacitance_F < 1e150)
        return true;
    // At 1e-160 F, 1/C^2 would be 1e320, beyond the largest double of about 1.8e308.
    const long double c = capacitance_F;
    const long double inverseSquare = 1.0L / (c * c);
    return capacitance_F != 0 && inverseSquare <= std::numeric_limits<double>::max() &&
           inverseSquare >= std::numeric_limits<double>::min();
}

}  // namespace

std::string notANumberProblem(const std::string& label, std::string_view field) {
    return label + " is not a number: " + quoted(field);
}

std::optional<std::string> voltageProblem(double voltage, const std::string& label) {
    return nonFiniteProblem(voltage, label);
}

std::optional<std::string> capacitanceProblem(double capacitance_F, double asWritten,
                                              std::string_view field, const std::string& label) {
    // Ordinary values leave here before any message is built; NaN fails these comparisons and goes
    // on to the checks below.
    if (asWritten > 0 && capacitance_F > 1e-150 && capacitance_F < 1e150)
        return std::nullopt;
    if (auto problem = nonFiniteProblem(asWritten, label))
        return problem;
    if (asWritten == 0)
        return label + " is zero";
    if (asWritten < 0)
        return label + " is negative: " + quoted(field);
    // A positive number as written can still become 0 in farads by underflow; it is then reported
    // as too small.
    if (!inverseSquareFits(capacitance_F)) {
        return label + (capacitance_F < 1 ? " is too small: " : " is too large: ") +
               roundTripText(capacitance_F) + " F leaves 1/C^2 beyond the double range";
    }
    return std::nullopt;
}

bool usableCapacitance(double capacitance_F) {
    // The sign needs its own check, because squaring loses it: -1e-12 would pass the range test.
    return std::isfinite(capacitance_F) && capacitance_F > 0 && inverseSquareFits(capacitance_F);
}

}  // namespace junction::analysis
