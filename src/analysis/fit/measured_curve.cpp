/*
 * Turns table rows into a curve sorted by voltage, with 1/C^2 worked out and the points without
 * one set apart. sortedCurve takes the whole table and sortedCurveOfGroup one group of it; both
 * pass through curveFromRows, which sorts, computes, carries over the unphysical rows and finally
 * calls index(). The accessors depend on what index() set up. They return the curve's full arrays
 * while no point is unphysical, so the common case needs no second copy.
 */
#include "analysis/fit/measured_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>

#include "analysis/large_arrays.h"
#include "analysis/reading/data_row.h"
#include "analysis/two_halves.h"

namespace junction::analysis {

namespace {

// From this many points the inverse squares are worked out in two halves at once.
constexpr std::size_t kPointsForTwoThreads = 200000;

// Index is the type sorted: 32 bits take half the memory of 64 where the row numbers fit. The
// result is widened to size_t either way. A NaN voltage would break the ordering the sort
// requires.
template <typename Index>
std::vector<std::size_t> stableOrder(const std::vector<double>& voltage) {
    std::vector<Index> order(voltage.size());
    std::iota(order.begin(), order.end(), Index{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](Index a, Index b) { return voltage[a] < voltage[b]; });
    return {order.begin(), order.end()};
}

// order[i] names the element that moves to place i: values 5, 3, 4 with order 1, 2, 0 become 3, 4,
// 5.
void permute(std::vector<double>& values, const std::vector<std::size_t>& order) {
    std::vector<double> sorted;
    resizeLarge(sorted, values.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        sorted[i] = values[order[i]];
    values.swap(sorted);
}

// The order that sorts the voltages, stable; empty when they are sorted already. Most files
// are in order, or in reverse order (a sweep down).
std::vector<std::size_t> voltageOrder(const std::vector<double>& v) {
    if (std::is_sorted(v.begin(), v.end()))
        return {};
    // The search looks for a neighbour that is not smaller than the one before it. Finding none
    // proves a strict descent, which can simply be reversed. With equal voltages a reversal would
    // swap their file order, so those go to the stable sort.
    const bool strictlyDescending =
        std::adjacent_find(v.begin(), v.end(), std::less_equal<>()) == v.end();
    if (strictlyDescending) {
        std::vector<std::size_t> order(v.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = v.size() - 1 - i;
        return order;
    }
    return v.size() <= UINT32_MAX ? stableOrder<std::uint32_t>(v) : stableOrder<std::size_t>(v);
}

// Sorts the points, whose rows in the table are rowOf (empty: 0, 1, ...), and fills 1/C^2.
// unphysical lists rows of the table, ascending.
MeasuredCurve curveFromRows(std::vector<double> voltage, std::vector<double> capacitance,
                            const std::vector<std::size_t>& rowOf,
                            const std::vector<UnphysicalRow>& unphysical) {
    MeasuredCurve curve;
    std::vector<std::size_t> order = voltageOrder(voltage);
    if (!order.empty()) {
        permute(voltage, order);
        permute(capacitance, order);
    }
    curve.voltage_V = std::move(voltage);
    curve.capacitance_F = std::move(capacitance);
    const std::size_t n = curve.size();

    resizeLarge(curve.inverseSquare_per_F2, n);
    // Each call writes only its own elements of an array that already has its final size, so the
    // two halves can run at the same time.
    const auto inverseSquares = [&curve](std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i) {
            const long double c = curve.capacitance_F[i];
            curve.inverseSquare_per_F2[i] = usableCapacitance(curve.capacitance_F[i])
                                                ? static_cast<double>(1.0L / (c * c))
                                                : std::numeric_limits<double>::quiet_NaN();
        }
    };
    inTwoHalves(n, kPointsForTwoThreads, inverseSquares);

    if (!unphysical.empty()) {
        // Where each table row went, to find the unphysical ones in the curve.
        const auto rowAt = [&](std::size_t i) {
            const std::size_t local = order.empty() ? i : order[i];
            return rowOf.empty() ? local : rowOf[local];
        };
        // Walking the curve upwards puts the unphysical points in curve order. The binary search
        // needs the table's list ascending by row; for a group, that list may also hold rows of
        // other groups, which are never looked up.
        for (std::size_t i = 0; i < n; ++i) {
            if (!std::isnan(curve.inverseSquare_per_F2[i]))
                continue;
            const std::size_t row = rowAt(i);
            const auto found =
                std::lower_bound(unphysical.begin(), unphysical.end(), row,
                                 [](const UnphysicalRow& u, std::size_t r) { return u.row < r; });
            if (found != unphysical.end() && found->row == row)
                curve.unphysical.push_back({i, found->line, found->problem});
        }
    }
    // Until here order holds positions within the rows passed in, as rowAt needs. Now they become
    // table rows: rowOf 4, 7, 9 with order 2, 0, 1 gives 9, 4, 7.
    if (!rowOf.empty()) {
        if (order.empty()) {
            order = rowOf;
        } else {
            for (std::size_t& index : order)
                index = rowOf[index];
        }
    }
    curve.order = std::move(order);
    // Must come after the unphysical points are in place, because index() and the accessors choose
    // by whether that list is empty.
    curve.index();
    return curve;
}

}  // namespace

// The span looks into the curve's own vectors, so it must not be used after the curve is changed,
// indexed again or destroyed.
std::span<const double> MeasuredCurve::usableVoltage() const noexcept {
    return unphysical.empty() ? std::span<const double>(voltage_V) : usableVoltage_;
}

std::span<const double> MeasuredCurve::usableInverseSquare() const noexcept {
    return unphysical.empty() ? std::span<const double>(inverseSquare_per_F2)
                              : usableInverseSquare_;
}

std::span<const double> MeasuredCurve::usableCapacitance() const noexcept {
    return unphysical.empty() ? std::span<const double>(capacitance_F) : usableCapacitance_;
}

// Goes from the curve position back to the table row and from there to the line. It needs
// rowLines, which the two builders below set after curveFromRows returns.
std::size_t MeasuredCurve::lineOf(std::size_t i) const {
    return lineOfRow(rowLines, order.empty() ? i : order[i]);
}

std::size_t MeasuredCurve::voltageOf(std::size_t usable) const noexcept {
    if (voltageStarts_.empty())
        return usable;
    // The first start beyond the point belongs to the next voltage, hence the minus one. Voltages
    // 1, 1, 2 have starts 0, 2, 3: point 1 gives 0 and point 2 gives 1.
    const auto after = std::upper_bound(voltageStarts_.begin(), voltageStarts_.end(), usable);
    return static_cast<std::size_t>(after - voltageStarts_.begin()) - 1;
}

void MeasuredCurve::index() {
    usableVoltage_.clear();
    usableInverseSquare_.clear();
    usableCapacitance_.clear();
    usableIndex_.clear();
    voltageStarts_.clear();
    if (!unphysical.empty()) {
        for (std::size_t i = 0; i < size(); ++i) {
            if (std::isnan(inverseSquare_per_F2[i]))
                continue;
            usableVoltage_.push_back(voltage_V[i]);
            usableInverseSquare_.push_back(inverseSquare_per_F2[i]);
            usableCapacitance_.push_back(capacitance_F[i]);
            usableIndex_.push_back(i);
        }
    }
    const std::span<const double> v = usableVoltage();
    // With no repeated voltage the starts stay empty, which the lookups read as one point per
    // voltage.
    if (std::adjacent_find(v.begin(), v.end()) == v.end())
        return;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i == 0 || v[i] != v[i - 1])
            voltageStarts_.push_back(i);
    }
    // The closing entry gives the last voltage an end, so that voltageStart(k + 1) holds for it
    // too.
    voltageStarts_.push_back(v.size());
}

