#include "analysis/large_arrays.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// Older C libraries lack the name; older systems refuse the advice, which costs nothing then.
#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

namespace junction::analysis {

namespace {

constexpr std::size_t kHugePage = std::size_t{1} << 21;
// From this size an array is worth whole huge pages.
constexpr std::size_t kLargeBytes = 2 * kHugePage;
// What the allocator keeps before an array it maps on its own: a mapping of whole huge pages
// holds this much less than them.
constexpr std::size_t kAllocatorHeader = 32;

}  // namespace

void adviseHugePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (bytes < kLargeBytes)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t mask = kHugePage - 1;
    const std::uintptr_t outerFirst = start & ~mask;
    const std::uintptr_t outerLast = (start + bytes + mask) & ~mask;
    if (madvise(reinterpret_cast<void*>(outerFirst), outerLast - outerFirst, MADV_HUGEPAGE) == 0) {
        // The allocator wrote its headers before the advice, at the array's start and past its
        // end: small pages back the huge pages there then, unless they are made huge now
        // (whatever else they hold is kept).
        madvise(reinterpret_cast<void*>(outerFirst), kHugePage, MADV_COLLAPSE);
        madvise(reinterpret_cast<void*>(outerLast - kHugePage), kHugePage, MADV_COLLAPSE);
        return;
    }
    // The ends reach memory not mapped: the array is mapped on its own.
    const std::uintptr_t first = (start + mask) & ~mask;
    const std::uintptr_t last = (start + bytes) & ~mask;
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

std::size_t capacityToHugePageEnd(std::uintptr_t start, std::size_t capacity, std::size_t size,
                                  std::uintptr_t heapTop) {
    if (size == 0 || capacity > (SIZE_MAX - start) / size || capacity * size < kLargeBytes)
        return capacity;
    const std::uintptr_t end = start + capacity * size;
    const std::uintptr_t rounded = (end + kHugePage - 1) & ~(kHugePage - 1);
    // Only an array in the heap that reaches its top: elsewhere the allocator maps it on its
    // own, or other data follow it.
    if (!(start < heapTop && end <= heapTop && heapTop - end < kHugePage && heapTop < rounded))
        return capacity;
    return (rounded - start) / size;
}

std::size_t capacityToHugePageEnd(const void* data, std::size_t capacity, std::size_t size) {
    // Asking where the heap ends does not move it.
    return capacityToHugePageEnd(reinterpret_cast<std::uintptr_t>(data), capacity, size,
                                 reinterpret_cast<std::uintptr_t>(sbrk(0)));
}

std::size_t largeCapacity(std::size_t count, std::size_t size) {
    if (size == 0 || count > SIZE_MAX / size - kLargeBytes || count * size < kLargeBytes)
        return count;
    const std::size_t whole = (count * size + kAllocatorHeader + kHugePage - 1) & ~(kHugePage - 1);
    return (whole - kAllocatorHeader) / size;
}

}  // namespace junction::analysis
