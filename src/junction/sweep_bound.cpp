#include "junction/sweep_bound.h"

#include <cmath>

#include "junction/numeric_model.h"
#include "platform/exceptions.h"

namespace junction {

const char* const kTooManyPointsMessage = "測定点が多すぎます（最大 100000 点）";

namespace {

constexpr double kTwoToThe53 = 9007199254740992.0;

}  // namespace

std::optional<std::size_t> countSweepVoltages(double start, double end, std::size_t limit) {
    // From a whole number below 2^53 every step is exact, so the count follows directly.
    if (start == std::trunc(start) && std::fabs(start) < kTwoToThe53 && end < kTwoToThe53) {
        if (!(start <= end))
            return 0;
        const double count = std::floor(end) - start + 1;
        if (count > static_cast<double>(limit))
            return std::nullopt;
        return static_cast<std::size_t>(count);
    }
    // Otherwise stepping the same doubles as the sweep is exact and cheap next to the sweep itself,
    // and catches a run that stalls on its way past 2^53.
    std::size_t count = 0;
    for (double v = start; v <= end;) {
        if (++count > limit)
            return std::nullopt;
        const double next = static_cast<double>(static_cast<long double>(v) + 1.0L);
        if (next == v)
            return std::nullopt;
        v = next;
    }
    return count;
}

void checkSweepBound(double start, double end) {
    if (start <= end && std::fabs(start) >= kTwoToThe53) {
        throw Exception(kTooManyPointsMessage);
    }
    if (!countSweepVoltages(start, end, kMaxSweepVoltages)) {
        throw Exception(kTooManyPointsMessage);
    }
}

}  // namespace junction
