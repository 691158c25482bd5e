#include "cli/input_text.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace junction {

namespace {

constexpr std::size_t kChunk = 1 << 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

InputText readStream(std::istream& in) {
    InputText input;
    std::size_t size = 0;
    for (;;) {
        input.text.resize(size + kChunk);
        in.read(input.text.data() + size, static_cast<std::streamsize>(kChunk));
        size += static_cast<std::size_t>(in.gcount());
        if (!in)
            break;
    }
    input.text.resize(size);
    if (in.bad())
        input.problem = "cannot read";
    return input;
}

}  // namespace

InputText readInputText(const std::string& path, std::istream& in) {
    if (path == "-")
        return readStream(in);
    InputText input;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        input.problem = std::string("cannot open: ") + std::strerror(errno);
        return input;
    }
    // One byte more than a regular file holds, so that the first read already ends short; a
    // pipe or a device grows by chunks.
    struct stat status {};
    const bool regular = fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode);
    input.text.resize(regular ? static_cast<std::size_t>(status.st_size) + 1 : kChunk);
    std::size_t size = 0;
    for (;;) {
        size += std::fread(input.text.data() + size, 1, input.text.size() - size, file.get());
        if (size < input.text.size())
            break;
        input.text.resize(input.text.size() + std::max(kChunk, input.text.size() / 2));
    }
    const bool failed = std::ferror(file.get()) != 0;
    const int error = errno;
    input.text.resize(size);
    if (failed)
        input.problem = std::string("cannot read: ") + std::strerror(error);
    return input;
}

std::string inputName(const std::string& path) {
    return path == "-" ? "(standard input)" : path;
}

}  // namespace junction
