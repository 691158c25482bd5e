#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/analyze_command.h"
#include "cli/analyze_command_line.h"

namespace junction {

// The probe below, kept where a leak checker sees it held.
void* heapProbe = nullptr;

}  // namespace junction

namespace {

// A page fault costs as much for a huge page (2 MiB) as for a small one (4 KiB), and on some
// virtual machines far more than filling the page: arrays of a million rows are best backed by
// huge pages from end to end, not only inside their own 2 MiB boundaries. So the allocator's
// heap is grown once, ahead, by a stretch the allocator has not written to yet, and the system
// asked to back that stretch with huge pages; the allocator keeps it (see M_TRIM_THRESHOLD)
// and takes the arrays from it. Address space only: what is never written costs nothing.
void growHeapForHugePages() {
    constexpr std::size_t kAhead = std::size_t{256} << 20;
    // Larger than what the heap holds free at start, so that taking it grows the heap.
    constexpr std::size_t kProbe = std::size_t{1} << 20;
    constexpr std::size_t kDefaultTopPad = std::size_t{128} << 10;
    mallopt(M_TOP_PAD, static_cast<int>(kAhead));
    void* const probe = std::malloc(kProbe);
    mallopt(M_TOP_PAD, static_cast<int>(kDefaultTopPad));
    if (!probe)
        return;
    // The whole huge pages from past the page where the allocator wrote the rest's size to the
    // heap's end.
    constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
    const auto first = (reinterpret_cast<std::uintptr_t>(probe) + kProbe + 4096 + kHugePage - 1) &
                       ~(kHugePage - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kHugePage - 1);
    if (end > first && end - first <= kAhead + kProbe)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    // The probe stays taken, never written: what comes next is taken from the advised stretch
    // after it, not from the part of a huge page before it, which small pages back.
    junction::heapProbe = probe;
}

}  // namespace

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
    // The window is a program of its own, with threads of its own for as long as it is open:
    // it keeps the allocator's heaps as they are.
    if (junction::parseAnalyzeCommandLine(args).action !=
        junction::AnalyzeCommandLine::Action::Window) {
        // Every thread takes its arrays from the one heap that growHeapForHugePages readies:
        // the analysis's threads allocate a few large arrays each, not many small ones.
        mallopt(M_ARENA_MAX, 1);
        growHeapForHugePages();
    }
    try {
        return junction::runAnalyzeCommand(args, std::cin, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "junction-analyze: not enough memory for this input\n";
        return junction::kExitBadInput;
    }
}
