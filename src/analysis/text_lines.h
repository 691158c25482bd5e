#pragma once

#include <cstddef>
#include <string_view>

namespace junction::analysis {

// The lines of a table that carry content: each without its line end ("\n" or "\r\n") and
// without the comment that "#" starts; blank and comment-only lines are passed over, but
// counted. Blanks at the ends stay, since a tab there can begin or end an empty field. A UTF-8
// byte-order mark at the start is not content.
class TextLines {
public:
    explicit TextLines(std::string_view text);

    // The next line with content and its 1-based number; false at the end of the text.
    bool next(std::string_view& content, std::size_t& lineNumber);

    // How many lines the text has (the last one may lack its line end).
    std::size_t lineCount() const noexcept { return lineCount_; }

private:
    const char* position_;
    const char* end_;
    std::size_t lineCount_ = 0;
};

}  // namespace junction::analysis
