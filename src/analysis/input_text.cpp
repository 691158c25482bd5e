/*
 * Reads a whole file or stream into one growing buffer and gives it out as a single view. Both
 * readers ask makeRoom for space before each read and set text_ only at the end, since growing
 * moves the bytes. A failure leaves an empty text and a message in problem_ instead of throwing.
 */
#include "analysis/input_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "analysis/large_arrays.h"

namespace junction::analysis {

namespace {

constexpr std::size_t kChunk = 1 << 20;

std::string errorText(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

}  // namespace

void InputText::makeRoom(std::size_t size, std::size_t wanted) {
    // At least doubling keeps the copying in proportion to the final size. The first `size` bytes
    // survive the move; pointers into the old buffer do not.
    if (capacity_ >= size + wanted)
        return;
    const std::size_t capacity = std::max(size + wanted, 2 * capacity_);
    std::unique_ptr<char[]> larger(new char[capacity]);
    adviseHugePages(larger.get(), capacity);
    if (size > 0)
        std::memcpy(larger.get(), buffer_.get(), size);
    buffer_ = std::move(larger);
    capacity_ = capacity;
}

InputText::InputText(const std::string& path, std::istream& in) {
    if (path == "-") {
        readStream(in);
    } else {
        readFile(path);
    }
}

// Without a stream to turn to, "-" is opened here as a file of that name.
InputText::InputText(const std::string& path) {
    readFile(path);
}

// Views taken from the text earlier dangle after this.
void InputText::release() {
    buffer_.reset();
    capacity_ = 0;
    text_ = {};
}

void InputText::fail(const char* what, int error) {
    problem_ = errorText(what, error);
    errorNumber_ = error;
}

void InputText::readStream(std::istream& in) {
    std::size_t size = 0;
    for (;;) {
        makeRoom(size, kChunk);
        in.read(buffer_.get() + size, static_cast<std::streamsize>(kChunk));
        // The last read usually comes up short and sets the fail state, so its bytes are counted
        // before the state is tested. Only bad() means an error; reaching the end does not.
        size += static_cast<std::size_t>(in.gcount());
        if (!in)
            break;
    }
    if (in.bad()) {
        problem_ = "cannot read";
        size = 0;
    }
    text_ = std::string_view(buffer_.get(), size);
}

void InputText::readFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot open", errno);
        return;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        fail("cannot read", errno);
    } else if (S_ISDIR(status.st_mode)) {
        fail("cannot read", EISDIR);
    } else {
        // Until the end, whatever size the system reports: a file may grow meanwhile, and some
        // (/proc, network file systems) report 0 though they have content.
        const std::size_t expected = S_ISREG(status.st_mode) && status.st_size > 0
                                         ? static_cast<std::size_t>(status.st_size) + 1
                                         : kChunk;
        std::size_t size = 0;
        makeRoom(0, expected);
        for (;;) {
            // Asking read for 0 bytes would return 0 and pass for the end of the file, so at least
            // one byte must be free.
            makeRoom(size, 1);
            const ssize_t got = read(fd, buffer_.get() + size, capacity_ - size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                fail("cannot read", errno);
                break;
            }
            if (got == 0)
                break;
            size += static_cast<std::size_t>(got);
        }
        text_ = std::string_view(buffer_.get(), problem_.empty() ? size : 0);
    }
    close(fd);
}

std::string inputName(const std::string& path) {
    return path == "-" ? "(standard input)" : path;
}

}  // namespace junction::analysis
