#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <string>
#include <vector>

#include "platform/chart/axis_scale.h"
#include "platform/chart/chart_series.h"
#include "platform/chart/chart_settings.h"
#include "platform/chart/zoom_state.h"

namespace junction {

struct AxisLabel {
    double value = 0;
    int position = 0;  // pixel along the axis: x for the bottom axis, y for the left axis
    QString text;
    QRect rect;  // where the text is drawn
};

// Where everything of one paint lies. Rectangles hold their edge pixels (QRect::right() and
// bottom() are the last pixels inside); an empty rectangle is not drawn.
struct ChartLayout {
    QRect chartArea;  // inside the margins
    QRect legend;     // the box without its shadow
    int legendRowHeight = 0;
    std::vector<QString> legendRows;
    // Whose marker each legend row shows: the only series' for a legend of its values, else
    // each series' own.
    std::vector<const TChartSeries*> legendMarkers;
    QRect title;
    QRect foot;
    QRect leftTitle;  // the strip in which the turned left-axis title is centred
    QRect bottomTitle;
    QRect plot;         // the plot frame
    PlotRanges ranges;  // what the axes show: automatic or held
    AxisScale leftScale = AxisScale::Linear;
    std::vector<AxisLabel> bottomLabels;
    std::vector<AxisLabel> leftLabels;
    int leftLabelsRight = 0;  // last pixel column of the left-axis label texts
    int bottomLabelsTop = 0;  // first pixel row of the bottom-axis label texts

    // Scientific style: the axis titles with their units, the common factors written at the
    // axis ends ("×10¹⁶", empty for none), and each legend row's place (marker and text), inside
    // the plot or below it.
    QString leftTitleText;
    QString bottomTitleText;
    QString leftFactor;
    QRect leftFactorRect;
    QString bottomFactor;
    QRect bottomFactorRect;
    std::vector<QRect> legendRowRects;
    bool legendBelow = false;

    // min at the plot's left edge, max at its right edge.
    AxisMap BottomMap() const;
    // min at the plot's bottom edge, max at its top edge, along the left axis' scale.
    AxisMap LeftMap() const;
    // The values of the minor ticks along the left axis.
    std::vector<double> LeftMinorTicks(int count) const;
    std::vector<double> BottomMinorTicks(int count) const;
};

struct LayoutInput {
    QSize size;
    const TChartSettings& settings;
    // Every series of the chart, the first one first; may be empty.
    std::vector<const TChartSeries*> series;
    PlotRanges ranges;
    std::string_view decimalSeparator;
    std::string_view thousandsSeparator;
};

// Legend box details in pixels: frame, padding, marker line and the gap before the text.
struct LegendMetrics {
    static constexpr int frame = 1;
    static constexpr int paddingY = 2;
    static constexpr int paddingX = 3;
    static constexpr int marker = 12;
    static constexpr int markerGap = 4;
};

ChartLayout layOutChart(const LayoutInput& input);
// The same for the scientific style (layOutChart hands it over by the settings' style).
ChartLayout layOutScientificChart(const LayoutInput& input);

// Scientific style: the legend's frame, padding, marker and gap in pixels.
struct ScientificLegendMetrics {
    static constexpr int inset = 6;  // from the plot frame
    static constexpr int padding = 4;
    static constexpr int marker = 22;
    static constexpr int markerGap = 6;
    static constexpr int itemGap = 16;  // between items side by side below the plot
};

}  // namespace junction
