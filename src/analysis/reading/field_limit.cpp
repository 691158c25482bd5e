/*
 * Throws a DataError with the line's number when a line could split into more than
 * kMostFieldsPerLine fields. The separator needn't be known: the highest count among tabs,
 * semicolons, commas and blank-separated words decides, and separators inside quotes count too.
 */
#include "analysis/reading/field_limit.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "analysis/data_error.h"

namespace junction::analysis {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::size_t mostFields(std::string_view line) {
    std::size_t most = 1;
    for (const char separator : {'\t', ';', ','}) {
        const auto count =
            static_cast<std::size_t>(std::count(line.begin(), line.end(), separator));
        most = std::max(most, count + 1);
    }
    // Words are counted where they begin, so several blanks in a row separate only once: "1;2;3
    // 4" has 2 words but 3 fields by semicolon, and 3 is returned.
    std::size_t words = 0;
    bool inWord = false;
    for (const char c : line) {
        const bool blank = isBlank(c);
        words += !blank && !inWord;
        inWord = !blank;
    }
    return std::max(most, words);
}

}  // namespace

void refuseTooManyFields(const TextLine& line) {
    const std::string_view text(line.first, static_cast<std::size_t>(line.last - line.first));
    const std::size_t fields = mostFields(text);
    if (fields > kMostFieldsPerLine) {
        throw DataError(line.number, "the line has " + std::to_string(fields) +
                                         " fields; a table line may have at most " +
                                         std::to_string(kMostFieldsPerLine));
    }
}

}  // namespace junction::analysis
