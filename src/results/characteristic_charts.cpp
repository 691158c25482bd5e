#include "results/characteristic_charts.h"

namespace junction {

namespace {

TFastLineSeries* addLineSeries(TChart& chart, TColor color) {
    auto* series = chart.AddSeries(std::make_unique<TFastLineSeries>(color));
    return static_cast<TFastLineSeries*>(series);
}

}  // namespace

TFastLineSeries* setUpCapacitanceChart(TChart& chart) { return addLineSeries(chart, clGreen); }

TFastLineSeries* setUpInverseSquareChart(TChart& chart) { return addLineSeries(chart, clRed); }

}  // namespace junction
