/*
 * Steps through a text line by line, handing out views into it without copying, so the text must
 * outlive both the reader and its lines.
 */
#include "analysis/text_lines.h"

#include <cstring>

namespace junction::analysis {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool allBlank(const char* first, const char* last) {
    for (; first != last; ++first) {
        if (!isBlank(*first))
            return false;
    }
    return true;
}

}  // namespace

TextLines::TextLines(std::string_view text)
    : position_(text.data()), end_(text.data() + text.size()) {
    if (text.starts_with("\xEF\xBB\xBF"))
        position_ += 3;
}

bool TextLines::next(std::string_view& content, std::size_t& lineNumber) {
    while (position_ != end_) {
        const char* lineEnd =
            static_cast<const char*>(std::memchr(position_, '\n', end_ - position_));
        const char* next = lineEnd ? lineEnd + 1 : end_;
        // The last line may lack its line end.
        if (!lineEnd)
            lineEnd = end_;
        const char* comment =
            static_cast<const char*>(std::memchr(position_, '#', lineEnd - position_));
        const char* contentEnd = comment ? comment : lineEnd;
        // A carriage return before a comment is not at the line's end and stays.
        if (!comment && contentEnd != position_ && contentEnd[-1] == '\r')
            --contentEnd;
        const char* first = position_;
        // Moves on before the content test, so that passed-over lines are counted too. lineCount()
        // is the text's total only once next has returned false.
        position_ = next;
        ++lineCount_;
        if (!allBlank(first, contentEnd)) {
            content = std::string_view(first, static_cast<std::size_t>(contentEnd - first));
            lineNumber = lineCount_;
            return true;
        }
    }
    return false;
}

}  // namespace junction::analysis
