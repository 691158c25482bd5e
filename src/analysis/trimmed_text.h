#pragma once

#include <string_view>

namespace junction::analysis {

// What trimmed() takes off: spaces and tabs, the blanks of a typed value; or any white space, as
// a file's field may also carry a carriage return, a vertical tab or a form feed.
enum class Blanks { SpaceAndTab, WhiteSpace };

constexpr bool isBlank(char c, Blanks blanks = Blanks::SpaceAndTab) {
    return c == ' ' || c == '\t' ||
           (blanks == Blanks::WhiteSpace && (c == '\r' || c == '\v' || c == '\f'));
}

// Text without the blanks at either end. Inline: the reader trims every field of a table.
constexpr std::string_view trimmed(std::string_view text, Blanks blanks = Blanks::SpaceAndTab) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first], blanks))
        ++first;
    while (last > first && isBlank(text[last - 1], blanks))
        --last;
    return text.substr(first, last - first);
}

}  // namespace junction::analysis
