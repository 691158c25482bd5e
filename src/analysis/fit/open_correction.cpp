/*
 * Turns the text of an open capacitance into farads, and takes an open off measured capacitances,
 * either as one constant or as a second measurement looked up by voltage. Both forms of
 * subtractOpen pair voltages and capacitances by index and stop at the shorter list. Failures come
 * back as one line of text, in the problem argument or in the result's problem field.
 */
#include "analysis/fit/open_correction.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "analysis/reading/number_field.h"
#include "analysis/reading/units.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {

std::optional<double> parseOpenCapacitance_F(std::string_view text, std::string& problem) {
    const std::string form = "--open takes a capacitance with its unit (" +
                             std::string(kCapacitanceUnitNames) + "), as in 0.35pF";
    // The unit is what follows the last digit: "3.5e-13F" keeps its exponent.
    std::size_t split = text.size();
    // Walks back from the end to the last digit, point or space. "350 fF" splits into "350 " and
    // "fF", which is why spaces are then trimmed off the number.
    while (split > 0 &&
           std::string_view("0123456789. ").find(text[split - 1]) == std::string_view::npos)
        --split;
    std::string_view number = text.substr(0, split);
    std::string_view unit = text.substr(split);
    while (!number.empty() && number.back() == ' ')
        number.remove_suffix(1);
    while (!unit.empty() && unit.front() == ' ')
        unit.remove_prefix(1);
    // A text that ends in a digit, such as "0.35", leaves the split at its end and so has no unit;
    // no default unit is assumed.
    if (unit.empty()) {
        problem = form + "; \"" + std::string(text) + "\" has none";
        return std::nullopt;
    }
    const std::optional<double> perFarad = unitsPerFarad(unit);
    if (!perFarad) {
        problem = form + "; \"" + std::string(unit) + "\" is no capacitance unit";
        return std::nullopt;
    }
    const std::optional<double> value = parseNumberField(number, false);
    // A NaN would slip through the comparison with 0, so finiteness is tested as well. Zero is
    // accepted and corrects nothing.
    if (!value || !std::isfinite(*value) || *value < 0) {
        problem = form + "; \"" + std::string(text) + "\" is no capacitance of 0 or more";
        return std::nullopt;
    }
    // The factor counts units in a farad, hence the division: 0.35 with 1e12 pF to the farad gives
    // 3.5e-13 F.
    return *value / *perFarad;
}

OpenCorrected subtractOpen(std::span<const double> voltage_V, std::span<const double> capacitance_F,
                           double open_F) {
    OpenCorrected corrected;
    corrected.capacitance_F.reserve(capacitance_F.size());
    // There is no floor at zero: a point smaller than the open comes out negative.
    for (std::size_t i = 0; i < capacitance_F.size() && i < voltage_V.size(); ++i)
        corrected.capacitance_F.push_back(capacitance_F[i] - open_F);
    return corrected;
}

OpenCorrected subtractOpen(std::span<const double> voltage_V, std::span<const double> capacitance_F,
                           std::span<const double> openVoltage_V,
                           std::span<const double> openCapacitance_F) {
    OpenCorrected corrected;
    // Indices are sorted rather than the data, so each open voltage keeps its capacitance and the
    // caller's spans stay as they were.
    std::vector<std::size_t> order(std::min(openVoltage_V.size(), openCapacitance_F.size()));
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return openVoltage_V[a] < openVoltage_V[b];
    });
    // Sorting has put equal voltages side by side, so comparing neighbours finds every conflict. A
    // voltage repeated with the same capacitance passes.
    for (std::size_t k = 1; k < order.size(); ++k) {
        const std::size_t a = order[k - 1], b = order[k];
        if (openVoltage_V[a] == openVoltage_V[b] && openCapacitance_F[a] != openCapacitance_F[b]) {
            corrected.problem = "the open measurement holds two capacitances at " +
                                roundTripText(openVoltage_V[a]) + " V, " +
                                roundTripText(openCapacitance_F[a]) + " F and " +
                                roundTripText(openCapacitance_F[b]) + " F: which one is open?";
            return corrected;
        }
    }
    corrected.capacitance_F.reserve(capacitance_F.size());
    for (std::size_t i = 0; i < capacitance_F.size() && i < voltage_V.size(); ++i) {
        const double v = voltage_V[i];
        // Binary search for the first open voltage not below v. With open points at -2, -1 and 0
        // V, a v of -1.5 lands on -1, which the exact comparison below then refuses.
        const auto at =
            std::lower_bound(order.begin(), order.end(), v,
                             [&](std::size_t k, double x) { return openVoltage_V[k] < x; });
        if (at == order.end() || openVoltage_V[*at] != v) {
            // Drops the points corrected so far, so that a result with a problem carries no
            // partial curve.
            corrected.capacitance_F.clear();
            corrected.problem = "the open measurement has no point at " + roundTripText(v) +
                                " V; it must hold every voltage of the sensor's (none is "
                                "interpolated)";
            return corrected;
        }
        corrected.capacitance_F.push_back(capacitance_F[i] - openCapacitance_F[*at]);
    }
    return corrected;
}

}  // namespace junction::analysis
