#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace junction::analysis {

// Pieces of JSON text: doubles in shortest round-trip form with ".0" where that has neither a
// fraction nor an exponent, so that they read back as floating-point numbers (null for NaN and
// infinities, which JSON lacks); strings escaped.
void appendJsonNumber(std::string& text, double value);
void appendJsonString(std::string& text, std::string_view value);

// `"key": ` after the indent.
void appendJsonKey(std::string& text, std::string_view indent, std::string_view key);

}  // namespace junction::analysis
