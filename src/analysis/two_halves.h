#pragma once

#include <cstddef>
#include <thread>

namespace junction::analysis {

// Does work(first, end) over the items [0, n): in two halves at once, the second on a thread of
// its own, from `from` items on; in one go below. Each call must touch only its own items.
template <typename Work>
void inTwoHalves(std::size_t n, std::size_t from, const Work& work) {
    if (n < from) {
        work(std::size_t{0}, n);
        return;
    }
    std::thread second([&work, n] { work(n / 2, n); });
    work(std::size_t{0}, n / 2);
    second.join();
}

}  // namespace junction::analysis
