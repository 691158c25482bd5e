/*
 * Rewrites text for display, walking it by whole characters and escaping what is a control or not
 * UTF-8. Both public functions run the same loop and differ only in the limit they give it.
 */
#include "analysis/report/printable_text.h"

#include "analysis/reading/utf8_text.h"

namespace junction::analysis {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendByteEscape(std::string& out, unsigned char byte) {
    switch (byte) {
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
    }
}

std::string printable(std::string_view text, std::size_t longest) {
    std::string out;
    out.reserve(text.size() < longest ? text.size() : longest);
    std::size_t characters = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Tested before the next character is taken, so text of exactly `longest` characters gets
        // no "...": with a limit of 3, "abc" stays and "abcd" becomes "abc...".
        if (characters == longest) {
            out += "...";
            break;
        }
        ++characters;
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            appendByteEscape(out, byte);
            ++i;
            continue;
        }
        if (byte < 0x80) {
            out += text[i++];
            continue;
        }
        const std::size_t length = utf8SequenceLength(text.substr(i));
        if (length == 0) {
            // Only this one byte is escaped; the next is tried as a new start, so valid text after
            // a stray byte is kept.
            appendByteEscape(out, byte);
            ++i;
            continue;
        }
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (byte == 0xC2 && second <= 0x9F) {
            // A C1 control, U+0080 to U+009F: terminals take some of them as commands.
            out += "\\u00";
            out += kHex[second >> 4];
            out += kHex[second & 0xF];
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

}  // namespace

std::string printableText(std::string_view text, std::size_t longest) {
    return printable(text, longest);
}

std::string withoutControlBytes(std::string_view text) {
    // No text is npos characters long, so the cut is never reached.
    return printable(text, std::string_view::npos);
}

}  // namespace junction::analysis
