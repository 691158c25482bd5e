#pragma once

#include <string>

namespace junction {

// Loads a module of the program (the chart drawing, the analysis window) from beside the
// program in the build tree, or from the library folder when installed, and returns the address
// of its entry. Null, with the reason in problem, when it cannot be had.
void* loadModuleEntry(const char* moduleName, const char* entryName, std::string& problem);

}  // namespace junction
