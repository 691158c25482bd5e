#pragma once

#include <optional>
#include <string_view>

namespace junction::analysis {

// The number in one trimmed field of a table or of the command line, read the same in every
// locale: an optional sign, digits with "." as the decimal point, an optional exponent; "inf"
// and "nan" too, so that the caller can say what is wrong with them. With decimalComma a single
// "," stands for the decimal point. Nothing else may follow the number: no grouping, no unit.
std::optional<double> parseNumberField(std::string_view field, bool decimalComma);

}  // namespace junction::analysis
