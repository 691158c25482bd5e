#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/reading/measured_table.h"

namespace junction::analysis {

// The last line of a text that has no line end, as the reader leaves it.
struct LastLine {
    std::size_t number = 0;
    std::string_view content;  // without a comment
    bool isLastRow = false;    // it is the table's last row
};

// A file cut while it was written ends inside its last line: "0.3,186.3752" where the row was
// "0.3,186.3752e-12", or a row with fewer fields than the rows above. A warning naming the line
// when the last line (without a line end) is the table's last row and its capacitance lies more
// than a factor kCutOffRatio from the median of the rows just above it in its block, or its
// voltage far off the step of those rows; or when it directly follows the last block and holds
// fewer of its fields, all numbers. Nothing otherwise.
inline constexpr double kCutOffRatio = 100;
std::optional<std::string> cutOffWarning(const MeasuredTable& table, const LastLine& last,
                                         double unitsPerFarad);

}  // namespace junction::analysis
