#pragma once

#include <cstddef>
#include <string_view>

namespace junction::analysis {

// One line of a table, without its line end ("\n" or "\r\n"): the content before a "#" and
// the comment after it.
struct TextLine {
    std::size_t number = 0;  // 1-based
    std::string_view content;
    std::string_view comment;
    bool hasComment = false;
    bool blank = true;  // the content is empty or blanks only
    // Where the line starts and ends (line end excluded) in the text.
    const char* first = nullptr;
    const char* last = nullptr;
};

// The lines of a table in order, blank and comment lines included. A UTF-8 byte-order mark at
// the start is not content.
class TextLines {
public:
    // atStart: the text is the start of a file, where a byte-order mark may stand.
    explicit TextLines(std::string_view text, bool atStart = true);

    // The next line; false at the end of the text.
    bool next(TextLine& line);

    // How many lines the text has (the last one may lack its line end); while reading, how
    // many have been read.
    std::size_t lineCount() const noexcept { return lineCount_; }

    // Where the next line starts.
    const char* position() const noexcept { return position_; }
    // Goes on at a later line start, as if the lines before it had been read.
    void skipTo(const char* position, std::size_t linesRead) noexcept {
        position_ = position;
        lineCount_ = linesRead;
    }

private:
    const char* position_;
    const char* end_;
    // The next "#" at or after position_ (end_ if none, nullptr before the first search):
    // found once for many lines.
    const char* nextHash_;
    std::size_t lineCount_ = 0;
};

// Whether the text has anything but a byte-order mark.
bool hasContent(std::string_view text);

}  // namespace junction::analysis
