#pragma once

#include <string_view>
#include <vector>

namespace junction::analysis {

enum class FieldSeparator { Tab, Semicolon, Comma, Blanks };

// The separator of a table, decided from one of its lines: a tab if the line has one, else a
// semicolon, else a comma, else runs of blanks.
FieldSeparator detectSeparator(std::string_view line);

// A decimal comma can be told from a field separator only where the separator is not a comma.
inline bool allowsDecimalComma(FieldSeparator separator) {
    return separator != FieldSeparator::Comma;
}

// Splits a line into fields, each trimmed of blanks and of one pair of enclosing double
// quotes (as spreadsheets write text). With a single-character separator empty fields count;
// with blanks, a run of blanks is one separator. fields is reused to spare allocations.
void splitFields(std::string_view line, FieldSeparator separator,
                 std::vector<std::string_view>& fields);

}  // namespace junction::analysis
