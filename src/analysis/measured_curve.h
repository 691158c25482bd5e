#pragma once

#include <cstddef>
#include <vector>

#include "analysis/measured_table.h"

namespace junction::analysis {

// The measured points in ascending order of voltage (points at one voltage, as an up and a
// down sweep give, all kept in file order), with 1/C^2 of each: what the fit, the profile and
// a Mott-Schottky plot read.
struct MeasuredCurve {
    std::vector<double> voltage_V;
    std::vector<double> capacitance_F;
    std::vector<double> inverseSquare_per_F2;

    std::size_t size() const noexcept { return voltage_V.size(); }
};

// Takes the table's rows (leaving it empty) and sorts them.
MeasuredCurve sortedCurve(MeasuredTable& table);

}  // namespace junction::analysis
