/*
 * Appends numbers, strings and keys to a JSON text that the caller owns and keeps growing. A
 * string is scanned byte by byte: the UTF-8 check decides whether a non-ASCII sequence is copied
 * whole or replaced, and ASCII is escaped where JSON demands it.
 */
#include "analysis/json_writer.h"

#include <cmath>

#include "results/round_trip_text.h"

namespace junction::analysis {

void appendJsonNumber(std::string& text, double value) {
    if (std::isfinite(value))
        appendRoundTripText(text, value);
    else
        text += "null";
}

namespace {

// The length of the valid UTF-8 sequence at the start of text, 0 if it is not one.
std::size_t utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be an overlong form, after ED one above 9F a
        // surrogate: UTF-8 allows neither.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 a second byte below 90 would be overlong, after F4 one above 8F would pass
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size comes first, so that a sequence cut off by the end of the text is not read past it.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

}  // namespace

void appendJsonString(std::string& text, std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    text += '"';
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            // Text from a file may be in another encoding: JSON must stay UTF-8.
            const std::size_t length = utf8Length(value.substr(i));
            if (length == 0) {
                text += "\\ufffd";
            } else {
                text += value.substr(i, length);
                // The loop's own ++i steps over the last byte.
                i += length - 1;
            }
        } else if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20) {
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
