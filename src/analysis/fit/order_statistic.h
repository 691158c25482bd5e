#pragma once

#include <cstddef>
#include <span>

namespace junction::analysis {

// The value of rank k (0 for the smallest) among values >= 0: what std::nth_element puts at k,
// without reordering the values (with a NaN among them, what it puts there on a copy).
double kthSmallestOfNonNegative(std::span<const double> values, std::size_t k);

}  // namespace junction::analysis
