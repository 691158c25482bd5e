#pragma once

#include "platform/chart/tchart.h"

namespace junction {

// Gives a chart the settings of the capacitance-voltage chart (Chart1) and adds its one series,
// Series2, which it returns.
TFastLineSeries* setUpCapacitanceChart(TChart& chart);

// The same for the inverse-square chart (Chart2) and its series Series1.
TFastLineSeries* setUpInverseSquareChart(TChart& chart);

// The Mott-Schottky plot of measured data: 1/C^2 against the voltage, the measured points as
// marks (series 0, which it returns) and the fitted line (series 1), in the characteristic
// charts' look.
TChartSeries* setUpMottSchottkyChart(TChart& chart);

}  // namespace junction
