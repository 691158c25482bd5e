#pragma once

#include <cstddef>
#include <string_view>

#include "analysis/reading/measured_table.h"

namespace junction::analysis {

// Reads the rows of a measured table as instruments, lab scripts and spreadsheets write it,
// and accounts for every other line.
//
// A block is a run of rows: lines whose chosen columns are numbers. Lines before a block's
// first row are header area (a header, a units row, a marker, blank lines) and count as
// metadata. Inside a block, a line of the block's field count (trailing empty fields not
// counted) with a number in one chosen column but not in the other is a bad line: a DataError
// naming the line, or skipped and counted with skipBadLines. A line that is only a comment
// lies among the rows as metadata, unless it is the header again; any other line ends the
// block. By number, a run of fewer than three rows with text lines directly above and below
// is metadata, and a line of numbers only with one field fewer than the row under it is that
// row's header (the voltage column unnamed). By name, a block belongs to the nearest header
// line above it holding both names (a comment line may be that header when no uncommented one
// is), and rows elsewhere are metadata. A block with the same values as an earlier one, row
// by row, is not used again.
//
// Throws DataError for an empty text, a text without data rows, a --block or --where that
// selects nothing, a column name that no header holds or that a header holds twice, or a
// --group-by column empty in some rows but not all.
MeasuredTable readMeasuredTable(std::string_view text, const TableReadOptions& options);

// Where a block has more than this many bytes of the text still to come, a second thread reads
// the second half (the result is the same). Tests set it lower.
inline constexpr std::size_t kParallelReadingFrom = std::size_t{4} << 20;
MeasuredTable readMeasuredTable(std::string_view text, const TableReadOptions& options,
                                std::size_t parallelFrom);

}  // namespace junction::analysis
