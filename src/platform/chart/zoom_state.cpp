#include "platform/chart/zoom_state.h"

#include <algorithm>

namespace junction {

namespace {

constexpr int kDragThreshold = 16;

AxisRange ordered(double a, double b) {
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace

LeftDragAction leftDragAction(int dx, int dy) {
    const auto far = [](int d) { return d > kDragThreshold || d < -kDragThreshold; };
    if (!far(dx) || !far(dy))
        return LeftDragAction::None;
    return dx > 0 && dy > 0 ? LeftDragAction::Zoom : LeftDragAction::Undo;
}

AxisRange keptAtLeastMinimumWidth(AxisRange range) {
    if (range.max * 0.5 - range.min * 0.5 >= kMinimumHeldWidth * 0.5)
        return range;
    const double middle = range.min * 0.5 + range.max * 0.5;
    const AxisRange widened{middle - kMinimumHeldWidth / 2, middle + kMinimumHeldWidth / 2};
    return widened.max - widened.min >= range.max - range.min ? widened : range;
}

PlotRanges zoomedRanges(const AxisMap& bottom, const AxisMap& left, double pressX, double pressY,
                        double releaseX, double releaseY) {
    return {ordered(bottom.value(pressX), bottom.value(releaseX)),
            ordered(left.value(pressY), left.value(releaseY))};
}

PlotRanges scrolledRanges(const PlotRanges& current, const AxisMap& bottom, const AxisMap& left,
                          double fromX, double fromY, double toX, double toY) {
    // The value under the mouse at `from` must lie under it at `to`.
    const double shiftX = bottom.value(fromX) - bottom.value(toX);
    const double shiftY = left.value(fromY) - left.value(toY);
    return {{current.bottom.min + shiftX, current.bottom.max + shiftX},
            {current.left.min + shiftY, current.left.max + shiftY}};
}

void ZoomState::Hold(const PlotRanges& ranges) {
    held_ =
        PlotRanges{keptAtLeastMinimumWidth(ranges.bottom), keptAtLeastMinimumWidth(ranges.left)};
}

}  // namespace junction
