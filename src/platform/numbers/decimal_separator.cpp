/*
 * Accepts a decimal separator only when its lead byte announces exactly the text's length and
 * continuation bytes fill the rest; anything else becomes ".".
 */
#include "platform/numbers/decimal_separator.h"

namespace junction {

namespace {

// Length of the UTF-8 sequence that starts with this byte, 0 when it cannot start one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they are refused.
    if ((lead & 0xE0) == 0xC0 && lead >= 0xC2)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool isOneCharacter(std::string_view text) {
    if (text.empty())
        return false;
    const std::size_t length = sequenceLength(static_cast<unsigned char>(text[0]));
    if (length == 0 || length != text.size())
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return false;
    }
    return true;
}

}  // namespace

std::string chooseDecimalSeparator(std::string_view localeSetting) {
    // A lone NUL counts as one character above; the explicit length 1 keeps this literal from
    // comparing as empty.
    if (isOneCharacter(localeSetting) && localeSetting != std::string_view("\0", 1)) {
        return std::string(localeSetting);
    }
    return ".";
}

}  // namespace junction
