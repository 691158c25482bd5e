#include <malloc.h>

#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/analyze_command.h"

int main(int argc, char** argv) {
    // Numbers are read and written the same in every locale: the program never sets one.
    std::ios::sync_with_stdio(false);
    // Large arrays freed on the way (the file's text once its rows are read) are kept by the
    // allocator for the next ones instead of being given back to the system and faulted in,
    // zeroed, again: a tenth of a large file's time. The process ends after one analysis.
    // (32 MiB is the largest threshold the allocator takes.)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return junction::runAnalyzeCommand(args, std::cin, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "junction-analyze: not enough memory for this input\n";
        return junction::kExitBadInput;
    }
}
