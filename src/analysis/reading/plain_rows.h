#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/reading/column_values.h"
#include "analysis/reading/field_splitter.h"
#include "analysis/reading/measured_table.h"

namespace junction::analysis {

// The shape of the rows of a block, for reading the rest of a large file on a second thread.
struct RowShape {
    FieldSeparator separator = FieldSeparator::Comma;
    bool decimalComma = false;
    std::size_t fieldCount = 0;
    std::size_t voltageIndex = 0;
    std::size_t capacitanceIndex = 1;
    double unitsPerFarad = 1;
    std::string capacitanceLabel;  // for the problems of unphysical rows
    bool checkCapacitance = true;  // false: the rows' capacitances are read later
    std::vector<bool> tallied;     // the columns whose values are counted
    // Set, the reading stops early (its rows are not used then).
    const std::atomic<bool>* cancel = nullptr;
    // Set, how far the reading is: bytesBefore plus the bytes of the text read so far.
    std::atomic<std::size_t>* bytesParsed = nullptr;
    std::size_t bytesBefore = 0;
};

// Rows of that shape read from the start of a text up to the first line that is not such a
// row (a blank line, another shape, a bad line, text): what the block's own reading would
// have taken from them, appended to rows (which may hold rows already: an unphysical row's
// index is its index in rows.voltage_V), with lines counted from the text's start (0-based).
struct PlainRows {
    std::vector<double> voltage_V;
    std::vector<double> capacitance_F;
    std::vector<UnphysicalRow> unphysical;
    std::vector<ValueTally> tallies;   // per column, as the block counts them
    const char* end = nullptr;         // where the first line not taken starts
    const char* lastRowEnd = nullptr;  // where the last row taken ends (its line end excluded)
};

void readPlainRows(std::string_view text, const RowShape& shape, PlainRows& rows);

}  // namespace junction::analysis
