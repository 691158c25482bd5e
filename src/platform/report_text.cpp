#include "platform/report_text.h"

namespace junction {

std::string reportText(std::string_view message) {
    std::string text(message);
    // Every byte of a multi-byte UTF-8 character is 0x80 or above, so the last byte alone tells
    // whether the last character lies above ".".
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

}  // namespace junction
