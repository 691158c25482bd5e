#include "cli/plot_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace junction {

namespace {

constexpr const char* kModuleName = "libjunction-plot.so";

// The folder of the running program, from the kernel rather than from argv or the environment.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string exe(path, static_cast<std::size_t>(length));
    return exe.substr(0, exe.rfind('/'));
}

// Beside the program in the build tree; in the library folder when installed.
std::vector<std::string> moduleCandidates() {
    const std::string folder = programFolder();
    return {folder + "/" + kModuleName,
            folder + "/" + JUNCTION_MODULE_FROM_BIN + "/" + kModuleName};
}

}  // namespace

std::optional<std::string> writePlot(const PlotRequest& request) {
    void* module = nullptr;
    std::string reason;
    for (const std::string& candidate : moduleCandidates()) {
        if (access(candidate.c_str(), F_OK) != 0)
            continue;
        module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module)
            break;
        reason = dlerror();
    }
    if (!module)
        return "cannot load the chart drawing (" + std::string(kModuleName) +
               (reason.empty() ? std::string(" not found") : ": " + reason) + ")";
    const auto draw = reinterpret_cast<WritePlotFunction>(dlsym(module, kWritePlotSymbol));
    if (!draw)
        return "the chart drawing has no entry " + std::string(kWritePlotSymbol);
    std::string error;
    if (!draw(&request, &error))
        return error;
    return std::nullopt;
}

}  // namespace junction
