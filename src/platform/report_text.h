#pragma once

#include <string>
#include <string_view>

namespace junction {

// The text the error report box shows for a message: a full stop is appended when the last
// character's code point lies above that of "." (letters, digits, "?", every Japanese character).
std::string reportText(std::string_view message);

}  // namespace junction
