#pragma once

#include <QColor>
#include <QFont>
#include <string>

namespace junction {

// The chart font: "ＭＳ Ｐ明朝" where installed, else its metric-compatible substitute, at
// 12 pixels (9 points at 96 dots per inch).
QFont chartFont();

// The font of the scientific style: a sans face with superscript digits, the Japanese texts
// from the chart font's substitutes.
QFont scientificChartFont();

struct TChartSettings;
// The scientific style's settings on top of the chart's defaults.
TChartSettings scientificChartSettings();

// How a chart draws its axes, labels and legend. Classic: the characteristic charts' own rules
// (1-2-5 label steps, "#,##0.###" labels, the legend at the right, no margins). Scientific: for
// measured data, a handful of ticks with short labels and a common factor, SI prefixes,
// superscript units, 5 % margins, a legend inside the plot's emptiest corner or below it, and a
// double click that undoes the zoom.
enum class ChartStyle { Classic, Scientific };

// An axis' quantity in the scientific style: its title is "name (unit)", the unit with the SI
// prefix that suits the values when siPrefix is set. toUnit turns a plotted value into the unit
// (1e-12 for values in pF of the unit F).
struct AxisQuantity {
    std::string name;
    std::string unit;
    double toUnit = 1;
    bool siPrefix = false;
};

// What a chart shows and how it behaves, apart from its series. The defaults are the chart's own;
// a characteristic chart sets its texts and fonts on top of them.
struct TChartSettings {
    std::string title;
    std::string foot;
    std::string leftAxisTitle;
    std::string bottomAxisTitle;

    // Title and foot.
    QFont titleFont = chartFont();
    QColor titleColor = QColor(0, 0, 255);
    // Axis labels, axis titles and legend.
    QFont textFont = chartFont();
    QColor textColor = Qt::black;

    // Margins in percent of the chart's width (left, right) and height (top, bottom).
    int marginLeft = 3;
    int marginRight = 3;
    int marginTop = 4;
    int marginBottom = 4;
    // Pixels between the title (foot) and the region of axes and plot.
    int titleGap = 5;

    int axisLineWidth = 2;
    int tickLength = 4;
    int minorTickLength = 2;
    int minorTickCount = 3;

    bool legendVisible = true;
    // The legend's top edge, in percent of the chart's height below its top edge.
    int legendTopPercent = 10;
    int legendShadowSize = 3;
    // Gap between the legend and the rest, in percent of the chart area's width.
    int legendGapPercent = 3;

    // The left (Y) axis in decades: points whose Y is not positive are left out.
    bool leftAxisLogarithmic = false;

    ChartStyle style = ChartStyle::Classic;
    // Scientific style only: the axes' quantities (an empty name takes the axis title as it is),
    // and whether the automatic left range reaches 0.
    AxisQuantity leftQuantity;
    AxisQuantity bottomQuantity;
    bool leftIncludesZero = false;

    bool allowZoom = true;
    bool allowPanning = true;

    // Where the chart's points go out as data and images: the column titles of X and Y, with
    // the units the chart shows, and the file name offered when saving (without extension).
    std::string dataXTitle = "X";
    std::string dataYTitle = "Y";
    std::string exportName = "chart";
};

}  // namespace junction
