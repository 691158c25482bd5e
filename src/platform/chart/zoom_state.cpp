/*
 * Turns mouse drags in pixels into axis ranges and stores the ranges that zooming or scrolling
 * sets. Pixel positions become values through each axis's AxisMap, and ZoomState::Hold widens
 * ranges that are too narrow before it keeps them. The bottom axis is treated as linear
 * throughout, while a logarithmic left axis is widened and shifted in decades.
 */
#include "platform/chart/zoom_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace junction {

namespace {

constexpr int kDragThreshold = 16;
constexpr double kLargest = std::numeric_limits<double>::max();

// Infinities become the largest finite double of their sign; NaN passes through unchanged.
double finite(double value) {
    return std::clamp(value, -kLargest, kLargest);
}

AxisRange ordered(double a, double b) {
    return {finite(std::min(a, b)), finite(std::max(a, b))};
}

}  // namespace

LeftDragAction leftDragAction(int dx, int dy) {
    const auto far = [](int d) { return d > kDragThreshold || d < -kDragThreshold; };
    // Both directions must pass the threshold: (40, 16) does nothing, (17, 17) zooms and (17, -17)
    // undoes.
    if (!far(dx) || !far(dy))
        return LeftDragAction::None;
    return dx > 0 && dy > 0 ? LeftDragAction::Zoom : LeftDragAction::Undo;
}

AxisRange keptAtLeastMinimumWidth(AxisRange range, AxisScale scale) {
    if (scale == AxisScale::Logarithmic) {
        const AxisMap map(range, 0, 1, AxisScale::Logarithmic);
        // The call uses the default linear scale, so the recursion ends after one step.
        const AxisRange kept = keptAtLeastMinimumWidth(map.AxisSpaceRange());
        return {map.fromAxis(kept.min), map.fromAxis(kept.max)};
    }
    if (range.max * 0.5 - range.min * 0.5 >= kMinimumHeldWidth * 0.5)
        return range;
    // Halving before adding keeps the sum finite where both ends are near the largest double.
    const double middle = range.min * 0.5 + range.max * 0.5;
    const AxisRange widened{middle - kMinimumHeldWidth / 2, middle + kMinimumHeldWidth / 2};
    // Around 1e20 adding 5e-11 changes nothing, so the widened range can collapse; it must not
    // replace a wider one.
    return widened.max - widened.min >= range.max - range.min ? widened : range;
}

PlotRanges zoomedRanges(const AxisMap& bottom, const AxisMap& left, double pressX, double pressY,
                        double releaseX, double releaseY) {
    return {ordered(bottom.value(pressX), bottom.value(releaseX)),
            ordered(left.value(pressY), left.value(releaseY))};
}

// Both ends move by the same limited shift, so the width is kept up to rounding instead of being
// squeezed at the limit.
AxisRange shiftedRange(AxisRange range, double shift) {
    if (std::isnan(shift))
        return range;
    // The room left to the limit; a difference that overflows is room enough.
    if (shift > 0)
        shift = std::min(shift, kLargest - range.max);
    else if (shift < 0)
        shift = std::max(shift, -kLargest - range.min);
    // The sums round: an end that lands a rounding beyond the limit is held there.
    return {finite(range.min + shift), finite(range.max + shift)};
}

AxisRange shiftedLogRange(AxisRange range, double decades) {
    const AxisMap map(range, 0, 1, AxisScale::Logarithmic);
    const AxisRange axis = map.AxisSpaceRange();
    // std::min and std::max below would ignore a limit that is NaN.
    if (std::isnan(decades) || std::isnan(axis.min) || std::isnan(axis.max))
        return range;
    static const double highest = std::log10(kLargest);
    static const double lowest = std::log10(std::numeric_limits<double>::denorm_min());
    if (decades > 0)
        decades = std::max(0.0, std::min(decades, highest - axis.max));
    else if (decades < 0)
        decades = std::min(0.0, std::max(decades, lowest - axis.min));
    // Returning early spares the ends the rounding of a trip through the logarithm.
    if (decades == 0)
        return range;
    return {map.fromAxis(axis.min + decades), map.fromAxis(axis.max + decades)};
}

PlotRanges scrolledRanges(const PlotRanges& current, const AxisMap& bottom, const AxisMap& left,
                          double fromX, double fromY, double toX, double toY) {
    // The value under the mouse at `from` must lie under it at `to`.
    const double shiftX = bottom.value(fromX) - bottom.value(toX);
    if (left.Scale() == AxisScale::Logarithmic) {
        // Equal pixel distances are equal ratios here, so a difference of values would not follow
        // the mouse.
        const double decades = left.axisValue(fromY) - left.axisValue(toY);
        return {shiftedRange(current.bottom, shiftX), shiftedLogRange(current.left, decades)};
    }
    const double shiftY = left.value(fromY) - left.value(toY);
    return {shiftedRange(current.bottom, shiftX), shiftedRange(current.left, shiftY)};
}

void ZoomState::Hold(const PlotRanges& ranges, AxisScale leftScale) {
    held_ = PlotRanges{keptAtLeastMinimumWidth(ranges.bottom),
                       keptAtLeastMinimumWidth(ranges.left, leftScale)};
}

}  // namespace junction
