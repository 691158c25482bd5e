/*
 * Finds the file line of a data row by binary search for the last jump at or before it; the jumps
 * must be sorted by row.
 */
#include "analysis/measured_table.h"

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

}  // namespace junction::analysis
