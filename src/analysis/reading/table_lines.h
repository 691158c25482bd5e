#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/reading/field_splitter.h"
#include "analysis/reading/measured_table.h"

namespace junction::analysis {

// How the reader sees one line and counts lines.

// A line split into fields; count leaves out empty fields at the end, which a separator
// written after the last field makes.
struct SplitLine {
    std::vector<std::string_view> fields;
    std::size_t count = 0;

    std::size_t rawCount() const noexcept { return fields.size(); }
    // Of a block's shape: as many fields, counting the empty ones at the end or not.
    bool hasShape(std::size_t fieldCount) const noexcept {
        return count == fieldCount || rawCount() == fieldCount;
    }
};

void split(std::string_view content, FieldSeparator separator, SplitLine& line);

// How many line ends ("\n") the text holds.
std::size_t lineEnds(std::string_view text);

bool isNumber(std::string_view field, bool decimalComma);

// A units row: short texts, none a number (V, F, S; [V]; pF).
bool looksLikeUnits(const SplitLine& line, bool decimalComma);

// "1 Time, 2 Vbias, 3 Cp", the names as a message may show them (the first 30 of a wide
// header).
std::string numberedColumns(const std::vector<std::string_view>& names);
std::string numberedColumns(const std::vector<std::string>& names);

// "2, 4-6".
std::string lineList(const std::vector<LineRange>& ranges);

// The texts of fields (quoted ones unescaped).
std::vector<std::string> strings(const std::vector<std::string_view>& views);

}  // namespace junction::analysis
