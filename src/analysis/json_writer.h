#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace junction::analysis {

// Pieces of JSON text: numbers in shortest round-trip form (null for NaN and infinities, which
// JSON lacks), strings escaped.
void appendJsonNumber(std::string& text, double value);
void appendJsonString(std::string& text, std::string_view value);

// `"key": ` after the indent.
void appendJsonKey(std::string& text, std::string_view indent, std::string_view key);

}  // namespace junction::analysis
