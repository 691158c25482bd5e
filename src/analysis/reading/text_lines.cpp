#include "analysis/reading/text_lines.h"

#include <cstring>

namespace junction::analysis {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool allBlank(std::string_view text) {
    for (const char c : text) {
        if (!isBlank(c))
            return false;
    }
    return true;
}

std::string_view withoutCarriageReturn(const char* first, const char* last) {
    if (last != first && last[-1] == '\r')
        --last;
    return std::string_view(first, static_cast<std::size_t>(last - first));
}

}  // namespace

TextLines::TextLines(std::string_view text, bool atStart)
    : position_(text.data()), end_(text.data() + text.size()), nextHash_(nullptr) {
    if (atStart && text.starts_with(kByteOrderMark))
        position_ += kByteOrderMark.size();
}

bool TextLines::next(TextLine& line) {
    if (position_ == end_)
        return false;
    const char* lineEnd = static_cast<const char*>(std::memchr(position_, '\n', end_ - position_));
    const char* next = lineEnd ? lineEnd + 1 : end_;
    if (!lineEnd)
        lineEnd = end_;
    const char* comment =
        static_cast<const char*>(std::memchr(position_, '#', lineEnd - position_));
    line.number = ++lineCount_;
    line.first = position_;
    line.last = lineEnd;
    line.hasComment = comment != nullptr;
    if (comment) {
        line.content = std::string_view(position_, static_cast<std::size_t>(comment - position_));
        line.comment = withoutCarriageReturn(comment + 1, lineEnd);
    } else {
        line.content = withoutCarriageReturn(position_, lineEnd);
        line.comment = {};
    }
    line.blank = allBlank(line.content);
    position_ = next;
    return true;
}

bool hasContent(std::string_view text) {
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    return !text.empty();
}

}  // namespace junction::analysis
