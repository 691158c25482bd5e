/*
 * Turns away an empty text, then hands the whole text to the reader by names or by numbers.
 */
#include "analysis/table_reader.h"

#include "analysis/data_error.h"
#include "analysis/text_lines.h"

namespace junction::analysis {

MeasuredTable readMeasuredTable(std::string_view text, const TableReadOptions& options) {
    std::string_view content;
    std::size_t line = 0;
    TextLines lines(text);
    // Blank or comment lines are counted, so a text of those alone passes on and fails there.
    if (!lines.next(content, line) && lines.lineCount() == 0)
        throw DataError(1, "the file is empty");
    return options.columns.byName ? readTableByColumnNames(text, options)
                                  : readTableByColumnNumbers(text, options);
}

}  // namespace junction::analysis
