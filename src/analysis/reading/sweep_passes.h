#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace junction::analysis {

// Rows [first, end) of a table.
struct RowRange {
    std::size_t first = 0;
    std::size_t end = 0;
};

// The passes of a voltage that sweeps over its range several times: a pass ends where the
// voltage comes back inside the range the pass has covered (a hold at one voltage is no
// return). Empty when the rows are one pass, or when the passes are not sweeps: one of them
// has fewer than three voltages or covers less than half the whole range, or two after one
// another share less than half the narrower one's range (unsorted rows, a stray point, a
// drifting hold).
std::vector<RowRange> repeatedSweeps(std::span<const double> voltage);

}  // namespace junction::analysis
