#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace junction::analysis {

// The length of the valid UTF-8 sequence at the start of text (1 to 4 bytes; overlong forms,
// surrogates and code points beyond U+10FFFF are not valid), 0 if it does not start with one.
std::size_t utf8SequenceLength(std::string_view text);

// Appends a code point (at most U+10FFFF, not a surrogate) as UTF-8.
void appendUtf8(std::string& text, char32_t codePoint);

}  // namespace junction::analysis
