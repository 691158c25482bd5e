#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/reading/column_names.h"
#include "analysis/reading/field_splitter.h"
#include "analysis/reading/impedance_columns.h"

namespace junction::analysis {

// Any other column, for --where and --group-by: by 1-based number, or by its header name.
struct ColumnRef {
    std::size_t number = 0;  // 0: by name
    std::string name;

    bool byName() const noexcept { return number == 0; }
    // As the options take it: "3", "Freq", or a name in quotes ("300", "Cp [F, 1kHz]").
    std::string text() const { return byName() ? writtenColumnName(name) : std::to_string(number); }
    bool operator==(const ColumnRef&) const = default;
};

// Which two columns of a table hold the voltage and the capacitance: by 1-based number, or by
// their names in a header line.
struct ColumnChoice {
    bool byName = false;
    std::size_t voltageNumber = 1;
    std::size_t capacitanceNumber = 2;
    std::string voltageName;
    std::string capacitanceName;
    // A wide table, one capacitance column per temperature or frequency: each column listed
    // here (a range of numbers listed one by one), or every column but the voltage and those
    // --where names with everyOther ("*"), is a group of its own. The voltage is chosen as
    // above, by number or (byName) by name; capacitanceNumber and capacitanceName are unused.
    std::vector<ColumnRef> capacitanceColumns;
    bool everyOther = false;

    bool wide() const noexcept { return everyOther || !capacitanceColumns.empty(); }
};

// The voltage column and the capacitance columns as --columns takes them back: "Vbias" and
// "Cp", "1" and "2", or "2-8,\"Cp [F, 1kHz]\"" and "*" for a wide table.
std::string voltageColumnText(const ColumnChoice& columns);
std::string capacitanceColumnsText(const ColumnChoice& columns);

// --where COLUMN=VALUE: the rows whose field in that column is the value (numbers compared to
// six significant digits). Conditions on one column mean either value; on different columns,
// all must hold.
struct RowCondition {
    ColumnRef column;
    std::string value;
};

struct TableReadOptions {
    ColumnChoice columns;
    double unitsPerFarad = 1;  // of the capacitance column: 1e12 for picofarads
    std::string capacitanceUnit = "F";
    bool skipBadLines = false;
    std::vector<RowCondition> where;
    std::optional<ColumnRef> groupBy;
    std::optional<std::size_t> block;  // 1-based: use only this block
    // Whether the columns were chosen rather than taken by default (then a failure names the
    // columns a header offers).
    bool columnsGiven = false;
    // For --inspect: bad lines are counted rather than an error, and a table without rows is
    // shown rather than refused.
    bool inspecting = false;
    // Set from another thread: the reading stops at its next block of lines with Cancelled.
    const std::atomic<bool>* cancel = nullptr;
    // When given, the bytes of the text read so far, raised at each block of lines.
    std::atomic<std::size_t>* bytesParsed = nullptr;
};

// A contiguous run of file lines, 1-based, inclusive.
struct LineRange {
    std::size_t first = 0;
    std::size_t last = 0;
};

// A run of rows at one voltage inside a block (a ramp held at its last voltage, the turn of an
// up-and-down sweep).
struct VoltageHold {
    std::size_t firstLine = 0;
    std::size_t lastLine = 0;
    std::size_t rows = 0;
    double voltage_V = 0;
};

// A run of data rows, as the reader found it.
struct TableBlock {
    std::size_t firstLine = 0;  // its first row
    std::size_t lastLine = 0;   // its last row (or bad line)
    std::size_t rows = 0;       // rows whose chosen columns are numbers
    std::size_t badLines = 0;   // lines of the block's shape whose chosen columns are not
    // Lines between its rows that hold only a comment: no part of the block, metadata.
    std::vector<LineRange> commentLines;
    std::size_t fieldCount = 0;
    FieldSeparator separator = FieldSeparator::Comma;
    bool decimalComma = false;
    // The header line its columns are named by (0: none), and the names in column order.
    std::size_t headerLine = 0;
    bool headerInComment = false;
    std::vector<std::string> names;
    // A line of units under the header (0: none).
    std::size_t unitsLine = 0;
    std::vector<std::string> units;
    // The 0-based index of an earlier block with the very same rows, which is used instead.
    std::optional<std::size_t> repeats;
    // Its rows are taken: not a repeat, and the block --block chose (if any).
    bool used = true;
    std::size_t usedRows = 0;  // of its rows, those --where kept
    std::vector<VoltageHold> holds;
    std::size_t moreHolds = 0;  // holds beyond those listed
};

// The distinct values of a column other than the voltage and the capacitance, over the rows of
// the used blocks: listed when there are at most kMostListedValues of them.
struct ValueCount {
    std::string text;   // as first written
    double number = 0;  // when the column holds numbers
    std::size_t count = 0;
};
inline constexpr std::size_t kMostListedValues = 20;
// Only the first columns of a wide table are summarised: a tally per column of a line with
// thousands of fields would take more memory than the rows.
inline constexpr std::size_t kMostSummarisedColumns = 1000;
struct ColumnSummary {
    std::size_t number = 0;  // 1-based
    std::string name;        // from the header, if any
    bool numeric = true;     // every field a number
    bool tooMany = false;    // more distinct values than are listed
    std::vector<ValueCount> values;
    std::size_t runs = 0;  // runs of equal values in row order
};

// A row whose capacitance has no 1/C^2: zero, negative, infinite, NaN, or so small that 1/C^2
// leaves the double range. Kept in the table, left out of fits and densities.
struct UnphysicalRow {
    std::size_t row = 0;   // index in the table's rows
    std::size_t line = 0;  // in the file
    std::string problem;   // "column 2 (capacitance) is zero"
};

// One value of the --group-by column.
struct GroupKey {
    std::string text;  // as first written
    double number = 0;
    bool numeric = false;
};

// Where rows lie in the file: the rows from `row` on lie at consecutive lines from `line`, up
// to the next jump.
struct RowLineJump {
    std::size_t row = 0;
    std::size_t line = 0;
};

// The file line of a row by those jumps (1-based; without jumps, the row number + 1).
std::size_t lineOfRow(const std::vector<RowLineJump>& jumps, std::size_t row);

// The rows of a measured table as read, in file order, with the account of every line.
struct MeasuredTable {
    std::vector<double> voltage_V;
    std::vector<double> capacitance_F;  // in farads; may be unphysical (see `unphysical`)
    std::vector<UnphysicalRow> unphysical;
    // With --group-by: each row's group, an index into groups (numbers ascending, else in order
    // of first appearance).
    std::vector<std::uint32_t> group;
    std::vector<GroupKey> groups;
    std::string groupColumnName;  // how the output names the group column

