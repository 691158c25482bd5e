#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace junction::analysis {

// Asks the system to back the huge pages (2 MiB) that [data, data + bytes) touches with huge
// pages where it can: a million-row array then costs a few page faults instead of thousands.
// The whole pages at its ends too, where they are the heap's (what else lies there only
// becomes eligible); else only those inside it. Harmless where not supported.
void adviseHugePages(void* data, std::size_t bytes);

// The number of values of `size` bytes at least count to make room for in a large array: as
// many as fill whole huge pages where the allocator maps the array on its own (the system then
// puts it at a huge page's start), count where small.
std::size_t largeCapacity(std::size_t count, std::size_t size);

// For an array of `capacity` values of `size` bytes at `start` that ends at the top of the
// allocator's heap (heapTop), short of a huge page boundary: the capacity that ends it at that
// boundary (the heap then grows to hold its last huge page whole); else capacity.
std::size_t capacityToHugePageEnd(std::uintptr_t start, std::size_t capacity, std::size_t size,
                                  std::uintptr_t heapTop);
// The same for an array at data and the heap as it is now.
std::size_t capacityToHugePageEnd(const void* data, std::size_t capacity, std::size_t size);

// Reserves room for count values and advises huge pages for a large array, before anything
// touches it.
template <typename T>
void reserveLarge(std::vector<T>& values, std::size_t count) {
    values.reserve(largeCapacity(count, sizeof(T)));
    if (values.empty()) {
        // Let go first, so that the larger array takes the place of this one at the heap's top.
        const std::size_t ending =
            capacityToHugePageEnd(values.data(), values.capacity(), sizeof(T));
        if (ending > values.capacity()) {
            values = std::vector<T>();
            values.reserve(ending);
        }
    }
    adviseHugePages(values.data(), values.capacity() * sizeof(T));
}

// The same, sized to count values (zero).
template <typename T>
void resizeLarge(std::vector<T>& values, std::size_t count) {
    reserveLarge(values, count);
    values.resize(count);
}

}  // namespace junction::analysis
