#pragma once

#include <string_view>

namespace junction::analysis {

// Text without the blanks at either end: spaces and tabs, the blanks of a typed value and of a
// field (a file's field also drops the other white space it may carry).
std::string_view trimmed(std::string_view text, std::string_view blanks = " \t");

}  // namespace junction::analysis
