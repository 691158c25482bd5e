#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/analyze_command.h"

int main(int argc, char** argv) {
    // Numbers are read and written the same in every locale: the program never sets one.
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return junction::runAnalyzeCommand(args, std::cin, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "junction-analyze: not enough memory for this input\n";
        return junction::kExitBadInput;
    }
}
