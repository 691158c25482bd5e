#pragma once

#include <ostream>
#include <string>

namespace junction::analysis {

// Text for a stream, handed over in pieces of about 64 KiB: a million-row profile never sits
// in memory as a whole, and each piece costs one write.
class OutputBuffer {
public:
    explicit OutputBuffer(std::ostream& out) : out_(out) { text_.reserve(kPiece + 1024); }
    ~OutputBuffer() { flush(); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    std::string& text() noexcept { return text_; }

    // Call between records: passes the text on once a piece is full.
    void recordDone() {
        if (text_.size() >= kPiece)
            flush();
    }

    void flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

private:
    static constexpr std::size_t kPiece = 1 << 16;

    std::ostream& out_;
    std::string text_;
};

}  // namespace junction::analysis
