#include "analysis/reading/input_text.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "analysis/cancelled.h"
#include "analysis/large_arrays.h"
#include "analysis/two_halves.h"

namespace junction::analysis {

namespace {

constexpr std::size_t kChunk = 1 << 20;
// What a reading that may be cancelled reads at a time, and how long it waits on a pipe before
// it looks again.
constexpr std::size_t kPiece = std::size_t{1} << 22;
constexpr int kPollMilliseconds = 100;

// From this size a file is read in two halves at once: the copy into memory and the faults of
// the pages it fills cost about as much as the rest of an analysis, and halve.
constexpr std::size_t kReadInHalvesFrom = std::size_t{8} << 20;

// Reads count bytes at offset into data, as far as the file has them: the bytes read.
std::size_t readAt(int fd, char* data, std::size_t count, off_t offset) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t piece = pread(fd, data + got, count - got, offset + static_cast<off_t>(got));
        if (piece < 0 && errno == EINTR)
            continue;
        if (piece <= 0)
            break;
        got += static_cast<std::size_t>(piece);
    }
    return got;
}

std::string errorText(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

}  // namespace

void InputText::makeRoom(std::size_t size, std::size_t wanted) {
    if (capacity_ >= size + wanted)
        return;
    const std::size_t capacity = largeCapacity(std::max(size + wanted, 2 * capacity_), 1);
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

InputText::InputText(const std::string& path) {
    readFile(path);
}

InputText::InputText(const std::string& path, const InputHooks& hooks) {
    readFile(path, &hooks);
}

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

std::size_t InputText::readHalves(int fd, std::size_t size) {
    std::size_t got[2] = {0, 0};
    inTwoHalves(size, 0, [&](std::size_t first, std::size_t end) {
        got[first == 0 ? 0 : 1] =
            readAt(fd, buffer_.get() + first, end - first, static_cast<off_t>(first));
    });
    // Cut short meanwhile, or failing: read again from the start, one piece after another.
    if (got[0] + got[1] != size) {
        lseek(fd, 0, SEEK_SET);
        return 0;
    }
    // The rest, where the file grew, is read after what was read here.
    lseek(fd, static_cast<off_t>(size), SEEK_SET);
    return size;
}

void InputText::readFile(const std::string& path, const InputHooks* hooks) {
    // With hooks, without waiting: opening or reading a pipe that no one writes would block.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | (hooks ? O_NONBLOCK : 0));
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
        if (hooks && hooks->bytesTotal && S_ISREG(status.st_mode))
            hooks->bytesTotal->store(static_cast<std::uint64_t>(status.st_size));
        std::size_t size = 0;
        makeRoom(0, expected);
        if (!hooks && S_ISREG(status.st_mode) &&
            static_cast<std::size_t>(status.st_size) >= kReadInHalvesFrom)
            size = readHalves(fd, static_cast<std::size_t>(status.st_size));
        for (;;) {
            if (hooks && isCancelled(hooks->cancel)) {
                cancelled_ = true;
                size = 0;
                break;
            }
            makeRoom(size, 1);
            // In pieces when someone waits: it looks at the flag between them.
            const std::size_t piece = hooks ? std::min(capacity_ - size, kPiece) : capacity_ - size;
            const ssize_t got = read(fd, buffer_.get() + size, piece);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && hooks && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd waiting{fd, POLLIN, 0};
                poll(&waiting, 1, kPollMilliseconds);
                continue;
            }
            if (got < 0) {
                fail("cannot read", errno);
                break;
            }
            if (got == 0)
                break;
            size += static_cast<std::size_t>(got);
            if (hooks && hooks->bytesRead)
                hooks->bytesRead->store(size, std::memory_order_relaxed);
        }
        text_ = std::string_view(buffer_.get(), problem_.empty() ? size : 0);
    }
    close(fd);
}

std::string inputName(const std::string& path) {
    return path == "-" ? "(standard input)" : path;
}

}  // namespace junction::analysis
