#pragma once

#include <QColor>
#include <QFont>
#include <string>

namespace junction {

// The chart font: "ＭＳ Ｐ明朝" where installed, else its metric-compatible substitute, at
// 12 pixels (9 points at 96 dots per inch).
QFont chartFont();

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

    bool allowZoom = true;
    bool allowPanning = true;

    // Where the chart's points go out as data and images: the column titles of X and Y, with
    // the units the chart shows, and the file name offered when saving (without extension).
    std::string dataXTitle = "X";
    std::string dataYTitle = "Y";
    std::string exportName = "chart";
};

}  // namespace junction
