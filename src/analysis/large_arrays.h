#pragma once

#include <cstddef>
#include <vector>

namespace junction::analysis {

// Asks the system to back [data, data + bytes) with huge pages where it can: a million-row
// array then costs a few page faults instead of thousands. Harmless where not supported.
void adviseHugePages(void* data, std::size_t bytes);

// Reserves room for count values and advises huge pages for a large array, before anything
// touches it.
template <typename T>
void reserveLarge(std::vector<T>& values, std::size_t count) {
    values.reserve(count);
    adviseHugePages(values.data(), values.capacity() * sizeof(T));
}

// The same, sized to count values (zero).
template <typename T>
void resizeLarge(std::vector<T>& values, std::size_t count) {
    reserveLarge(values, count);
    values.resize(count);
}

}  // namespace junction::analysis
