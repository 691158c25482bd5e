#pragma once

#include <string>
#include <string_view>

namespace junction {

// The one conversion of a number into text: 15 significant digits, cut by the sixteenth digit
// of the 18-digit decimal form, fixed layout for decimal exponents -3 to 15 and "E" layout
// otherwise; "NAN", "INF", "-INF", and "0" for both zeros. At most 22 characters.
std::string numberText(double x, std::string_view separator);

// Appends the number text to out, for callers that build many lines.
void appendNumberText(std::string& out, double x, std::string_view separator);

// The same without clearing the floating-point status flags afterwards, for callers that
// convert several numbers and clear the flags once.
void appendNumberTextKeepingFlags(std::string& out, double x, std::string_view separator);

}  // namespace junction
