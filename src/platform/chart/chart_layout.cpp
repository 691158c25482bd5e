/*
 * Computes the rectangles, label positions and legend rows of a chart from its size, settings,
 * fonts and axis ranges, without drawing anything. Space is handed out from the outside in: the
 * legend takes the right side, title and foot the top and bottom, and the plot gets what the axis
 * texts leave. The order matters, because the plot's height decides the left labels, their width
 * decides the plot's left edge, and only then can the bottom labels be placed. The finished layout
 * rebuilds its axis maps from the stored ranges and plot rectangle, so positions computed later
 * agree with the labels.
 */
#include "platform/chart/chart_layout.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/chart/legend_layout.h"
#include "platform/chart/log_scale.h"
#include "platform/chart/value_format.h"

namespace junction {

namespace {

// Pixels between the pieces around the plot frame.
constexpr int kLabelGap = 2;      // tick end to label text
constexpr int kAxisTitleGap = 3;  // axis title to label texts

// Rounds to the nearest pixel, halves away from zero: 5 percent of 250 is 12.5 and gives 13.
int percentOf(int length, int percent) {
    return static_cast<int>(std::lround(length * percent / 100.0));
}

QString labelText(double value, const LayoutInput& in) {
    return QString::fromStdString(
        formatValueLabel(value, in.decimalSeparator, in.thousandsSeparator));
}

QString axisLabelText(double value, AxisScale scale, const LayoutInput& in) {
    if (scale == AxisScale::Logarithmic)
        return QString::fromStdString(formatLogLabel(value, in.decimalSeparator));
    return labelText(value, in);
}

// length and extent are pixels along the axis: the extent is the text height for the left axis and
// a text width for the bottom one. The rectangles stay empty here; layOutChart fills them in once
// the plot's edges are known.
std::vector<AxisLabel> axisLabels(AxisRange range, const AxisMap& map, int length, int extent,
                                  const LayoutInput& in) {
    std::vector<AxisLabel> labels;
    const AxisScale scale = map.Scale();
    const std::vector<double> values = scale == AxisScale::Logarithmic
                                           ? logLabelValues(range, length, extent)
                                           : labelValues(range, length, extent);
    for (const double value : values)
        labels.push_back({value, map.pixel(value), axisLabelText(value, scale, in), {}});
    return labels;
}

// Evenly between neighbouring labels on a linear axis.
std::vector<double> linearMinorTicks(const std::vector<AxisLabel>& labels, int count) {
    std::vector<double> ticks;
    for (std::size_t i = 1; i < labels.size(); ++i) {
        const double from = labels[i - 1].value, to = labels[i].value;
        // Labels 0 and 10 with a count of 4 give 2, 4, 6 and 8. Nothing is added before the first
        // label or after the last, and fewer than two labels give no ticks.
        for (int j = 1; j <= count; ++j)
            ticks.push_back(from + (to - from) * j / (count + 1));
    }
    return ticks;
}

// The legend's rows: the values of the points of a chart of one series, else the series' titles.
// Series left out of the legend take no row.
std::vector<const TChartSeries*> legendSeries(const LayoutInput& in) {
    std::vector<const TChartSeries*> listed;
    for (const TChartSeries* series : in.series) {
        if (series->ShowInLegend())
            listed.push_back(series);
    }
    return listed;
}

// A single series gives one row per point, whatever listed holds. With several, one series with
// points is enough to bring up all the listed titles, those of empty series included; if every
// series is empty there are no rows.
int legendRowCount(const LayoutInput& in, const std::vector<const TChartSeries*>& listed) {
    if (in.series.size() == 1)
        return in.series.front()->Count();
    int nonEmpty = 0;
    for (const TChartSeries* series : in.series)
        nonEmpty += series->Count() > 0 ? 1 : 0;
    return nonEmpty > 0 ? static_cast<int>(listed.size()) : 0;
}

// i counts points for a single series and entries of listed otherwise, so it must stay below
// legendRowCount. Each call adds one row and one marker, which keeps the two lists parallel; the
// markers point to the chart's own series.
void addLegendRow(int i, const LayoutInput& in, const std::vector<const TChartSeries*>& listed,
                  ChartLayout& out) {
    if (in.series.size() == 1) {
        const TChartSeries& series = *in.series.front();
        QString row = labelText(series.YValue(i), in);
        row += QLatin1Char(' ');
        row += QString::fromStdString(series.Label(i));
        out.legendRows.push_back(std::move(row));
        out.legendMarkers.push_back(&series);
    } else {
        const TChartSeries* series = listed[static_cast<std::size_t>(i)];
        out.legendRows.push_back(QString::fromStdString(series->Title()));
        out.legendMarkers.push_back(series);
    }
}

// Lays out the legend box at the right of the chart area and returns the region left of it.
int layOutLegend(const LayoutInput& in, const QFontMetrics& text, ChartLayout& out) {
    const TChartSettings& s = in.settings;
    const std::vector<const TChartSeries*> listed = legendSeries(in);
    const int count = legendRowCount(in, listed);
    if (!s.legendVisible || count == 0)
        return out.chartArea.right();

    using M = LegendMetrics;
    const int top = percentOf(in.size.height(), s.legendTopPercent);
    // The height the legend needs besides its rows. The shadow is counted so that it, too, ends
    // within the chart area.
    const int chrome = 2 * M::frame + 2 * M::paddingY + s.legendShadowSize;
    out.legendRowHeight = text.height();
    const int rows =
        legendRowsThatFit(count, top, out.chartArea.bottom(), out.legendRowHeight, chrome);
    if (rows == 0)
        return out.chartArea.right();

    // Only rows that fit are measured, so a long text further down does not widen the box.
    int widest = 0;
    out.legendRows.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        addLegendRow(i, in, listed, out);
        widest = std::max(widest, text.horizontalAdvance(out.legendRows.back()));
    }
    const int width = 2 * M::frame + 2 * M::paddingX + M::marker + M::markerGap + widest;
    const int height = 2 * M::frame + 2 * M::paddingY + rows * out.legendRowHeight;
    const int right = out.chartArea.right() - s.legendShadowSize;
    // QRect's right() is the last pixel inside, hence the + 1 to make the box end exactly at
    // right, with the shadow's width left free beside it.
    out.legend = QRect(right - width + 1, top, width, height);
    // With the legend's left at 300 and a gap of 12 pixels this returns 287, leaving pixels 288 to
    // 299 empty.
    return out.legend.left() - percentOf(out.chartArea.width(), s.legendGapPercent) - 1;
}

}  // namespace

