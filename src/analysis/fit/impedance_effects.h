#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis.h"

namespace junction::analysis {

// What the columns of an LCR meter's quantities did to a table.
struct ModelApplied {
    std::string source;                // the columns the model's capacitance came from: "Cs, D"
    std::vector<double> dissipation;   // D of each row, where the columns give it; else empty
    std::vector<double> frequency_Hz;  // of each row, from the file's column; else empty
};

// With --model, the table's capacitances become the model's, computed from the columns the file
// carries, and the rows without a 1/C^2 are named again; without it they stay as read. Either
// way D is computed for each row where the columns (and the frequency) give it. Throws
// DataError at `line` where the model's capacitance cannot be had from the columns.
ModelApplied applyCapacitanceModel(MeasuredTable& table, const AnalysisSettings& settings,
                                   std::size_t line);

// The frequency of a curve's rows (the file's, where one value holds for them all, or the one
// given) and the warning where D exceeds 0.1 over the fit range, with the likely cause when the
// table holds several frequencies. rows: the table rows of the curve, voltage_V their voltages.
void noteImpedance(Analysis& analysis, std::span<const double> voltage_V,
                   std::span<const std::size_t> rows, const ModelApplied& model,
                   const AnalysisSettings& settings);

}  // namespace junction::analysis
