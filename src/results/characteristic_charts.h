#pragma once

#include "platform/chart/tchart.h"

namespace junction {

// Gives a chart the settings of the capacitance-voltage chart (Chart1) and adds its one series,
// Series2, which it returns.
TFastLineSeries* setUpCapacitanceChart(TChart& chart);

// The same for the inverse-square chart (Chart2) and its series Series1.
TFastLineSeries* setUpInverseSquareChart(TChart& chart);

}  // namespace junction