AxisMap ChartLayout::BottomMap() const {
    return AxisMap(ranges.bottom, plot.left(), plot.right());
}

// The bottom pixel is the start of the axis, so larger values lie higher up although pixel rows
// count downwards.
AxisMap ChartLayout::LeftMap() const {
    return AxisMap(ranges.left, plot.bottom(), plot.top(), leftScale);
}

// On a logarithmic axis count has no effect; the ticks follow from the range and the axis length
// in pixels.
std::vector<double> ChartLayout::LeftMinorTicks(int count) const {
    if (leftScale == AxisScale::Logarithmic)
        return logMinorTickValues(ranges.left, plot.bottom() - plot.top());
    return linearMinorTicks(leftLabels, count);
}

std::vector<double> ChartLayout::BottomMinorTicks(int count) const {
    return linearMinorTicks(bottomLabels, count);
}

ChartLayout layOutChart(const LayoutInput& in) {
    const TChartSettings& s = in.settings;
    if (s.style == ChartStyle::Scientific)
        return layOutScientificChart(in);
    const QFontMetrics titleMetrics(s.titleFont);
    const QFontMetrics text(s.textFont);
    const int textHeight = text.height();

    ChartLayout out;
    out.ranges = in.ranges;
    out.leftScale = s.leftAxisLogarithmic ? AxisScale::Logarithmic : AxisScale::Linear;
    const int w = in.size.width(), h = in.size.height();
    // Both corners are inclusive pixels. A width of 400 with a 3 percent margin on each side runs
    // from 12 to 387, which leaves 12 pixels free at either end.
    out.chartArea =
        QRect(QPoint(percentOf(w, s.marginLeft), percentOf(h, s.marginTop)),
              QPoint(w - 1 - percentOf(w, s.marginRight), h - 1 - percentOf(h, s.marginBottom)));

    const int regionRight = layOutLegend(in, text, out);
    const int regionLeft = out.chartArea.left();
    // A wide legend can push the region's right end past its left; the width is then held at zero.
    const int regionWidth = std::max(regionRight - regionLeft + 1, 0);

    int regionTop = out.chartArea.top();
    int regionBottom = out.chartArea.bottom();
    if (!s.title.empty()) {
        out.title = QRect(regionLeft, regionTop, regionWidth, titleMetrics.height());
        regionTop = out.title.bottom() + 1 + s.titleGap;
    }
    if (!s.foot.empty()) {
        out.foot = QRect(regionLeft, regionBottom - titleMetrics.height() + 1, regionWidth,
                         titleMetrics.height());
        regionBottom = out.foot.top() - 1 - s.titleGap;
    }

    // Below the plot: the axis line, the ticks, the labels and the axis title.
    const int outside = s.axisLineWidth - 1 + s.tickLength + kLabelGap;
    // Leaves room so that the lowest text row ends exactly on regionBottom. With an axis line of 2
    // and ticks of 4, outside is 1 + 4 + 2 = 7, and the labels start 8 pixels below plotBottom.
    int plotBottom = regionBottom - outside - textHeight;
    if (!s.bottomAxisTitle.empty())
        plotBottom -= kAxisTitleGap + textHeight;
    // Above the plot: half a label, which is centred on the top edge.
    const int plotTop = regionTop + (textHeight + 1) / 2;
    // In a chart too low for its texts the plot shrinks to a single pixel row instead of turning
    // upside down.
    plotBottom = std::max(plotBottom, plotTop);

    // Built by hand because LeftMap() reads out.plot, which cannot be set before the left labels
    // have been measured. It uses the same top and bottom, so both maps give the same pixels.
    const AxisMap leftMap(out.ranges.left, plotBottom, plotTop, out.leftScale);
    out.leftLabels = axisLabels(out.ranges.left, leftMap, plotBottom - plotTop, textHeight, in);
    int widestLeftLabel = 0;
    for (const AxisLabel& label : out.leftLabels)
        widestLeftLabel = std::max(widestLeftLabel, text.horizontalAdvance(label.text));

    int labelsLeft = regionLeft;
    if (!s.leftAxisTitle.empty()) {
        // The title gets a column one text height wide, running along the whole height of the
        // plot.
        out.leftTitle = QRect(regionLeft, plotTop, textHeight, plotBottom - plotTop + 1);
        labelsLeft += textHeight + kAxisTitleGap;
    }

    // The bottom labels' extent is the wider of the texts of min and max; the labels at min and
    // max are centred on the plot's left and right edges, so half of it is kept free at each end.
    const int bottomExtent = std::max(text.horizontalAdvance(labelText(out.ranges.bottom.min, in)),
                                      text.horizontalAdvance(labelText(out.ranges.bottom.max, in)));
    const int halfBottomExtent = (bottomExtent + 1) / 2;
    // The larger need wins: left labels 30 wide with outside at 7 need 37 pixels, but a half
    // bottom label of 50 moves the edge to 50.
    const int plotLeft =
        std::max(labelsLeft + widestLeftLabel + outside, regionLeft + halfBottomExtent);
    const int plotRight = std::max(regionRight - halfBottomExtent, plotLeft);
    out.plot = QRect(QPoint(plotLeft, plotTop), QPoint(plotRight, plotBottom));

    // The left labels stand by their ticks, also where the plot keeps room for a bottom label.
    out.leftLabelsRight = plotLeft - outside - 1;
    for (AxisLabel& label : out.leftLabels) {
        const int width = text.horizontalAdvance(label.text);
        // Right-aligned: each text ends on leftLabelsRight and is centred vertically on its tick.
        label.rect = QRect(out.leftLabelsRight + 1 - width, label.position - textHeight / 2, width,
                           textHeight);
    }

    // BottomMap() reads out.ranges and out.plot, so both must be set before this call.
    out.bottomLabels =
        axisLabels(out.ranges.bottom, out.BottomMap(), plotRight - plotLeft, bottomExtent, in);
    out.bottomLabelsTop = plotBottom + outside + 1;
    for (AxisLabel& label : out.bottomLabels) {
        const int width = text.horizontalAdvance(label.text);
        label.rect = QRect(label.position - width / 2, out.bottomLabelsTop, width, textHeight);
    }
    if (!s.bottomAxisTitle.empty()) {
        out.bottomTitle = QRect(plotLeft, out.bottomLabelsTop + textHeight + kAxisTitleGap,
                                plotRight - plotLeft + 1, textHeight);
    }
    return out;
}

}  // namespace junction
