#pragma once

#include <atomic>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace junction::analysis {

// What a reading on another thread shares with whoever waits for it: whether it is still
// wanted, and how far it is. Any of them may be null.
struct InputHooks {
    const std::atomic<bool>* cancel = nullptr;
    std::atomic<std::uint64_t>* bytesRead = nullptr;
    std::atomic<std::uint64_t>* bytesTotal = nullptr;  // set when the size is known
};

// The whole content of an input, read at once: tables are parsed from memory. A file is read,
// not mapped: an instrument may truncate or rewrite it meanwhile, which a mapping would turn
// into a crash. The command line and the Python module read through it.
class InputText {
public:
    // The file at path, or in for "-". On failure problem() tells why and text() is empty.
    InputText(const std::string& path, std::istream& in);
    // The file at path, whatever its name ("-" too).
    explicit InputText(const std::string& path);
    // The file at path, read for a window: a pipe or a device is read without waiting on it for
    // good, and the reading stops (cancelled() true, the text empty) once hooks.cancel is set.
    InputText(const std::string& path, const InputHooks& hooks);
    InputText(const InputText&) = delete;
    InputText& operator=(const InputText&) = delete;

    std::string_view text() const noexcept { return text_; }
    const std::string& problem() const noexcept { return problem_; }
    // The errno behind problem(); 0 when there is none.
    int errorNumber() const noexcept { return errorNumber_; }

    bool cancelled() const noexcept { return cancelled_; }

    // Keeps the first size bytes only (what is complete of a file still being written).
    void keepFirst(std::size_t size) noexcept { text_ = text_.substr(0, size); }

    // Gives the memory back once the text has been parsed.
    void release();

private:
    void readStream(std::istream& in);
    void readFile(const std::string& path, const InputHooks* hooks = nullptr);
    // The first size bytes of a regular file, read in two halves at once: size, or 0 where the
    // file gave fewer (the reading then starts again from its start).
    std::size_t readHalves(int fd, std::size_t size);
    void fail(const char* what, int error);

    // Room for `wanted` more bytes after the first `size`, keeping those.
    void makeRoom(std::size_t size, std::size_t wanted);

    std::string_view text_;
    // Not initialised before it is read into: a large file is not written twice.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::string problem_;
    int errorNumber_ = 0;
    bool cancelled_ = false;
};

// How messages name the input: the path, or "(standard input)" for "-".
std::string inputName(const std::string& path);

}  // namespace junction::analysis
