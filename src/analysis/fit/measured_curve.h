#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "analysis/reading/measured_table.h"

namespace junction::analysis {

// A point of the curve without a 1/C^2, with where it came from.
struct UnphysicalPoint {
    std::size_t index = 0;  // in the curve
    std::size_t line = 0;   // in the file (for points from memory: the 1-based point number)
    std::string problem;
};

// The measured points in ascending order of voltage (points at one voltage, as an up and a
// down sweep give, all kept in file order), with 1/C^2 of each: what the fit, the profile and
// a Mott-Schottky plot read. A point whose capacitance is unphysical stays, with a NaN 1/C^2;
// fits and slopes read only the usable points.
struct MeasuredCurve {
    std::vector<double> voltage_V;
    std::vector<double> capacitance_F;
    std::vector<double> inverseSquare_per_F2;  // NaN where unphysical
    // The row of the table (file order) each point came from; empty when that order was
    // already the voltage order.
    std::vector<std::size_t> order;
    std::vector<UnphysicalPoint> unphysical;  // in curve order
    // Where the table's rows lie in the file (empty for points from memory).
    std::vector<RowLineJump> rowLines;

    // The file line of point i of the curve (for points from memory: the 1-based point
    // number).
    std::size_t lineOf(std::size_t i) const;

    std::size_t size() const noexcept { return voltage_V.size(); }

    // The usable points, in voltage order.
    std::size_t usableCount() const noexcept { return usableVoltage().size(); }
    std::span<const double> usableVoltage() const noexcept;
    std::span<const double> usableInverseSquare() const noexcept;
    std::span<const double> usableCapacitance() const noexcept;
    // The curve index of usable point i.
    std::size_t curveIndex(std::size_t usable) const noexcept {
        return usableIndex_.empty() ? usable : usableIndex_[usable];
    }

    // The usable points grouped by voltage: voltage k holds the usable points
    // [voltageStart(k), voltageStart(k + 1)).
    std::size_t voltageCount() const noexcept {
        return voltageStarts_.empty() ? usableCount() : voltageStarts_.size() - 1;
    }
    std::size_t voltageStart(std::size_t k) const noexcept {
        return voltageStarts_.empty() ? k : voltageStarts_[k];
    }
    // The voltage index of usable point i (the first voltage whose points reach past i).
    std::size_t voltageOf(std::size_t usable) const noexcept;

    // Sets up the usable points and the voltage groups once the arrays are filled and sorted.
    void index();

private:
    // Filled only when some point is unphysical; else the usable points are the curve's.
    std::vector<double> usableVoltage_;
    std::vector<double> usableInverseSquare_;
    std::vector<double> usableCapacitance_;
    std::vector<std::size_t> usableIndex_;
    // Filled only when some voltage holds several usable points.
    std::vector<std::size_t> voltageStarts_;
};

// Takes the table's rows (leaving them empty) and sorts them. The table's unphysical rows
// become the curve's unphysical points.
MeasuredCurve sortedCurve(MeasuredTable& table);

// The rows of one --group-by group of the table, sorted.
MeasuredCurve sortedCurveOfGroup(const MeasuredTable& table, std::uint32_t group);

}  // namespace junction::analysis
