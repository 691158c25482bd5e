/*
 * Decides which edge of a band a mouse press takes hold of and where a dragged edge lands.
 * Grabbing is judged in pixels through the bottom axis map, whereas dragging compares axis values,
 * so the pointer's position has to be converted before a drag. No state is kept: the band passed
 * in stays as it is and a changed copy is returned.
 */
#include "platform/chart/band.h"

#include <algorithm>
#include <cmath>

namespace junction {

BandEdge grabbedBandEdge(const BandRange& band, const AxisMap& bottom, double x) {
    const double toLow = std::fabs(x - bottom.position(band.lo));
    const double toHigh = std::fabs(x - bottom.position(band.hi));
    const bool low = toLow <= kBandGrabPixels, high = toHigh <= kBandGrabPixels;
    if (low && high) {
        if (toLow != toHigh)
            return toLow < toHigh ? BandEdge::Low : BandEdge::High;
        // Both edges on one pixel: the side of the press says which way the user pulls.
        return x < bottom.position(band.lo) ? BandEdge::Low : BandEdge::High;
    }
    if (low)
        return BandEdge::Low;
    return high ? BandEdge::High : BandEdge::None;
}

double nearestSnapValue(std::span<const double> sorted, double x) {
    if (sorted.empty() || std::isnan(x))
        return x;
    const auto above = std::lower_bound(sorted.begin(), sorted.end(), x);
    if (above == sorted.begin())
        return *above;
    if (above == sorted.end())
        return sorted.back();
    // Here lower < x <= upper. For 2 and 4 with x = 3 both distances are 1, so the strict
    // comparison fails and 2 is returned.
    const double upper = *above, lower = *(above - 1);
    return upper - x < x - lower ? upper : lower;
}

BandRange draggedBand(const BandRange& band, BandEdge edge, double x,
                      std::span<const double> sortedSnapValues) {
    if (edge == BandEdge::None || std::isnan(x))
        return band;
    const std::span<const double> snaps = sortedSnapValues;
    BandRange moved = band;
    const double value = nearestSnapValue(snaps, x);
    if (edge == BandEdge::Low) {
        moved.lo = value;
        if (snaps.empty()) {
            moved.lo = std::min(value, band.hi);
        } else if (value >= band.hi) {
            // The last snap value below the high edge, if there is one.
            const auto below = std::lower_bound(snaps.begin(), snaps.end(), band.hi);
            // With snap values 1, 2, 3, 4 and a band from 1 to 3, a low edge dragged to 3.8 snaps
            // to 4, which is past 3, so it falls back to 2.
            moved.lo = below == snaps.begin() ? band.lo : *(below - 1);
        }
    } else {
        moved.hi = value;
        if (snaps.empty()) {
            moved.hi = std::max(value, band.lo);
        } else if (value <= band.lo) {
            // upper_bound steps over repeats of band.lo, so the high edge ends strictly above it.
            const auto above = std::upper_bound(snaps.begin(), snaps.end(), band.lo);
            moved.hi = above == snaps.end() ? band.hi : *above;
        }
    }
    return moved;
}

}  // namespace junction
