#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace junction {

static_assert(sizeof(long double) >= 10, "long double must be the 80-bit extended format");

// The one conversion of a field's text into a number: the extended value, unrounded.
// Throws EConvertError quoting the whole text when the text is not a number.
long double parseNumber(std::string_view text, std::string_view separator);

// Same grammar and value without the exception, for callers that only test a text.
std::optional<long double> tryParseNumber(std::string_view text, std::string_view separator);

// "'%s' は浮動小数点数ではありません" with the text in place of %s.
std::string notANumberMessage(std::string_view text);

}  // namespace junction
