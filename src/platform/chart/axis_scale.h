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

// Value to pixel along one axis: the range's min lies at startPixel and its max at endPixel (for
// the left axis the start is the lower end, so endPixel < startPixel). A zero span puts every
// value at the middle. Works on halved values so that no span overflows, even -DBL_MAX..DBL_MAX.
class AxisMap {
public:
    AxisMap() = default;
    AxisMap(AxisRange range, double startPixel, double endPixel);

    double position(double value) const { return origin_ + (value * 0.5 - halfMin_) * scale_; }
    // The position rounded to whole pixels (half up), held within +-1e9 so it fits an int.
    int pixel(double value) const;
    // pixel() for a value within the range, which lies on the axis and so needs no holding: the
    // cheap rounding that the line of a million points takes.
    int pixelOnAxis(double value) const {
        // Truncation is floor for positive numbers; the shift makes every position on a widget
        // positive.
        constexpr int kShift = 1 << 24;
        return static_cast<int>(position(value) + (0.5 + kShift)) - kShift;
    }
    // The value at a pixel position; the range's min for a zero span.
    double value(double position) const;

private:
    double halfMin_ = 0;
    double scale_ = 0;  // pixels per half unit
    double origin_ = 0;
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
