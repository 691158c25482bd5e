#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chart/axis_scale.h"

namespace junction {

// The ticks of an axis in the scientific style: a handful of round values with short labels.
// Pure arithmetic; the layout measures the texts through `extent`.

// How long a label is along its axis, in pixels (its width on a horizontal axis, its height on a
// vertical one).
using LabelExtent = std::function<double(std::string_view label)>;

struct TickSpacing {
    // Neighbouring ticks at least this many pixels apart, whatever their labels.
    double minimumPitch = 40;
    // And their labels at least this far apart.
    double labelGap = 8;
};

struct AxisTicks {
    std::vector<double> values;  // in the axis' values, ascending
    std::vector<std::string> labels;
    // The common factor written once at the axis end: labels show value x scale / 10^exponent;
    // 0 when there is none.
    int exponent = 0;
};

// The fewest and most ticks a linear axis gets where its length allows.
constexpr int kFewestTicks = 4;
constexpr int kMostTicks = 8;

// Ticks at multiples of 1, 2, 2.5 or 5 times a power of ten: the most, up to kMostTicks, whose
// labels stand apart along `axisLength` pixels, but at least kFewestTicks where labels can be
// squeezed that close. `scale` turns a value into the shown number (1e-3 for an axis of pF shown
// in nF). Magnitudes from 1e4 up or below 1e-2 get a common factor 10^exponent.
AxisTicks linearTicks(AxisRange range, double axisLength, double scale, const LabelExtent& extent,
                      TickSpacing spacing = {});

// Ticks of a logarithmic axis: powers of ten ("10¹⁶"), every second, third... decade where they
// would crowd; where fewer than kFewestTicks powers lie in the range, 1, 2 and 5 times them
// ("2×10¹⁵"), and failing that the linear ticks within the range.
AxisTicks logarithmicTicks(AxisRange range, double axisLength, const LabelExtent& extent,
                           TickSpacing spacing = {});

// "10" with the exponent in superscript digits: 10¹⁶, 10⁻³.
std::string powerOfTenText(int exponent);
// The exponent alone in superscript digits, with a superscript minus: ⁻¹⁵.
std::string superscriptText(int exponent);

// The SI prefix that shows values up to `largestMagnitude` (in the base unit) with one to three
// integer digits: its exponent (a multiple of 3 from -15 to 12) and symbol ("p", "n", "µ", "").
struct SiPrefix {
    int exponent = 0;
    const char* symbol = "";
};
SiPrefix siPrefixFor(double largestMagnitude);

// A range widened by `fraction` of its span at each end (of its decades on a logarithmic axis),
// so that points on the limits are drawn whole; a zero span is widened about its value.
AxisRange paddedRange(AxisRange range, double fraction, AxisScale scale);

}  // namespace junction
