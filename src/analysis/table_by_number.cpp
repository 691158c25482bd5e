/*
 * Finds data rows by column number, with no need of a header. Lines are passed over until one has
 * numbers in both chosen columns; its separator and decimal comma then hold for the rest of the
 * text. From there on, a line that is too short is rejected with its number, and the others are
 * read and handed to the RowCollector.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/data_error.h"
#include "analysis/field_splitter.h"
#include "analysis/number_field.h"
#include "analysis/row_collector.h"
#include "analysis/table_reader.h"
#include "analysis/text_lines.h"

namespace junction::analysis {

namespace {

std::string fieldCountText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " field" : " fields");
}

}  // namespace

MeasuredTable readTableByColumnNumbers(std::string_view text, const TableReadOptions& options) {
    // Column numbers count from 1, and a 0 would wrap round to a huge index. Columns 2 and 5 give
    // indices 1 and 4, so 5 fields are needed.
    const std::size_t voltageIndex = options.columns.voltageNumber - 1;
    const std::size_t capacitanceIndex = options.columns.capacitanceNumber - 1;
    const std::size_t needed = std::max(voltageIndex, capacitanceIndex) + 1;
    const ColumnLabels labels = {
        "column " + std::to_string(options.columns.voltageNumber) + " (voltage)",
        "column " + std::to_string(options.columns.capacitanceNumber) + " (capacitance)"};

    RowCollector rows(text, options);
    TextLines lines(text);
    std::vector<std::string_view> fields;
    std::optional<FieldSeparator> separator;
    bool decimalComma = false;
    std::string_view line;
    std::size_t number = 0;
    while (lines.next(line, number)) {
        if (!separator) {
            // Metadata and a header come before the first row whose chosen columns are numbers;
            // that row decides how every later line is split.
            const FieldSeparator candidate = detectSeparator(line);
            splitFields(line, candidate, fields);
            const bool comma = allowsDecimalComma(candidate);
            // The field count is tested first because it guards the two index accesses after it. A
            // failed candidate is dropped, and the next line is judged by its own separator.
            if (fields.size() < needed || !parseNumberField(fields[voltageIndex], comma) ||
                !parseNumberField(fields[capacitanceIndex], comma))
                continue;
            // There is no continue here: the line that settles the separator is itself the first
            // row.
            separator = candidate;
            decimalComma = comma;
        } else {
            splitFields(line, *separator, fields);
        }
        if (fields.size() < needed) {
            // Names the column further to the right, the one that sets the needed count: a line of
            // 3 fields is told that column 5 is needed.
            rows.reject(number,
                        "the line has " + fieldCountText(fields.size()) + ", but " +
                            (needed - 1 == capacitanceIndex ? labels.capacitance : labels.voltage) +
                            " is needed");
            continue;
        }
        rows.add(readDataRow(fields[voltageIndex], fields[capacitanceIndex], decimalComma,
                             options.unitsPerFarad, labels),
                 number);
    }
    // Also reached when no line ever settled the separator.
    if (rows.empty()) {
        throw DataError(std::max<std::size_t>(lines.lineCount(), 1),
                        "no data rows: no line has numbers in columns " +
                            std::to_string(options.columns.voltageNumber) + " and " +
                            std::to_string(options.columns.capacitanceNumber) + rows.skippedText());
    }
    return rows.finish(lines.lineCount());
}

}  // namespace junction::analysis
