/*
 * Writes doubles through to_chars without a precision, which picks the shortest text that reads
 * back exactly.
 */
#include "platform/numbers/round_trip_text.h"

#include <charconv>
#include <cmath>

namespace junction {

void appendRoundTripText(std::string& out, double x) {
    // Handled first because to_chars may write a NaN with its sign.
    if (std::isnan(x)) {
        out += "nan";
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    out.append(buffer, result.ptr);
}

std::string roundTripText(double x) {
    std::string text;
    appendRoundTripText(text, x);
    return text;
}

std::string fieldText(double x) {
    return roundTripText(x == 0 ? 0.0 : x);
}

}  // namespace junction
