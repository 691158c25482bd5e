// The scientific style's layout: titles, axes with a handful of ticks and short labels, and a
// legend that never takes room from the plot's side.
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/chart/chart_layout.h"
#include "platform/chart/scientific_ticks.h"

namespace junction {

namespace {

constexpr int kAreaInset = 6;     // chart edge to everything else
constexpr int kTitleGap = 4;      // title to the plot
constexpr int kLabelGap = 3;      // tick end to label text
constexpr int kAxisTitleGap = 4;  // label texts to the axis title
// Points sampled per series when looking for the legend's corner: enough to see where the data
// lie, few enough for every layout.
constexpr std::size_t kLegendSamples = 1000;
// A corner that would cover more of the sampled points than this is no place for the legend.
constexpr double kLegendCoverLimit = 0.01;
// A legend below the axis leaves the plot at least this share of the chart's height.
constexpr double kSmallestPlotShare = 0.4;

using M = ScientificLegendMetrics;

struct AxisText {
    QString title;
    double scale = 1;
};

// The title "name (unit)" with the unit's SI prefix for the values shown, and the scale that
// turns values into numbers in that unit.
AxisText axisText(const AxisQuantity& quantity, const std::string& plainTitle, AxisRange range,
                  AxisScale axisScale) {
    AxisText text;
    if (quantity.name.empty()) {
        text.title = QString::fromStdString(plainTitle);
        return text;
    }
    std::string unit = quantity.unit;
    text.scale = quantity.toUnit;
    if (quantity.siPrefix && axisScale == AxisScale::Linear) {
        const double largest =
            std::max(std::fabs(range.min), std::fabs(range.max)) * quantity.toUnit;
        const SiPrefix prefix = siPrefixFor(largest);
        unit = prefix.symbol + unit;
        text.scale = quantity.toUnit / std::pow(10.0, prefix.exponent);
    }
    text.title =
        QString::fromStdString(unit.empty() ? quantity.name : quantity.name + " (" + unit + ")");
    return text;
}

QString withSeparator(const std::string& label, std::string_view decimalSeparator) {
    QString text = QString::fromStdString(label);
    if (decimalSeparator != ".")
        text.replace(QLatin1Char('.'),
                     QString::fromUtf8(decimalSeparator.data(),
                                       static_cast<qsizetype>(decimalSeparator.size())));
    return text;
}

QString factorText(int exponent) {
    return exponent == 0 ? QString() : QString::fromStdString("×" + powerOfTenText(exponent));
}

AxisTicks ticksFor(AxisRange range, AxisScale scale, double length, double valueScale,
                   const LabelExtent& extent, TickSpacing spacing) {
    if (scale == AxisScale::Logarithmic)
        return logarithmicTicks(range, length, extent, spacing);
    return linearTicks(range, length, valueScale, extent, spacing);
}

std::vector<AxisLabel> labelsOf(const AxisTicks& ticks, const AxisMap& map,
                                std::string_view decimalSeparator) {
    std::vector<AxisLabel> labels;
    for (std::size_t i = 0; i < ticks.values.size(); ++i) {
        labels.push_back({ticks.values[i],
                          map.pixel(ticks.values[i]),
                          withSeparator(ticks.labels[i], decimalSeparator),
                          {}});
    }
    return labels;
}

std::vector<const TChartSeries*> listedSeries(const LayoutInput& in) {
    std::vector<const TChartSeries*> listed;
    bool anyPoints = false;
    for (const TChartSeries* series : in.series) {
        anyPoints = anyPoints || series->Count() > 0;
        if (series->ShowInLegend())
            listed.push_back(series);
    }
    if (!in.settings.legendVisible || !anyPoints)
        return {};
    return listed;
}

// Where the series' points lie in pixels, a sample of each: a mark series by every so many
// points, a line also between its points (a fitted line has only two).
std::vector<QPoint> samplePixels(const LayoutInput& in, const ChartLayout& layout) {
    std::vector<QPoint> pixels;
    const AxisMap bottom = layout.BottomMap();
    const AxisMap left = layout.LeftMap();
    const auto add = [&](double x, double y) {
        const double px = bottom.position(x), py = left.position(y);
        if (std::isfinite(px) && std::isfinite(py))
            pixels.emplace_back(roundToPixel(px), roundToPixel(py));
    };
    for (const TChartSeries* series : in.series) {
        const int count = series->Count();
        if (count == 0)
            continue;
        const int every = std::max(1, static_cast<int>(count / kLegendSamples));
        const bool fillIn = series->DrawsLine() && count < 64;
        for (int i = 0; i < count; i += every) {
            add(series->XValue(i), series->YValue(i));
            if (fillIn && i + 1 < count) {
                for (int k = 1; k < 16; ++k) {
                    const double t = k / 16.0;
                    add(series->XValue(i) + (series->XValue(i + 1) - series->XValue(i)) * t,
                        series->YValue(i) + (series->YValue(i + 1) - series->YValue(i)) * t);
                }
            }
        }
    }
    return pixels;
}

struct LegendSize {
    int width = 0;
    int rowHeight = 0;
    std::vector<int> textWidths;
};

LegendSize legendSize(const std::vector<QString>& rows, const QFontMetrics& text) {
    LegendSize size;
    size.rowHeight = text.height();
    int widest = 0;
    for (const QString& row : rows) {
        size.textWidths.push_back(text.horizontalAdvance(row));
        widest = std::max(widest, size.textWidths.back());
    }
    size.width = 2 * M::padding + M::marker + M::markerGap + widest;
    return size;
}

// The legend items below the plot, side by side as far as they go: the height they take.
int belowHeight(const LegendSize& size, int width) {
    int lines = 1, x = 0;
    for (const int textWidth : size.textWidths) {
        const int item = M::marker + M::markerGap + textWidth;
        if (x > 0 && x + item > width) {
            ++lines;
            x = 0;
        }
        x += item + M::itemGap;
    }
    return lines * size.rowHeight + kAxisTitleGap;
}

// Everything but the legend, with `reservedBelow` pixels kept free under the axis title.
ChartLayout layOutAxes(const LayoutInput& in, int reservedBelow) {
    const TChartSettings& s = in.settings;
    const QFontMetrics text(s.textFont);
    const QFontMetrics titleMetrics(s.titleFont);
    const int th = text.height();

    ChartLayout out;
    out.ranges = in.ranges;
    out.leftScale = s.leftAxisLogarithmic ? AxisScale::Logarithmic : AxisScale::Linear;
    out.chartArea = QRect(0, 0, in.size.width(), in.size.height())
                        .adjusted(kAreaInset, kAreaInset, -kAreaInset, -kAreaInset);
    const QRect& area = out.chartArea;

    int top = area.top();
    if (!s.title.empty()) {
        out.title = QRect(area.left(), top, area.width(), titleMetrics.height());
        top = out.title.bottom() + 1 + kTitleGap;
    }
    const AxisText leftText =
        axisText(s.leftQuantity, s.leftAxisTitle, in.ranges.left, out.leftScale);
    const AxisText bottomText =
        axisText(s.bottomQuantity, s.bottomAxisTitle, in.ranges.bottom, AxisScale::Linear);
    out.leftTitleText = leftText.title;
    out.bottomTitleText = bottomText.title;

    // Above the plot: a line for the left axis' factor, which also keeps the top label whole.
    const int plotTop = top + th;
    const int outside = s.axisLineWidth - 1 + s.tickLength + kLabelGap;
    int plotBottom = area.bottom() - reservedBelow - outside - th;
    if (!out.bottomTitleText.isEmpty())
        plotBottom -= kAxisTitleGap + th;
    plotBottom = std::max(plotBottom, plotTop);

    const AxisMap leftMap(in.ranges.left, plotBottom, plotTop, out.leftScale);
    const AxisTicks leftTicks =
        ticksFor(in.ranges.left, out.leftScale, plotBottom - plotTop, leftText.scale,
                 [th](std::string_view) { return static_cast<double>(th); },
                 {std::max(30.0, 2.2 * th), 0.5 * th});
    out.leftLabels = labelsOf(leftTicks, leftMap, in.decimalSeparator);
    out.leftFactor = factorText(leftTicks.exponent);
    int widestLeft = 0;
    for (const AxisLabel& label : out.leftLabels)
        widestLeft = std::max(widestLeft, text.horizontalAdvance(label.text));

    int labelsLeft = area.left();
    if (!out.leftTitleText.isEmpty())
        labelsLeft += th + kAxisTitleGap;
    const int plotLeft = labelsLeft + widestLeft + outside;
    // Right of the plot: room for half of the last bottom label.
    const int plotRight =
        std::max(area.right() - text.horizontalAdvance(QStringLiteral("000")), plotLeft);
    out.plot = QRect(QPoint(plotLeft, plotTop), QPoint(plotRight, plotBottom));

    out.leftLabelsRight = plotLeft - outside - 1;
    for (AxisLabel& label : out.leftLabels) {
        const int width = text.horizontalAdvance(label.text);
        label.rect = QRect(out.leftLabelsRight + 1 - width, label.position - th / 2, width, th);
    }
    if (!out.leftFactor.isEmpty())
        out.leftFactorRect =
            QRect(plotLeft, plotTop - th, text.horizontalAdvance(out.leftFactor), th);
    if (!out.leftTitleText.isEmpty())
        out.leftTitle = QRect(area.left(), plotTop, th, plotBottom - plotTop + 1);

    const AxisTicks bottomTicks = linearTicks(
        in.ranges.bottom, plotRight - plotLeft, bottomText.scale,
        [&text, &in](std::string_view label) {
            return static_cast<double>(
                text.horizontalAdvance(withSeparator(std::string(label), in.decimalSeparator)));
        },
        {std::max(40.0, 3.5 * th), th * 1.0});
    out.bottomLabels = labelsOf(bottomTicks, out.BottomMap(), in.decimalSeparator);
    out.bottomFactor = factorText(bottomTicks.exponent);
    out.bottomLabelsTop = plotBottom + outside + 1;
    for (AxisLabel& label : out.bottomLabels) {
        const int width = text.horizontalAdvance(label.text);
        const int left = std::clamp(label.position - width / 2, area.left(),
                                    std::max(area.left(), area.right() - width + 1));
        label.rect = QRect(left, out.bottomLabelsTop, width, th);
    }
    const int titleTop = out.bottomLabelsTop + th + kAxisTitleGap;
    if (!out.bottomTitleText.isEmpty())
        out.bottomTitle = QRect(plotLeft, titleTop, plotRight - plotLeft + 1, th);
    if (!out.bottomFactor.isEmpty()) {
        const int width = text.horizontalAdvance(out.bottomFactor);
        out.bottomFactorRect = QRect(plotRight - width + 1, titleTop, width, th);
    }
    return out;
}

// The legend in the corner of the plot that covers the fewest points, when one covers almost
// none; false when the legend is to go below.
bool placeInside(const LayoutInput& in, const LegendSize& size, ChartLayout& out,
                 bool coverAllowed) {
    const int height = static_cast<int>(out.legendRows.size()) * size.rowHeight + 2 * M::padding;
    const QRect inner = out.plot.adjusted(M::inset, M::inset, -M::inset, -M::inset);
    // A legend of more than about half the plot goes below, unless there is no room there.
    const int share = coverAllowed ? 10 : 6;
    if (size.width > inner.width() * share / 10 || height > inner.height() * share / 10)
        return false;
    const std::vector<QPoint> pixels = samplePixels(in, out);
    const QRect corners[] = {
        QRect(inner.right() - size.width + 1, inner.top(), size.width, height),
        QRect(inner.left(), inner.top(), size.width, height),
        QRect(inner.right() - size.width + 1, inner.bottom() - height + 1, size.width, height),
        QRect(inner.left(), inner.bottom() - height + 1, size.width, height),
    };
    std::size_t fewest = pixels.size() + 1;
    QRect best;
    for (const QRect& corner : corners) {
        // A margin around the box: points just at its edge are covered as well.
        const QRect around = corner.adjusted(-3, -3, 3, 3);
        const auto covered = static_cast<std::size_t>(
            std::count_if(pixels.begin(), pixels.end(),
                          [&around](const QPoint& p) { return around.contains(p); }));
        if (covered < fewest) {
            fewest = covered;
            best = corner;
        }
    }
    if (!coverAllowed &&
        static_cast<double>(fewest) > kLegendCoverLimit * static_cast<double>(pixels.size()))
        return false;
    out.legend = best;
    out.legendRowHeight = size.rowHeight;
    for (std::size_t i = 0; i < out.legendRows.size(); ++i) {
        out.legendRowRects.emplace_back(
            best.left() + M::padding,
            best.top() + M::padding + static_cast<int>(i) * size.rowHeight,
            best.width() - 2 * M::padding, size.rowHeight);
    }
    return true;
}

void placeBelow(const LegendSize& size, ChartLayout& out) {
    out.legendBelow = true;
    out.legendRowHeight = size.rowHeight;
    const int top = (out.bottomTitle.isEmpty() ? out.bottomLabelsTop + out.legendRowHeight - 2
                                               : out.bottomTitle.bottom() + 1) +
                    kAxisTitleGap;
    int x = out.plot.left(), y = top;
    for (std::size_t i = 0; i < out.legendRows.size(); ++i) {
        const int item = M::marker + M::markerGap + size.textWidths[i];
        if (x > out.plot.left() && x + item > out.chartArea.right() + 1) {
            x = out.plot.left();
            y += size.rowHeight;
        }
        out.legendRowRects.emplace_back(x, y, item, size.rowHeight);
        x += item + M::itemGap;
    }
    out.legend =
        QRect(QPoint(out.plot.left(), top), QPoint(out.chartArea.right(), y + size.rowHeight - 1));
}

}  // namespace

ChartLayout layOutScientificChart(const LayoutInput& in) {
    const std::vector<const TChartSeries*> listed = listedSeries(in);
    ChartLayout out = layOutAxes(in, 0);
    if (listed.empty())
        return out;
    const QFontMetrics text(in.settings.textFont);
    std::vector<QString> rows;
    for (const TChartSeries* series : listed)
        rows.push_back(QString::fromStdString(series->Title()));
    const LegendSize size = legendSize(rows, text);
    out.legendRows = rows;
    out.legendMarkers = listed;
    if (placeInside(in, size, out, false))
        return out;
    // Below: the plot gives up the legend's height, never its width; in a chart too small for
    // that, the legend goes over the fewest points.
    ChartLayout below =
        layOutAxes(in, belowHeight(size, out.chartArea.right() + 1 - out.plot.left()));
    if (below.plot.height() < out.chartArea.height() * kSmallestPlotShare &&
        placeInside(in, size, out, true))
        return out;
    below.legendRows = std::move(rows);
    below.legendMarkers = listed;
    placeBelow(size, below);
    return below;
}

}  // namespace junction
