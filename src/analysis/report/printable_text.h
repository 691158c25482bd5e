#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace junction::analysis {

// How many characters of a file's text a message quotes at most.
inline constexpr std::size_t kLongestQuotedText = 60;

// Text from a file as a message or a text output may show it on a terminal: control bytes
// (C0, DEL, and C1 written as UTF-8) and bytes that are not UTF-8 become visible escapes
// ("\r", "\t", "\x1b", "\u0085", "\xff"), so that a file cannot move the cursor or clear the
// screen; valid UTF-8 stays as it is. Text longer than `longest` characters (an escape
// counting as one) is cut after that many, never inside a character, and "..." marks the cut.
std::string printableText(std::string_view text, std::size_t longest = kLongestQuotedText);

// The same escapes, nothing cut: for a whole message.
std::string withoutControlBytes(std::string_view text);

}  // namespace junction::analysis
