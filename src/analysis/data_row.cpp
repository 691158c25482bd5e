/*
 * Turns the two text fields of a table row into a point in volts and farads, or into a message
 * that says why the row cannot be used. Both fields are parsed before either is checked for range,
 * and the first failure ends the reading, so a row carries at most one problem. The division and
 * 1/C^2 therefore see only a positive, finite capacitance.
 */
#include "analysis/data_row.h"

#include <cmath>
#include <limits>

#include "analysis/number_field.h"
#include "results/round_trip_text.h"

namespace junction::analysis {

namespace {

// A longer field is cut to its first 40 bytes to keep the message short.
std::string quoted(std::string_view field) {
    constexpr std::size_t kShown = 40;
    if (field.size() > kShown)
        return "\"" + std::string(field.substr(0, kShown)) + "...\"";
    return "\"" + std::string(field) + "\"";
}

std::optional<std::string> nonFiniteProblem(double value, const std::string& label) {
    if (std::isnan(value))
        return label + " is NaN";
    if (std::isinf(value))
        return label + " is infinite";
    return std::nullopt;
}

}  // namespace

RowReading readDataRow(std::string_view voltageField, std::string_view capacitanceField,
                       bool decimalComma, double unitsPerFarad, const ColumnLabels& labels) {
    RowReading row;
    const std::optional<double> voltage = parseNumberField(voltageField, decimalComma);
    if (!voltage) {
        row.problem = labels.voltage + " is not a number: " + quoted(voltageField);
        return row;
    }
    const std::optional<double> capacitance = parseNumberField(capacitanceField, decimalComma);
    if (!capacitance) {
        row.problem = labels.capacitance + " is not a number: " + quoted(capacitanceField);
        return row;
    }
    // The assignment is itself the test: an empty optional converts to false and leaves the row
    // without a problem.
    if ((row.problem = nonFiniteProblem(*voltage, labels.voltage)))
        return row;
    if ((row.problem = nonFiniteProblem(*capacitance, labels.capacitance)))
        return row;
    if (*capacitance == 0) {
        row.problem = labels.capacitance + " is zero";
        return row;
    }
    if (*capacitance < 0) {
        row.problem = labels.capacitance + " is negative: " + quoted(capacitanceField);
        return row;
    }
    // With unitsPerFarad at 1e12 a field of 100 becomes 1e-10 F, whose 1/C^2 is 1e20.
    const double capacitance_F = *capacitance / unitsPerFarad;
    // 1/C^2 and the depth eps*A/C must stay finite; below about 1e-154 F they would not.
    const long double inverseSquare =
        1.0L / (static_cast<long double>(capacitance_F) * static_cast<long double>(capacitance_F));
    // The division by unitsPerFarad can underflow to zero although the field was positive, so zero
    // is tested again.
    if (capacitance_F == 0 || inverseSquare > std::numeric_limits<double>::max()) {
        row.problem = labels.capacitance + " is too small: " + roundTripText(capacitance_F) +
                      " F leaves 1/C^2 beyond the double range";
        return row;
    }
    row.point = {*voltage, capacitance_F};
    return row;
}

}  // namespace junction::analysis
