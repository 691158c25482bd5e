#pragma once

#include <istream>
#include <string>
#include <string_view>

namespace junction {

// The whole content of an input, read at once: tables are parsed from memory. A regular file
// is mapped rather than copied; a pipe, a device or standard input is read into a string.
class InputText {
public:
    // The file at path, or in for "-". On failure problem() tells why and text() is empty.
    InputText(const std::string& path, std::istream& in);
    ~InputText();
    InputText(const InputText&) = delete;
    InputText& operator=(const InputText&) = delete;

    std::string_view text() const noexcept { return text_; }
    const std::string& problem() const noexcept { return problem_; }

    // Gives the memory back once the text has been parsed.
    void release();

private:
    void readStream(std::istream& in);
    void readFile(const std::string& path);

    std::string_view text_;
    std::string copy_;
    void* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;
    std::string problem_;
};

// How messages name the input: the path, or "(standard input)" for "-".
std::string inputName(const std::string& path);

}  // namespace junction
