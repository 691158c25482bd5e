#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace junction::analysis {

// How --columns, --where and --group-by write a column: a number, a bare name, or a name in
// double quotes ("" for a quote inside), which is a name whatever it holds (a comma, an "=",
// digits only).
struct ColumnWord {
    std::string text;
    bool quoted = false;
};

// The columns of a list separated by commas outside quotes, each trimmed of blanks; nothing
// when a quote is not closed or text follows a closing quote.
std::optional<std::vector<ColumnWord>> columnWords(std::string_view list);

// One column, the whole text: nothing with a bad quote.
std::optional<ColumnWord> columnWord(std::string_view text);

// A column before an "=" outside quotes and the text after it (--where COLUMN=VALUE); nothing
// without an "=" or with a bad quote.
std::optional<std::pair<ColumnWord, std::string_view>> columnAndValue(std::string_view text);

// A name as the options take it back: quoted when it would otherwise read as a number, split
// at a comma or an "=", or lose a blank at either end.
std::string writtenColumnName(std::string_view name);

}  // namespace junction::analysis