    std::vector<TableBlock> blocks;
    std::vector<LineRange> metadata;  // lines that are neither rows nor bad lines
    std::size_t metadataLines = 0;
    std::size_t skippedLines = 0;      // with skipBadLines: lines that were not good data
    std::size_t firstSkippedLine = 0;  // 0 when none was skipped
    std::size_t rowsLeftOutByWhere = 0;
    std::size_t lineCount = 0;  // lines of the whole text
    std::vector<ColumnSummary> columns;
    std::size_t unsummarisedColumns = 0;  // beyond kMostSummarisedColumns, not in columns
    std::vector<std::string> warnings;
    // How messages name the voltage column: `column 1 (V_err)`, `column "Vbias"`.
    std::string voltageLabel;
    // For a failure with the default columns: the columns a header line offers, as
    // "; the header line 5 names the columns 1 Time, 2 Vbias, 3 Cp: choose with --columns".
    std::string columnHint;
    // The names that header line gives the columns, in order, whatever columns were chosen: for
    // offering the columns to choose from. Empty when no line looks like a header.
    std::vector<std::string> headerNames;
    // The line of every row, as jumps: one where a row does not follow on the line after the
    // row before it.
    std::vector<RowLineJump> rowLines;
    // The columns of an LCR meter's quantities beside the chosen ones (Cp, Cs, D, G, the
    // frequency ...), one value per row; empty where the headers name none that matter.
    ImpedanceColumns impedance;

    // Notes that `row` lies at `line`.
    void noteRowLine(std::size_t row, std::size_t line) {
        if (rowLines.empty() || rowLines.back().line + (row - rowLines.back().row) != line)
            rowLines.push_back({row, line});
    }
};

}  // namespace junction::analysis
