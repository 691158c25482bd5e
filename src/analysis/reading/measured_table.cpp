#include "analysis/reading/measured_table.h"

#include <algorithm>

namespace junction::analysis {

std::size_t lineOfRow(const std::vector<RowLineJump>& rowLines, std::size_t row) {
    const auto after =
        std::upper_bound(rowLines.begin(), rowLines.end(), row,
                         [](std::size_t r, const RowLineJump& jump) { return r < jump.row; });
    if (after == rowLines.begin())
        return row + 1;
    const RowLineJump& jump = *(after - 1);
    return jump.line + (row - jump.row);
}

std::string voltageColumnText(const ColumnChoice& columns) {
    return columns.byName ? writtenColumnName(columns.voltageName)
                          : std::to_string(columns.voltageNumber);
}

std::string capacitanceColumnsText(const ColumnChoice& columns) {
    if (columns.everyOther)
        return "*";
    if (!columns.wide()) {
        return columns.byName ? writtenColumnName(columns.capacitanceName)
                              : std::to_string(columns.capacitanceNumber);
    }
    // Runs of numbers as ranges; beside a voltage named, a bare number would be read as a name,
    // and one column alone as the usual choice of two, so a lone number is a range there too.
    const std::vector<ColumnRef>& list = columns.capacitanceColumns;
    std::string text;
    for (std::size_t i = 0; i < list.size();) {
        std::size_t last = i;
        while (!list[i].byName() && last + 1 < list.size() && !list[last + 1].byName() &&
               list[last + 1].number == list[last].number + 1)
            ++last;
        if (!text.empty())
            text += ",";
        if (!list[i].byName() && (last >= i + 2 || columns.byName || list.size() == 1)) {
            text += std::to_string(list[i].number) + "-" + std::to_string(list[last].number);
            i = last + 1;
        } else {
            text += list[i].text();
            ++i;
        }
    }
    return text;
}

}  // namespace junction::analysis
