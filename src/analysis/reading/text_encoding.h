#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace junction::analysis {

// The bytes of a file as the reader takes them: UTF-8 (or ASCII, or any single-byte
// encoding) with lines ending in "\n" or "\r\n" is read as it is; UTF-16 with a byte-order
// mark, and text whose lines end in a lone "\r", are first turned into that form, line for
// line. Spreadsheets and other binary files are refused with what they are.
class TableText {
public:
    // Throws DataError: at line 1 for a spreadsheet, a binary file or UTF-32; for UTF-16 that
    // is not valid (an odd number of bytes, an unpaired surrogate), at its line.
    explicit TableText(std::string_view input);
    TableText(const TableText&) = delete;
    TableText& operator=(const TableText&) = delete;

    // The text to read: the input itself, or the copy made of it.
    std::string_view text() const noexcept { return text_; }

private:
    std::string converted_;
    std::string_view text_;
};

// What is not a text table, as the one line that refuses it ("this is an Excel workbook
// (.xlsx), not a text table: ..."); empty for text. Looks at the content, not at a name.
std::string binaryFileProblem(std::string_view input);

// How many bytes of a file that is still being written make whole lines: up to and including
// its last line end, in any form the reader takes (UTF-16, lone "\r").
std::size_t completeLinesLength(std::string_view input);

}  // namespace junction::analysis
