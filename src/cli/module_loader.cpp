#include "cli/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace junction {

namespace {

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
std::vector<std::string> moduleCandidates(const char* moduleName) {
    const std::string folder = programFolder();
    return {folder + "/" + moduleName, folder + "/" + JUNCTION_MODULE_FROM_BIN + "/" + moduleName};
}

}  // namespace

void* loadModuleEntry(const char* moduleName, const char* entryName, std::string& problem) {
    void* module = nullptr;
    std::string reason;
    for (const std::string& candidate : moduleCandidates(moduleName)) {
        if (access(candidate.c_str(), F_OK) != 0)
            continue;
        module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module)
            break;
        reason = dlerror();
    }
    if (!module) {
        problem = std::string(moduleName) + (reason.empty() ? " not found" : ": " + reason);
        return nullptr;
    }
    void* entry = dlsym(module, entryName);
    if (!entry)
        problem = std::string(moduleName) + " has no entry " + entryName;
    return entry;
}

}  // namespace junction
