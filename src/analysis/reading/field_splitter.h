#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace junction::analysis {

enum class FieldSeparator { Tab, Semicolon, Comma, Blanks };

// The separator of a table, decided from one of its lines: a tab if the line has one, else a
// semicolon, else a comma, else runs of blanks. Separators inside a quoted field do not count.
FieldSeparator detectSeparator(std::string_view line);

// The character that separates fields, a space for runs of blanks.
char separatorChar(FieldSeparator separator);

// A decimal comma can be told from a field separator only where the separator is not a comma.
inline bool allowsDecimalComma(FieldSeparator separator) {
    return separator != FieldSeparator::Comma;
}

// Splits a line into fields, each trimmed of blanks and of one pair of enclosing double
// quotes (as spreadsheets write text). A quoted field may hold the separator, and "" for a
// quote: such a field is given with its enclosing quotes, for fieldText to undo. With a
// single-character separator empty fields count; with blanks, a run of blanks is one
// separator. fields is reused to spare allocations.
void splitFields(std::string_view line, FieldSeparator separator,
                 std::vector<std::string_view>& fields);

// The text of a field as splitFields gives it: a quoted field with "" inside unescaped.
std::string fieldText(std::string_view field);
// Whether a field says this text (fieldText(field) == text, without building the string).
bool fieldSays(std::string_view field, std::string_view text);

}  // namespace junction::analysis
