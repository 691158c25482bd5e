#pragma once

#include <span>
#include <utility>

namespace junction {

// A fit range being dragged, its edges as [lo, hi].
using VoltageBand = std::pair<double, double>;

// The band a drag may reach: an edge moved towards or past the other stops where the range
// still holds three of the measured voltages (sorted, distinct), the fewest a line is fitted
// to. A band moved whole, or over fewer voltages than that, is left as dragged.
VoltageBand heldBand(std::span<const double> voltages, VoltageBand before, VoltageBand dragged);

}  // namespace junction
