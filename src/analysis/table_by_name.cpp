/*
 * Finds data rows by the header line that names both chosen columns. Each line is split and then
 * either read as a row of the current block, when its field count matches, or tried as a header
 * that opens the next block. The first header fixes the separator and the decimal comma for the
 * rest of the text. Rows, good or bad, go to the RowCollector, which yields the table at the end.
 */
#include <optional>
#include <string>
#include <vector>

#include "analysis/data_error.h"
#include "analysis/field_splitter.h"
#include "analysis/row_collector.h"
#include "analysis/table_reader.h"
#include "analysis/text_lines.h"

namespace junction::analysis {

namespace {

// The shape of the rows under the current header, with indices counted from 0.
struct Block {
    std::size_t fieldCount;
    std::size_t voltageIndex;
    std::size_t capacitanceIndex;
};

std::optional<Block> headerBlock(const std::vector<std::string_view>& fields,
                                 const ColumnChoice& columns) {
    std::optional<std::size_t> voltage;
    std::optional<std::size_t> capacitance;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The first match wins and must be exact. If both names are equal, voltage takes the first
        // such field and capacitance the second.
        if (!voltage && fields[i] == columns.voltageName)
            voltage = i;
        else if (!capacitance && fields[i] == columns.capacitanceName)
            capacitance = i;
    }
    if (!voltage || !capacitance)
        return std::nullopt;
    return Block{fields.size(), *voltage, *capacitance};
}

}  // namespace

MeasuredTable readTableByColumnNames(std::string_view text, const TableReadOptions& options) {
    const ColumnChoice& columns = options.columns;
    const ColumnLabels labels = {"column \"" + columns.voltageName + "\" (voltage)",
                                 "column \"" + columns.capacitanceName + "\" (capacitance)"};

    RowCollector rows(text, options);
    TextLines lines(text);
    std::vector<std::string_view> fields;
    // Instrument exports put metadata that looks numeric anywhere, so only the header tells
    // where rows are: until the first one, every line is tried with its own separator.
    std::optional<FieldSeparator> separator;
    bool decimalComma = false;
    std::optional<Block> block;
    std::size_t firstHeaderLine = 0;
    std::string_view line;
    std::size_t number = 0;
    while (lines.next(line, number)) {
        const FieldSeparator lineSeparator = separator ? *separator : detectSeparator(line);
        splitFields(line, lineSeparator, fields);
        if (block && fields.size() == block->fieldCount) {
            RowReading row =
                readDataRow(fields[block->voltageIndex], fields[block->capacitanceIndex],
                            decimalComma, options.unitsPerFarad, labels);
            // A repeated header has the right field count but no numbers, so only rows with a
            // problem are compared with the names. The block is replaced because the columns may
            // have changed places; any other problem row goes on to rows.add.
            if (row.problem) {
                if (const std::optional<Block> repeated = headerBlock(fields, columns)) {
                    block = repeated;  // the header again: a new block of the same shape
                    continue;
                }
            }
            rows.add(row, number);
            continue;
        }
        // A line of another length also ends the block: after a 2-field note under a 5-field
        // header, 5-field lines are not rows again until a new header comes.
        block = headerBlock(fields, columns);
        // Later headers change the block but not the separator, nor the line number given in the
        // error below.
        if (block && !separator) {
            separator = lineSeparator;
            decimalComma = allowsDecimalComma(lineSeparator);
            firstHeaderLine = number;
        }
    }
    const std::size_t lastLine = std::max<std::size_t>(lines.lineCount(), 1);
    // Only a header sets the separator, so an empty one means that none was found.
    if (!separator) {
        throw DataError(lastLine, "no header line holds both \"" + columns.voltageName +
                                      "\" and \"" + columns.capacitanceName + "\"");
    }
    if (rows.empty()) {
        throw DataError(lastLine, "no data rows under the header line " +
                                      std::to_string(firstHeaderLine) + rows.skippedText());
    }
    return rows.finish(lines.lineCount());
}

}  // namespace junction::analysis
