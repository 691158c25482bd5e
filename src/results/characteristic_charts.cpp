#include "results/characteristic_charts.h"

namespace junction {

namespace {

struct CharacteristicTexts {
    const char* title;
    const char* leftAxisTitle;
    TColor seriesColor;
};

TFastLineSeries* setUpCharacteristicChart(TChart& chart, const CharacteristicTexts& texts) {
    TChartSettings settings = chart.Settings();
    settings.title = texts.title;
    settings.foot = "電圧(V)";
    settings.leftAxisTitle = texts.leftAxisTitle;
    settings.bottomAxisTitle.clear();
    settings.textFont = chartFont();
    settings.textColor = Qt::black;
    chart.SetSettings(std::move(settings));
    auto* series = chart.AddSeries(std::make_unique<TFastLineSeries>(texts.seriesColor));
    return static_cast<TFastLineSeries*>(series);
}

}  // namespace

TFastLineSeries* setUpCapacitanceChart(TChart& chart) {
    // The leading blank of the axis title is part of it.
    return setUpCharacteristicChart(chart, {"容量-電圧特性", " 容量C", clGreen});
}

TFastLineSeries* setUpInverseSquareChart(TChart& chart) {
    // The title's hyphen is the full-width U+FF0D.
    return setUpCharacteristicChart(chart, {"1/C^2－電圧特性", "1/C^2", clRed});
}

}  // namespace junction
