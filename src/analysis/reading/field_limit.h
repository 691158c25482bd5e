#pragma once

#include <cstddef>

#include "analysis/reading/text_lines.h"

namespace junction::analysis {

// A table line has at most this many fields: a line of millions (a file that is one line of
// numbers, a binary file read as text) would otherwise take memory for each.
inline constexpr std::size_t kMostFieldsPerLine = 100000;

// Whether the line is long enough to hold more fields than that: a line of n bytes has at
// most n + 1 fields.
inline bool mayHaveTooManyFields(const TextLine& line) noexcept {
    return static_cast<std::size_t>(line.last - line.first) >= kMostFieldsPerLine;
}

// Throws DataError naming the line and its number of fields when it has more than a table
// line may have, split by whichever separator makes the most.
void refuseTooManyFields(const TextLine& line);

}  // namespace junction::analysis
