#include "platform/chart/chart_paint.h"

#include <QPen>
#include <algorithm>

namespace junction {

namespace {

const QColor kGray(128, 128, 128);
const QColor kBandFill(0, 120, 215, 48);
const QColor kBandEdge(0, 90, 180);
constexpr int kTextFlags = Qt::TextSingleLine | Qt::TextDontClip;

void paintPanel(QPainter& p, const QPalette& palette, const QRect& bounds) {
    p.fillRect(bounds, palette.color(QPalette::Button));
    // A raised bevel one pixel wide: light above and left, dark below and right.
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    p.fillRect(QRect(bounds.left(), bounds.top(), bounds.width(), 1), light);
    p.fillRect(QRect(bounds.left(), bounds.top(), 1, bounds.height()), light);
    p.fillRect(QRect(bounds.left(), bounds.bottom(), bounds.width(), 1), dark);
    p.fillRect(QRect(bounds.right(), bounds.top(), 1, bounds.height()), dark);
}

void paintMark(QPainter& p, const TChartSeries& series, int x, int y) {
    const int size = series.MarkSize();
    p.fillRect(QRect(x - size / 2, y - size / 2, size, size), toQColor(series.SeriesColor()));
}

void paintLegend(QPainter& p, const ChartLayout& layout, const TChartSettings& s) {
    using M = LegendMetrics;
    const QRect& box = layout.legend;
    p.fillRect(box.translated(s.legendShadowSize, s.legendShadowSize), Qt::black);
    p.fillRect(box, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(box.adjusted(0, 0, -1, -1));

    const int markerLeft = box.left() + M::frame + M::paddingX;
    const int textLeft = markerLeft + M::marker + M::markerGap;
    const int textWidth = box.right() - M::frame - M::paddingX - textLeft + 1;
    p.setFont(s.textFont);
    for (std::size_t i = 0; i < layout.legendRows.size(); ++i) {
        const int rowTop =
            box.top() + M::frame + M::paddingY + static_cast<int>(i) * layout.legendRowHeight;
        const int middle = rowTop + layout.legendRowHeight / 2;
        const TChartSeries& series = *layout.legendMarkers[i];
        if (series.DrawsLine()) {
            p.setPen(QPen(toQColor(series.SeriesColor()), 1));
            p.drawLine(markerLeft, middle, markerLeft + M::marker - 1, middle);
        }
        if (series.MarkSize() > 0)
            paintMark(p, series, markerLeft + M::marker / 2, middle);
        p.setPen(s.textColor);
        p.drawText(QRect(textLeft, rowTop, textWidth, layout.legendRowHeight),
                   kTextFlags | Qt::AlignLeft | Qt::AlignVCenter, layout.legendRows[i]);
    }
}

void paintTitles(QPainter& p, const ChartLayout& layout, const TChartSettings& s) {
    p.setFont(s.titleFont);
    p.setPen(s.titleColor);
    if (!layout.title.isEmpty())
        p.drawText(layout.title, kTextFlags | Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(s.title));
    if (!layout.foot.isEmpty())
        p.drawText(layout.foot, kTextFlags | Qt::AlignHCenter | Qt::AlignBottom,
                   QString::fromStdString(s.foot));
}

void paintFrame(QPainter& p, const QRect& plot) {
    p.fillRect(QRect(plot.left(), plot.top(), plot.width(), 1), Qt::black);
    p.fillRect(QRect(plot.left(), plot.bottom(), plot.width(), 1), Qt::black);
    p.fillRect(QRect(plot.left(), plot.top(), 1, plot.height()), Qt::black);
    p.fillRect(QRect(plot.right(), plot.top(), 1, plot.height()), Qt::black);
}

QPen gridPen() {
    QPen pen(kGray, 1);
    pen.setStyle(Qt::DotLine);
    return pen;
}

void paintLeftAxis(QPainter& p, const ChartLayout& layout, const TChartSettings& s) {
    const QRect& plot = layout.plot;
    p.setFont(s.textFont);
    p.setPen(s.textColor);
    if (!layout.leftTitle.isEmpty()) {
        const QRect& strip = layout.leftTitle;
        p.save();
        p.translate(strip.left() + strip.width() / 2.0, strip.top() + strip.height() / 2.0);
        p.rotate(-90);  // reads from bottom to top
        p.drawText(
            QRectF(-strip.height() / 2.0, -strip.width() / 2.0, strip.height(), strip.width()),
            kTextFlags | Qt::AlignCenter, QString::fromStdString(s.leftAxisTitle));
        p.restore();
    }
    for (const AxisLabel& label : layout.leftLabels)
        p.drawText(label.rect, kTextFlags | Qt::AlignRight | Qt::AlignVCenter, label.text);

    const int line = s.axisLineWidth;
    p.fillRect(QRect(plot.left() - (line - 1), plot.top(), line, plot.height() + line - 1),
               Qt::black);
    const int tickEnd = plot.left() - line;  // the first pixel outside the axis line
    for (const AxisLabel& label : layout.leftLabels)
        p.fillRect(QRect(tickEnd - s.tickLength + 1, label.position, s.tickLength, 1), kGray);
    const AxisMap left = layout.LeftMap();
    for (const double value : layout.LeftMinorTicks(s.minorTickCount))
        p.fillRect(QRect(tickEnd - s.minorTickLength + 1, left.pixel(value), s.minorTickLength, 1),
                   kGray);

    // The grid runs across the plot area inside the frame.
    p.setPen(gridPen());
    for (const AxisLabel& label : layout.leftLabels) {
        if (label.position > plot.top() && label.position < plot.bottom())
            p.drawLine(plot.left() + 1, label.position, plot.right() - 1, label.position);
    }
}

void paintBottomAxis(QPainter& p, const ChartLayout& layout, const TChartSettings& s) {
    const QRect& plot = layout.plot;
    p.setFont(s.textFont);
    p.setPen(s.textColor);
    if (!layout.bottomTitle.isEmpty())
        p.drawText(layout.bottomTitle, kTextFlags | Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(s.bottomAxisTitle));
    for (const AxisLabel& label : layout.bottomLabels)
        p.drawText(label.rect, kTextFlags | Qt::AlignHCenter | Qt::AlignTop, label.text);

    const int line = s.axisLineWidth;
    p.fillRect(QRect(plot.left() - (line - 1), plot.bottom(), plot.width() + line - 1, line),
               Qt::black);
    const int tickStart = plot.bottom() + line;
    for (const AxisLabel& label : layout.bottomLabels)
        p.fillRect(QRect(label.position, tickStart, 1, s.tickLength), kGray);
    const AxisMap bottom = layout.BottomMap();
    for (const double value : layout.BottomMinorTicks(s.minorTickCount))
        p.fillRect(QRect(bottom.pixel(value), tickStart, 1, s.minorTickLength), kGray);

    p.setPen(gridPen());
    for (const AxisLabel& label : layout.bottomLabels) {
        if (label.position > plot.left() && label.position < plot.right())
            p.drawLine(label.position, plot.top() + 1, label.position, plot.bottom() - 1);
    }
}

// A mark on every point inside the plot frame; NaN values have none. A mark on a pixel that
// already has one of this series would change nothing, so the work follows the pixels rather
// than the points.
void paintMarks(QPainter& p, const ChartLayout& layout, const TChartSeries& series,
                PaintScratch& scratch) {
    const AxisMap bottom = layout.BottomMap(), left = layout.LeftMap();
    const QRect& plot = layout.plot;
    scratch.marked.assign(static_cast<std::size_t>(plot.width()) * plot.height(), 0);
    const QColor colour = toQColor(series.SeriesColor());
    const int size = series.MarkSize();
    const AxisRange& xs = layout.ranges.bottom;
    const AxisRange& ys = layout.ranges.left;
    const std::vector<double>& xValues = series.XValues();
    const std::vector<double>& yValues = series.YValues();
    p.save();
    p.setClipRect(plot);
    for (std::size_t i = 0; i < xValues.size(); ++i) {
        const double x = xValues[i], y = yValues[i];
        if (!(x >= xs.min && x <= xs.max && y >= ys.min && y <= ys.max))
            continue;
        const int px = bottom.pixelOnAxis(x), py = left.pixelOnAxis(y);
        const auto column =
            static_cast<std::size_t>(std::clamp(px - plot.left(), 0, plot.width() - 1));
        const auto row =
            static_cast<std::size_t>(std::clamp(py - plot.top(), 0, plot.height() - 1));
        unsigned char& seen = scratch.marked[row * static_cast<std::size_t>(plot.width()) + column];
        if (seen)
            continue;
        seen = 1;
        p.fillRect(QRect(px - size / 2, py - size / 2, size, size), colour);
    }
    p.restore();
}

// The band's fill, see-through so that the grid shows, and its edges as lines, within the plot.
void paintBand(QPainter& p, const ChartLayout& layout, const BandRange& band) {
    const QRect& plot = layout.plot;
    const AxisMap bottom = layout.BottomMap();
    const int lo = bottom.pixel(band.lo), hi = bottom.pixel(band.hi);
    const QRect inside = plot.adjusted(1, 1, -1, -1);
    const QRect fill =
        QRect(QPoint(std::min(lo, hi), inside.top()), QPoint(std::max(lo, hi), inside.bottom()))
            .intersected(inside);
    if (!fill.isEmpty())
        p.fillRect(fill, kBandFill);
    for (const int edge : {lo, hi}) {
        if (edge >= inside.left() && edge <= inside.right())
            p.fillRect(QRect(edge, inside.top(), 1, inside.height()), kBandEdge);
    }
}

void paintLine(QPainter& p, const ChartLayout& layout, const TChartSeries& series,
               PaintScratch& scratch) {
    buildLinePath(series.XValues(), series.YValues(), layout.ranges, layout.BottomMap(),
                  layout.LeftMap(), scratch.path);
    p.setPen(QPen(toQColor(series.SeriesColor()), 1));
    const LinePath& path = scratch.path;
    for (std::size_t run = 0; run < path.RunCount(); ++run) {
        scratch.polyline.clear();
        for (std::size_t i = path.RunBegin(run); i < path.runEnds[run]; ++i)
            scratch.polyline.emplace_back(path.points[i].x, path.points[i].y);
        p.drawPolyline(scratch.polyline.data(), static_cast<int>(scratch.polyline.size()));
    }
}

}  // namespace

QColor toQColor(TColor color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

void paintChart(QPainter& painter, const ChartLayout& layout, const TChartSettings& settings,
                const std::vector<const TChartSeries*>& series, const QPalette& palette,
                const QRect& bounds, PaintScratch& scratch, const std::optional<BandRange>& band) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintPanel(painter, palette, bounds);
    if (!layout.legend.isEmpty())
        paintLegend(painter, layout, settings);
    paintTitles(painter, layout, settings);
    paintFrame(painter, layout.plot);
    paintLeftAxis(painter, layout, settings);
    paintBottomAxis(painter, layout, settings);
    if (band)
        paintBand(painter, layout, *band);
    for (const TChartSeries* one : series) {
        if (one->DrawsLine())
            paintLine(painter, layout, *one, scratch);
        if (one->MarkSize() > 0)
            paintMarks(painter, layout, *one, scratch);
    }
}

}  // namespace junction
