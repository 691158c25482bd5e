/*
 * Formats a voltage and its value as one line of text, and joins such a line to its line break on
 * the side that the end of the log calls for.
 */
#include "results/result_line.h"

#include "platform/numbers/floating_point.h"
#include "platform/numbers/number_text.h"

namespace junction {

void appendResultLine(std::string& out, double voltage, double value, std::string_view separator) {
    appendNumberTextKeepingFlags(out, voltage, separator);
    out += " => ";
    appendNumberTextKeepingFlags(out, value, separator);
    // One clearing after both numbers covers whatever either conversion raised.
    clearFloatingPointStatus();
}

std::string resultLine(double voltage, double value, std::string_view separator) {
    std::string line;
    appendResultLine(line, voltage, value, separator);
    return line;
}

LineBreakPlacement lineBreakPlacement(bool logIsEmptyOrEndsWithLineBreak) {
    return logIsEmptyOrEndsWithLineBreak ? LineBreakPlacement::AfterLine
                                         : LineBreakPlacement::BeforeLine;
}

std::string logInsertion(std::string_view line, LineBreakPlacement placement,
                         std::string_view lineBreak) {
    std::string text;
    text.reserve(line.size() + lineBreak.size());
    // Exactly one of the two tests holds, so the text gets one break: "a" becomes "a\n" or "\na".
    if (placement == LineBreakPlacement::BeforeLine)
        text += lineBreak;
    text += line;
    if (placement == LineBreakPlacement::AfterLine)
        text += lineBreak;
    return text;
}

}  // namespace junction
