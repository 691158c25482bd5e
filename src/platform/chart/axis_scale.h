#pragma once

#include <vector>

#include "platform/chart/chart_series.h"

namespace junction {

// The value range an axis shows.
struct AxisRange {
    double min = 0;
    double max = 0;

    friend bool operator==(const AxisRange&, const AxisRange&) = default;
};

// An automatically scaled axis spans exactly the smallest to the largest value, with no margin;
// no values at all give 0 to 0. Infinite bounds are held at the largest finite double so that the
// pixel map stays finite.
AxisRange automaticRange(const ValueRange& values);

// How values lie along an axis: evenly, or evenly in their logarithm (decades equally long).
enum class AxisScale { Linear, Logarithmic };

// Value to pixel along one axis: the range's min lies at startPixel and its max at endPixel (for
// the left axis the start is the lower end, so endPixel < startPixel). A zero span puts every
// value at the middle. Works on halved values so that no span overflows, even -DBL_MAX..DBL_MAX.
// A logarithmic map does the same in "axis space", the decimal logarithm of the values; there a
// value that is zero or negative is NaN, which lies nowhere on the axis. A logarithmic range
// must be positive.
class AxisMap {
public:
    AxisMap() = default;
    AxisMap(AxisRange range, double startPixel, double endPixel,
            AxisScale scale = AxisScale::Linear);

    AxisScale Scale() const { return scale_; }
    // A value in axis space and back.
    double toAxis(double value) const {
        if (scale_ == AxisScale::Linear)
            return value;
        return logOf(value);
    }
    double fromAxis(double axisValue) const;
    // The range in axis space.
    AxisRange AxisSpaceRange() const { return {halfMin_ * 2, halfMax_ * 2}; }

    double position(double value) const { return axisPosition(toAxis(value)); }
    double axisPosition(double axisValue) const {
        return origin_ + (axisValue * 0.5 - halfMin_) * pixelsPerHalfUnit_;
    }
    // The position rounded to whole pixels (half up), held within +-1e9 so it fits an int.
    int pixel(double value) const;
    // pixel() for a value within the range, which lies on the axis and so needs no holding: the
    // cheap rounding that the line of a million points takes.
    int pixelOnAxis(double value) const { return axisPixelOnAxis(toAxis(value)); }
    int axisPixelOnAxis(double axisValue) const {
        // Truncation is floor for positive numbers; the shift makes every position on a widget
        // positive.
        constexpr int kShift = 1 << 24;
        return static_cast<int>(axisPosition(axisValue) + (0.5 + kShift)) - kShift;
    }
    // The value at a pixel position; the range's min for a zero span.
    double value(double position) const { return fromAxis(axisValue(position)); }
    double axisValue(double position) const;

private:
    static double logOf(double value);

    double halfMin_ = 0;
    double halfMax_ = 0;
    double pixelsPerHalfUnit_ = 0;  // pixels per half unit of axis space
    double origin_ = 0;
    AxisScale scale_ = AxisScale::Linear;
};

int roundToPixel(double position);

// The room one label needs: its extent plus the labels' separation of 10 %.
double labelRoom(double labelExtent);

// The label step: the first of 1, 2, 5 times a power of ten, starting at 1 when the span is 1 or
// more and at 1e-12 otherwise, at which neighbouring labels lie at least one label's room apart.
// 0 when the axis is too short for one label or the span is zero.
double labelStep(AxisRange range, double axisLength, double labelExtent);

// The values to label: every multiple of the step within the range, both ends included. An axis
// whose range has zero span gets its one common value, when one label fits.
std::vector<double> labelValues(AxisRange range, double axisLength, double labelExtent);

}  // namespace junction
