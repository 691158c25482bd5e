#pragma once

#include <string>
#include <string_view>

namespace junction {

// "<number text of the voltage> => <number text of the value>", at most 48 characters.
std::string resultLine(double voltage, double value, std::string_view separator);
void appendResultLine(std::string& out, double voltage, double value, std::string_view separator);

// Where a new line's line break goes. A new line always starts a line of its own: after an empty
// log or one ending with a line break the line comes first and its break after it, otherwise the
// break comes first. Every line appended after the first keeps the same placement.
enum class LineBreakPlacement { AfterLine, BeforeLine };

LineBreakPlacement lineBreakPlacement(bool logIsEmptyOrEndsWithLineBreak);

// The text to insert at the end of the log for one line.
std::string logInsertion(std::string_view line, LineBreakPlacement placement,
                         std::string_view lineBreak);

}  // namespace junction
