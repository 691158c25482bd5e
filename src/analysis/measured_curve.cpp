/*
 * Turns a table in file order into a curve in ascending voltage, each capacitance staying with its
 * voltage. Rows already in order are left alone, strictly descending ones are reversed in place,
 * and the rest are sorted through indices. 1/C^2 comes last, since it must follow the final order.
 */
#include "analysis/measured_curve.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>

namespace junction::analysis {

namespace {

// Sorts row indices and applies that one order to both vectors, which keeps the pairs together.
// Index must be able to hold every row number.
template <typename Index>
void sortByVoltage(std::vector<double>& voltage, std::vector<double>& capacitance) {
    std::vector<Index> order(voltage.size());
    std::iota(order.begin(), order.end(), Index{0});
    // Stable, so that equal voltages stay in file order: 2, 1, 1 gives the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](Index a, Index b) { return voltage[a] < voltage[b]; });
    std::vector<double> sorted(voltage.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        sorted[i] = voltage[order[i]];
    voltage.swap(sorted);
    // After the swap sorted holds the old voltages; every slot is overwritten here.
    for (std::size_t i = 0; i < order.size(); ++i)
        sorted[i] = capacitance[order[i]];
    capacitance.swap(sorted);
}

}  // namespace

MeasuredCurve sortedCurve(MeasuredTable& table) {
    MeasuredCurve curve;
    curve.voltage_V = std::move(table.voltage_V);
    curve.capacitance_F = std::move(table.capacitance_F);
    // A moved-from vector has unspecified contents, so only clearing makes the table surely empty.
    table.voltage_V.clear();
    table.capacitance_F.clear();
    // Most files are already in order, or in reverse order (a sweep down); reversing keeps
    // points at one voltage in file order only when there are none.
    std::vector<double>& v = curve.voltage_V;
    const bool ascending = std::is_sorted(v.begin(), v.end());
    // Looks for a neighbour pair that does not fall: 3, 2, 1 has none and is reversed, 3, 2, 2 has
    // one and is sorted.
    const bool strictlyDescending =
        !ascending && std::adjacent_find(v.begin(), v.end(), std::less_equal<>()) == v.end();
    if (strictlyDescending) {
        std::reverse(v.begin(), v.end());
        std::reverse(curve.capacitance_F.begin(), curve.capacitance_F.end());
    } else if (!ascending && curve.size() <= UINT32_MAX) {
        sortByVoltage<std::uint32_t>(v, curve.capacitance_F);
    } else if (!ascending) {
        sortByVoltage<std::size_t>(v, curve.capacitance_F);
    }
    curve.inverseSquare_per_F2.reserve(curve.size());
    for (const double capacitance : curve.capacitance_F) {
        const long double c = capacitance;
        curve.inverseSquare_per_F2.push_back(static_cast<double>(1.0L / (c * c)));
    }
    return curve;
}

}  // namespace junction::analysis
