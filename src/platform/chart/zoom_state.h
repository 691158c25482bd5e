#pragma once

#include <optional>

#include "platform/chart/axis_scale.h"

namespace junction {

// The ranges of the two drawn axes.
struct PlotRanges {
    AxisRange bottom;
    AxisRange left;

    friend bool operator==(const PlotRanges&, const PlotRanges&) = default;
};

// What releasing the left button does after a drag of (dx, dy) pixels (y grows downwards).
enum class LeftDragAction { None, Zoom, Undo };

// More than 16 pixels both ways: towards the lower right zooms, any other direction undoes the
// zoom; anything smaller does nothing.
LeftDragAction leftDragAction(int dx, int dy);

// A range set by zoom or scroll is kept at least this wide.
constexpr double kMinimumHeldWidth = 1e-10;

// Widens a narrower range about its middle. Where doubles are too coarse for that (huge values)
// the range stays as it is, and the zero-span rules apply to it. A logarithmic range is kept at
// least this many decades wide, about its middle in decades.
AxisRange keptAtLeastMinimumWidth(AxisRange range, AxisScale scale = AxisScale::Linear);

// The ranges that the zoom rectangle from `press` to `release` covers (pixel positions). A corner
// beyond the double range, released outside the plot, covers up to the largest finite double.
PlotRanges zoomedRanges(const AxisMap& bottom, const AxisMap& left, double pressX, double pressY,
                        double releaseX, double releaseY);

// The range moved by `shift`, with the shift limited so that both ends stay within the finite
// doubles, as the automatic range holds its own ends there. An end already at the limit stops the
// range from moving further that way; a NaN shift moves nothing.
AxisRange shiftedRange(AxisRange range, double shift);

// A logarithmic range moved by `decades`, with the shift limited so that both ends stay within
// the positive finite doubles.
AxisRange shiftedLogRange(AxisRange range, double decades);

// The ranges shifted so that the content under the mouse follows it from `from` to `to`, as far
// as shiftedRange allows; along a logarithmic map by decades, as far as shiftedLogRange allows.
PlotRanges scrolledRanges(const PlotRanges& current, const AxisMap& bottom, const AxisMap& left,
                          double fromX, double fromY, double toX, double toY);

// The axes either scale automatically or hold a range set by zoom or scroll. A held range is
// independent of the points: it outlives ClearPoints and AddPoint until the zoom is undone.
class ZoomState {
public:
    bool IsHeld() const { return held_.has_value(); }
    PlotRanges Current(const PlotRanges& automatic) const { return held_.value_or(automatic); }
    void Hold(const PlotRanges& ranges, AxisScale leftScale = AxisScale::Linear);
    // Back to automatic scaling, the setting the axes had before the first zoom or scroll.
    void Undo() { held_.reset(); }

private:
    std::optional<PlotRanges> held_;
};

}  // namespace junction
