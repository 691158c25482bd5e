#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/chart/axis_scale.h"
#include "platform/chart/chart_series.h"

namespace junction {

// The arithmetic of a logarithmic axis. Values that are zero, negative or NaN have no place on
// it: the ranges given here hold positive values only.

// Whole decades around the values: from the power of ten at or below the smallest to the one at
// or above the largest. A single power of ten spans the decades either side of it; no values at
// all give 1 to 10. Bounds stay within the positive finite doubles.
AxisRange logAutomaticRange(const ValueRange& positiveValues);

// The values to label, each at least one label's room from the next along an axis of
// `axisLength` pixels: the powers of ten within the range (every second, fifth, tenth... decade
// where the decades are short); where fewer than two decades lie in the range, 1, 2 and 5 times
// the powers of ten, else 1 to 9 times them, else the linear axis' labels. A zero span gets its
// one value.
std::vector<double> logLabelValues(AxisRange range, double axisLength, double labelExtent);

// The minor ticks: 2 to 9 times each power of ten, within the range, where a decade is at least
// kMinorTickDecadeLength pixels long (shorter decades would fill with ticks); none otherwise.
constexpr double kMinorTickDecadeLength = 12;
std::vector<double> logMinorTickValues(AxisRange range, double axisLength);

// A label of a logarithmic axis: mantissa and decimal exponent, "1E15", "2E-3", "2,5E7" with
// the decimal separator given; the shortest mantissa that reads back to the value.
std::string formatLogLabel(double value, std::string_view decimalSeparator);

}  // namespace junction
