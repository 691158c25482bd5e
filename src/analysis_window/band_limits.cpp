/*
 * Stops a dragged edge of a fit range at a measured voltage so that the range cannot shrink to too
 * few points.
 */
#include "analysis_window/band_limits.h"

#include <algorithm>

namespace junction {

namespace {

constexpr std::size_t kFewestVoltages = 3;

}  // namespace

VoltageBand heldBand(std::span<const double> voltages, VoltageBand before, VoltageBand dragged) {
    const bool loMoved = dragged.first != before.first;
    const bool hiMoved = dragged.second != before.second;
    if (voltages.size() < kFewestVoltages || loMoved == hiMoved)
        return dragged;
    const std::size_t n = voltages.size();
    if (hiMoved) {
        // The first voltage in the band, and the highest edge the band starts from.
        const std::size_t first = static_cast<std::size_t>(
            std::lower_bound(voltages.begin(), voltages.end(), dragged.first) - voltages.begin());
        // With voltages 1 to 5 V and the low edge at 1.5 V, the high edge stays at or above 4 V.
        // The clamp to the last voltage avoids indexing past the end.
        const std::size_t least = std::min(first + kFewestVoltages - 1, n - 1);
        dragged.second = std::max(dragged.second, voltages[least]);
        return dragged;
    }
    const std::size_t past = static_cast<std::size_t>(
        std::upper_bound(voltages.begin(), voltages.end(), dragged.second) - voltages.begin());
    // Mirrored: a high edge at 4.5 V has four voltages at or below it, so the low edge stays at or
    // below 2 V.
    const std::size_t most = past >= kFewestVoltages ? past - kFewestVoltages : 0;
    dragged.first = std::min(dragged.first, voltages[most]);
    return dragged;
}

}  // namespace junction
