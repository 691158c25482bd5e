#include "analysis_window/file_text.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "analysis/large_arrays.h"
#include "analysis/text_encoding.h"

namespace junction {

namespace {

constexpr std::size_t kPiece = std::size_t{1} << 22;
// How long a wait on a pipe lasts before the reading looks whether it is still wanted.
constexpr int kPollMilliseconds = 100;

std::string errorText(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

FileText readFileText(const std::string& path, ReadControl& control) {
    FileText result;
    // Without waiting: opening a pipe that no one writes would block.
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        result.problem = errorText("cannot open", errno);
        return result;
    }
    struct stat status {};
    if (fstat(fd.get(), &status) != 0) {
        result.problem = errorText("cannot read", errno);
        return result;
    }
    if (S_ISDIR(status.st_mode)) {
        result.problem = errorText("cannot read", EISDIR);
        return result;
    }
    const bool regular = S_ISREG(status.st_mode);
    if (regular && status.st_size > 0) {
        control.bytesTotal = static_cast<std::uint64_t>(status.st_size);
        // Room for the last, empty read too: the text is never moved while it grows. Huge
        // pages: a large file costs a few page faults rather than thousands.
        result.text.reserve(static_cast<std::size_t>(status.st_size) + kPiece);
        analysis::adviseHugePages(result.text.data(), result.text.capacity());
    }
    std::size_t size = 0;
    for (;;) {
        if (control.cancelled) {
            result.cancelled = true;
            result.text.clear();
            return result;
        }
        result.text.resize(size + kPiece);
        const ssize_t got = read(fd.get(), result.text.data() + size, kPiece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd waiting{fd.get(), POLLIN, 0};
            poll(&waiting, 1, kPollMilliseconds);
            result.text.resize(size);
            continue;
        }
        if (got < 0) {
            result.problem = errorText("cannot read", errno);
            result.text.clear();
            return result;
        }
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
        control.bytesRead = size;
    }
    result.text.resize(size);
    return result;
}

std::string_view completeLines(std::string_view text) {
    return text.substr(0, analysis::completeLinesLength(text));
}

}  // namespace junction
