#pragma once

#include <string_view>

#include "analysis/measured_table.h"

namespace junction::analysis {

// Reads the data rows of a measured table as instruments and spreadsheets write it. Throws
// DataError naming the line for a bad row (unless options.skipBadLines, which skips and counts
// it), an empty text, or a text without data rows.
MeasuredTable readMeasuredTable(std::string_view text, const TableReadOptions& options);

// The two ways of finding the rows, for readMeasuredTable.
// By number: rows start at the first line whose chosen columns are both numbers.
MeasuredTable readTableByColumnNumbers(std::string_view text, const TableReadOptions& options);
// By name: rows are the lines under a header line holding both names that have as many fields
// as that header; anything else is not data.
MeasuredTable readTableByColumnNames(std::string_view text, const TableReadOptions& options);

}  // namespace junction::analysis