MeasuredCurve sortedCurve(MeasuredTable& table) {
    std::vector<double> voltage = std::move(table.voltage_V);
    std::vector<double> capacitance = std::move(table.capacitance_F);
    // A moved-from vector has no specified content; clearing makes the table's columns surely
    // empty.
    table.voltage_V.clear();
    table.capacitance_F.clear();
    MeasuredCurve curve =
        curveFromRows(std::move(voltage), std::move(capacitance), {}, table.unphysical);
    curve.rowLines = table.rowLines;
    return curve;
}

// Copies the group's rows and leaves the table unchanged, so it can be called for one group after
// another. It cannot follow sortedCurve on the same table, which empties the columns. A group
// number that does not occur gives an empty curve.
MeasuredCurve sortedCurveOfGroup(const MeasuredTable& table, std::uint32_t group) {
    std::vector<double> voltage;
    std::vector<double> capacitance;
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < table.group.size(); ++i) {
        if (table.group[i] != group)
            continue;
        voltage.push_back(table.voltage_V[i]);
        capacitance.push_back(table.capacitance_F[i]);
        rows.push_back(i);
    }
    MeasuredCurve curve =
        curveFromRows(std::move(voltage), std::move(capacitance), rows, table.unphysical);
    curve.rowLines = table.rowLines;
    return curve;
}

}  // namespace junction::analysis
