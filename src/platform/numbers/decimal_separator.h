#pragma once

#include <string>
#include <string_view>

namespace junction {

// The decimal separator shared by number parsing and number text: the locale's setting when it
// is exactly one character (UTF-8), otherwise ".".
std::string chooseDecimalSeparator(std::string_view localeSetting);

}  // namespace junction
