#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/reading/input_text.h"

namespace junction {

// What a reading in the background shares with the window: how far it is, and whether it is
// still wanted.
struct ReadControl {
    std::atomic<bool> cancelled{false};
    std::atomic<std::uint64_t> bytesRead{0};
    std::atomic<std::uint64_t> bytesTotal{0};  // 0 while unknown
    // Of the text read, the bytes the table's reader has gone through.
    std::atomic<std::size_t> bytesParsed{0};

    analysis::InputHooks hooks() { return {&cancelled, &bytesRead, &bytesTotal}; }
};

struct FileText {
    std::string text;
    // Why the file could not be read, in the command line's words ("cannot open: No such file
    // or directory"); empty when it was read.
    std::string problem;
    bool cancelled = false;
};

// The whole file as a string, read by the library's reader with the control's hooks: in pieces
// so that the reading can stop early; never blocks for good: a pipe or a device is read without
// waiting on it, and given up when the reading is cancelled.
FileText readFileText(const std::string& path, ReadControl& control);

// The text up to and including its last line end (in UTF-16 too, or a lone "\r" where the
// file has no "\n"): what is complete of a file that an instrument is still writing.
std::string_view completeLines(std::string_view text);

}  // namespace junction
