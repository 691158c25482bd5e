#include "analysis/report/json_writer.h"

#include <cmath>

#include "analysis/reading/utf8_text.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {

void appendJsonNumber(std::string& text, double value) {
    if (!std::isfinite(value)) {
        text += "null";
        return;
    }
    const std::size_t start = text.size();
    appendRoundTripText(text, value);
    // A double reads back as a floating-point number in every JSON reader, a whole one too
    // (-17.0, not -17); counts are written as integers elsewhere.
    if (text.find_first_of(".e", start) == std::string::npos)
        text += ".0";
}

void appendJsonString(std::string& text, std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    text += '"';
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            // Text from a file may be in another encoding: JSON must stay UTF-8.
            const std::size_t length = utf8SequenceLength(value.substr(i));
            const auto second = length == 2 ? static_cast<unsigned char>(value[i + 1]) : 0;
            if (length == 0) {
                text += "\\ufffd";
            } else if (byte == 0xC2 && second <= 0x9F) {
                // A C1 control: escaped like the others, so that JSON shown on a terminal
                // cannot command it. The string's value stays the same.
                text += "\\u00";
                text += kHex[second >> 4];
                text += kHex[second & 0xF];
                ++i;
            } else {
                text += value.substr(i, length);
                i += length - 1;
            }
        } else if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            text += "\\u00";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        } else {
            text += c;
        }
    }
    text += '"';
}

void appendJsonKey(std::string& text, std::string_view indent, std::string_view key) {
    text += indent;
    text += '"';
    text += key;
    text += "\": ";
}

}  // namespace junction::analysis
