/*
 * Paints what surrounds the series in a scientific chart, from a layout worked out beforehand:
 * text rectangles, label positions and the plot rectangle arrive ready, and only minor tick
 * positions are computed here. The axes pass begins with an opaque white fill, so it has to run
 * before the series are drawn; the legend is a separate pass so that it can go on top of them.
 * Grid, ticks and frame are filled rectangles one pixel thick, which cover exactly the pixels
 * named whatever pen is set. The axis helpers draw text with the font and pen already on the
 * painter, so their caller must set both.
 */
#include "platform/chart/scientific_paint.h"

#include <QPen>

#include "platform/chart/chart_paint.h"
#include "platform/chart/log_scale.h"

namespace junction {

namespace {

const QColor kGrid(222, 222, 222);
const QColor kFrame(40, 40, 40);
const QColor kLegendFrame(200, 200, 200);
// Text larger than its rectangle is shown in full instead of being cut at the edge.
constexpr int kTextFlags = Qt::TextSingleLine | Qt::TextDontClip;

void paintLeft(QPainter& p, const ChartLayout& layout, const TChartSettings& s) {
    const QRect& plot = layout.plot;
    if (!layout.leftTitle.isEmpty()) {
        const QRect& strip = layout.leftTitle;
        // With the origin at the strip's centre, the turned text needs a rectangle centred on zero
        // with width and height swapped: a strip 20 wide and 200 high becomes one at (-100, -10),
        // 200 by 20. The restore keeps the rotation away from the labels drawn next.
        p.save();
        p.translate(strip.left() + strip.width() / 2.0, strip.top() + strip.height() / 2.0);
        p.rotate(-90);  // reads from bottom to top
        p.drawText(
            QRectF(-strip.height() / 2.0, -strip.width() / 2.0, strip.height(), strip.width()),
            kTextFlags | Qt::AlignCenter, layout.leftTitleText);
        p.restore();
    }
    for (const AxisLabel& label : layout.leftLabels) {
        // The tick loop below repeats this test, so a label and its tick are shown or left out
        // together.
        if (label.position >= plot.top() && label.position <= plot.bottom())
            p.drawText(label.rect, kTextFlags | Qt::AlignRight | Qt::AlignVCenter, label.text);
    }
    if (!layout.leftFactor.isEmpty())
        p.drawText(layout.leftFactorRect, kTextFlags | Qt::AlignLeft | Qt::AlignVCenter,
                   layout.leftFactor);
    // Ticks end on the pixel just left of the frame: with plot.left() at 60 and a length of 5 they
    // cover x 55 to 59.
    const int tickEnd = plot.left() - 1;
    for (const AxisLabel& label : layout.leftLabels) {
        if (label.position >= plot.top() && label.position <= plot.bottom())
            p.fillRect(QRect(tickEnd - s.tickLength + 1, label.position, s.tickLength, 1), kFrame);
    }
    if (layout.leftScale == AxisScale::Logarithmic) {
        const AxisMap left = layout.LeftMap();
        for (const double value : logMinorTickValues(layout.ranges.left, plot.height()))
            p.fillRect(
                QRect(tickEnd - s.minorTickLength + 1, left.pixel(value), s.minorTickLength, 1),
                kFrame);
    }
}

void paintBottom(QPainter& p, const ChartLayout& layout, const TChartSettings& s) {
    const QRect& plot = layout.plot;
    if (!layout.bottomTitle.isEmpty())
        p.drawText(layout.bottomTitle, kTextFlags | Qt::AlignHCenter | Qt::AlignTop,
                   layout.bottomTitleText);
    if (!layout.bottomFactor.isEmpty())
        p.drawText(layout.bottomFactorRect, kTextFlags | Qt::AlignRight | Qt::AlignTop,
                   layout.bottomFactor);
    for (const AxisLabel& label : layout.bottomLabels) {
        if (label.position >= plot.left() && label.position <= plot.right()) {
            p.drawText(label.rect, kTextFlags | Qt::AlignHCenter | Qt::AlignTop, label.text);
            p.fillRect(QRect(label.position, plot.bottom() + 1, 1, s.tickLength), kFrame);
        }
    }
}

void paintGrid(QPainter& p, const ChartLayout& layout) {
    // One pixel less on each side keeps grid lines off the frame, so a label exactly on the plot's
    // edge gets a tick but no grid line.
    const QRect inside = layout.plot.adjusted(1, 1, -1, -1);
    for (const AxisLabel& label : layout.leftLabels) {
        if (label.position >= inside.top() && label.position <= inside.bottom())
            p.fillRect(QRect(inside.left(), label.position, inside.width(), 1), kGrid);
    }
    for (const AxisLabel& label : layout.bottomLabels) {
        if (label.position >= inside.left() && label.position <= inside.right())
            p.fillRect(QRect(label.position, inside.top(), 1, inside.height()), kGrid);
    }
}

void paintFrame(QPainter& p, const QRect& plot) {
    // QRect's bottom() and right() are the last pixels inside, so all four strips lie within the
    // plot.
    p.fillRect(QRect(plot.left(), plot.top(), plot.width(), 1), kFrame);
    p.fillRect(QRect(plot.left(), plot.bottom(), plot.width(), 1), kFrame);
    p.fillRect(QRect(plot.left(), plot.top(), 1, plot.height()), kFrame);
    p.fillRect(QRect(plot.right(), plot.top(), 1, plot.height()), kFrame);
}

}  // namespace

void paintScientificAxes(QPainter& p, const ChartLayout& layout, const TChartSettings& s,
                         const QRect& bounds) {
    p.fillRect(bounds, Qt::white);
    if (!layout.title.isEmpty()) {
        p.setFont(s.titleFont);
        p.setPen(s.titleColor);
        p.drawText(layout.title, kTextFlags | Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(s.title));
    }
    paintGrid(p, layout);
    // Set after the title, which leaves its own font and colour on the painter.
    p.setFont(s.textFont);
    p.setPen(s.textColor);
    paintLeft(p, layout, s);
    paintBottom(p, layout, s);
    paintFrame(p, layout.plot);
}

void paintScientificLegend(QPainter& p, const ChartLayout& layout, const TChartSettings& s) {
    using M = ScientificLegendMetrics;
    if (layout.legendRowRects.empty())
        return;
    if (!layout.legendBelow) {
        // Inside the plot the legend covers series, so it gets a ground of its own, about 90 %
        // opaque (230 of 255).
        p.fillRect(layout.legend, QColor(255, 255, 255, 230));
        p.setPen(QPen(kLegendFrame, 1));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen makes drawRect cover one pixel more than the given width and height,
        // hence the reduction.
        p.drawRect(layout.legend.adjusted(0, 0, -1, -1));
    }
    p.setFont(s.textFont);
    for (std::size_t i = 0; i < layout.legendRowRects.size(); ++i) {
        const QRect& row = layout.legendRowRects[i];
        // Rectangles, markers and texts share one index, so the three lists must match in length
        // and no marker may be null.
        const TChartSeries& series = *layout.legendMarkers[i];
        const QColor colour = toQColor(series.SeriesColor());
        const int middle = row.top() + row.height() / 2;
        if (series.DrawsLine())
            p.fillRect(QRect(row.left(), middle - 1, M::marker, 2), colour);
        // Independent of the line above: a series with both shows the square on top of its line.
        if (series.MarkSize() > 0) {
            // As large as on the plot, and at least as large as a small mark can be read.
            const int size = std::max(series.MarkSize(), 6);
            p.fillRect(QRect(row.left() + M::marker / 2 - size / 2, middle - size / 2, size, size),
                       colour);
        }
        p.setPen(s.textColor);
        p.drawText(QRect(row.left() + M::marker + M::markerGap, row.top(),
                         row.width() - M::marker - M::markerGap, row.height()),
                   kTextFlags | Qt::AlignLeft | Qt::AlignVCenter, layout.legendRows[i]);
    }
}

}  // namespace junction
