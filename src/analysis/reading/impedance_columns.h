#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/fit/capacitance_model.h"

namespace junction::analysis {

struct MeasuredTable;
struct TableReadOptions;

// The columns of an LCR meter's quantities that a table carries beside the voltage (Cp, Cs, D,
// G, Rp, Rs, X, Z, theta, the frequency), recognised by their header names and units: one value
// per row of the table, in SI units, NaN where the row's field is empty or not a number. A
// quantity the table does not carry is an empty vector.
struct ImpedanceColumns {
    std::vector<double> parallelCapacitance_F;
    std::vector<double> seriesCapacitance_F;
    std::vector<double> dissipation;
    std::vector<double> conductance_S;
    std::vector<double> parallelResistance_Ohm;
    std::vector<double> seriesResistance_Ohm;
    std::vector<double> reactance_Ohm;
    std::vector<double> impedance_Ohm;
    std::vector<double> phase_rad;
    std::vector<double> frequency_Hz;

    bool empty() const noexcept;
    // The values of the rows given (indices into the table's rows), for one group.
    ImpedanceColumns ofRows(std::span<const std::size_t> rows) const;
    ImpedanceRows rows() const;
};

// Reads the columns a table's header lines name as such quantities, by a second pass over the
// text at the lines of the table's rows (the table as the reader made it from this text).
// Nothing is read where no header names a column that could change or judge the capacitance:
// a file of V and C costs no second pass. A capacitance named without a unit is in the unit of
// the capacitance column (--capacitance-unit).
ImpedanceColumns readImpedanceColumns(std::string_view text, const MeasuredTable& table,
                                      const TableReadOptions& options);

}  // namespace junction::analysis
