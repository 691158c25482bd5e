#include "results/characteristic_charts.h"

namespace junction {

namespace {

struct CharacteristicTexts {
    const char* title;
    const char* leftAxisTitle;
    TColor seriesColor;
    // The plotted value's column title in data files, with the unit the chart shows.
    const char* dataYTitle;
    const char* exportName;
};

void applyCharacteristicSettings(TChart& chart, const CharacteristicTexts& texts) {
    TChartSettings settings = chart.Settings();
    settings.title = texts.title;
    settings.foot = "電圧(V)";
    settings.leftAxisTitle = texts.leftAxisTitle;
    settings.bottomAxisTitle.clear();
    settings.textFont = chartFont();
    settings.textColor = Qt::black;
    settings.dataXTitle = "voltage (V)";
    settings.dataYTitle = texts.dataYTitle;
    settings.exportName = texts.exportName;
    chart.SetSettings(std::move(settings));
}

TFastLineSeries* setUpCharacteristicChart(TChart& chart, const CharacteristicTexts& texts) {
    applyCharacteristicSettings(chart, texts);
    auto* series = chart.AddSeries(std::make_unique<TFastLineSeries>(texts.seriesColor));
    return static_cast<TFastLineSeries*>(series);
}

}  // namespace

TFastLineSeries* setUpCapacitanceChart(TChart& chart) {
    // The leading blank of the axis title is part of it. The chart plots C in picofarads.
    return setUpCharacteristicChart(
        chart, {"容量-電圧特性", " 容量C", clGreen, "C (pF)", "capacitance-voltage"});
}

TFastLineSeries* setUpInverseSquareChart(TChart& chart) {
    // The title's hyphen is the full-width U+FF0D. The chart plots a tenth of 1/C^2.
    return setUpCharacteristicChart(
        chart, {"1/C^2－電圧特性", "1/C^2", clRed, "0.1/C^2 (1/F^2)", "inverse-square-voltage"});
}

TChartSeries* setUpMottSchottkyChart(TChart& chart) {
    applyCharacteristicSettings(
        chart, {"Mott-Schottky", "1/C^2 (1/F^2)", clBlue, "1/C^2 (1/F^2)", "mott-schottky"});
    TChartSettings settings = chart.Settings();
    settings.foot = "V (V)";
    chart.SetSettings(std::move(settings));
    auto points = std::make_unique<TPointSeries>(clBlue);
    points->SetTitle("measured");
    TChartSeries* measured = chart.AddSeries(std::move(points));
    auto line = std::make_unique<TFastLineSeries>(clRed);
    line->SetTitle("fit");
    chart.AddSeries(std::move(line));
    return measured;
}

}  // namespace junction
