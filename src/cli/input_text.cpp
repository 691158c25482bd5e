/*
 * Makes the whole of a file or of standard input available as one contiguous view. A regular file
 * with a size is mapped, and everything else is read in chunks into an owned string; the view
 * points into whichever was used, so it lasts only as long as the object keeps it. Failures do not
 * throw but leave a text in problem_.
 */
#include "cli/input_text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace junction {

namespace {

// 1 MiB is asked for in each read.
constexpr std::size_t kChunk = 1 << 20;

std::string errorText(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

}  // namespace

InputText::InputText(const std::string& path, std::istream& in) {
    if (path == "-") {
        readStream(in);
    } else {
        readFile(path);
    }
}

InputText::~InputText() {
    release();
}

// Swapping with an empty string gives the memory back, which clear() need not do. The view is
// reset because it pointed into what is now gone, and the null mapping lets the destructor run
// after an earlier call.
void InputText::release() {
    if (mapping_)
        munmap(mapping_, mappingSize_);
    mapping_ = nullptr;
    std::string().swap(copy_);
    text_ = {};
}

void InputText::readStream(std::istream& in) {
    std::size_t size = 0;
    for (;;) {
        copy_.resize(size + kChunk);
        in.read(copy_.data() + size, static_cast<std::streamsize>(kChunk));
        size += static_cast<std::size_t>(in.gcount());
        // A short read sets the fail state, so this is the normal end of input; only bad() below
        // means an error. A stream of 2.5 MiB takes three rounds and is then trimmed from 3 MiB.
        if (!in)
            break;
    }
    copy_.resize(size);
    if (in.bad())
        problem_ = "cannot read";
    // Set after the last resize, as resizing may move the characters.
    text_ = copy_;
}

void InputText::readFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem_ = errorText("cannot open", errno);
        return;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        problem_ = errorText("cannot read", errno);
    } else if (S_ISDIR(status.st_mode)) {
        problem_ = errorText("cannot read", EISDIR);
    } else if (S_ISREG(status.st_mode) && status.st_size > 0) {
        // Mapped and faulted in at once: no copy, no page-by-page faults.
        mappingSize_ = static_cast<std::size_t>(status.st_size);
        void* mapping = mmap(nullptr, mappingSize_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (mapping == MAP_FAILED) {
            problem_ = errorText("cannot read", errno);
        } else {
            mapping_ = mapping;
            text_ = std::string_view(static_cast<const char*>(mapping), mappingSize_);
        }
    } else {
        // A pipe or a device, or a file whose size the system reports as 0 though it has
        // content (/proc, some network file systems): read until its end.
        std::size_t size = 0;
        for (;;) {
            copy_.resize(size + kChunk);
            const ssize_t got = read(fd, copy_.data() + size, kChunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                // What was read before the error is still kept as text, so problem_ has to be
                // looked at first.
                problem_ = errorText("cannot read", errno);
                break;
            }
            if (got == 0)
                break;
            size += static_cast<std::size_t>(got);
        }
        copy_.resize(size);
        text_ = copy_;
    }
    // A mapping stays valid after its descriptor is closed.
    close(fd);
}

std::string inputName(const std::string& path) {
    return path == "-" ? "(standard input)" : path;
}

}  // namespace junction
