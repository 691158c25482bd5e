#include "analysis/fit/order_statistic.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace junction::analysis {

namespace {

// Below this many values one selection on a copy is as quick as counting.
constexpr std::size_t kCountedFrom = 1 << 16;
constexpr int kBucketBits = 16;
constexpr int kShift = 64 - kBucketBits;

double selectInCopy(std::span<const double> values, std::size_t k) {
    std::vector<double> copy(values.begin(), values.end());
    std::nth_element(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(k), copy.end());
    return copy[k];
}

}  // namespace

double kthSmallestOfNonNegative(std::span<const double> values, std::size_t k) {
    if (values.size() < kCountedFrom)
        return selectInCopy(values, k);
    // Doubles >= 0 order as their bits do: counting the leading bits finds the bucket that holds
    // rank k, and only that bucket is selected in. A NaN among them takes the general way.
    constexpr std::uint64_t kInfinity =
        std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity());
    std::vector<std::uint32_t> counts(std::size_t{1} << kBucketBits);
    for (const double value : values) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        if (bits > kInfinity)
            return selectInCopy(values, k);
        ++counts[bits >> kShift];
    }
    std::size_t bucket = 0;
    std::size_t below = 0;
    while (below + counts[bucket] <= k)
        below += counts[bucket++];
    std::vector<double> inBucket;
    inBucket.reserve(counts[bucket]);
    for (const double value : values) {
        if ((std::bit_cast<std::uint64_t>(value) >> kShift) == bucket)
            inBucket.push_back(value);
    }
    const std::size_t rank = k - below;
    std::nth_element(inBucket.begin(), inBucket.begin() + static_cast<std::ptrdiff_t>(rank),
                     inBucket.end());
    return inBucket[rank];
}

}  // namespace junction::analysis
