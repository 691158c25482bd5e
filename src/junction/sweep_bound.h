#pragma once

#include <cstddef>
#include <optional>

namespace junction {

// A sweep of more voltages than this is refused before anything changes: the log and the chart
// could not hold more in reasonable time and memory.
constexpr std::size_t kMaxSweepVoltages = 100000;

extern const char* const kTooManyPointsMessage;

// The number of voltages start, start + 1, ... (each sum rounded to double) not above end, or
// nothing when there are more than limit or the sequence never ends (adding 1 stops changing v).
std::optional<std::size_t> countSweepVoltages(double start, double end, std::size_t limit);

// Throws Exception(kTooManyPointsMessage) for a sweep beyond the bound or one that cannot end,
// which includes every start of magnitude 2^53 or more with start <= end.
void checkSweepBound(double start, double end);

}  // namespace junction
