/*
 * Draws a chart from a finished layout, back to front: background and axes, then tinted ranges and
 * the band, then lines and marks, then plot labels. The classic style is drawn by the helpers
 * here, while the scientific style gets its axes and legend from other functions but shares the
 * band and series code. Points are turned into pixels through a cache in PaintScratch with one
 * slot per position in the series list, so the cache helps only if the caller passes the same
 * scratch object from paint to paint.
 */
#include "platform/chart/chart_paint.h"

#include <QPen>
#include <algorithm>

#include "platform/chart/scientific_paint.h"

namespace junction {

namespace {

const QColor kGray(128, 128, 128);
const QColor kBandFill(0, 120, 215, 48);
const QColor kBandEdge(0, 90, 180);
// Text wider or higher than its rectangle runs over the edge instead of being cut off, so a
// rectangle places the text but does not limit it.
constexpr int kTextFlags = Qt::TextSingleLine | Qt::TextDontClip;

void paintPanel(QPainter& p, const QPalette& palette, const QRect& bounds) {
    p.fillRect(bounds, palette.color(QPalette::Button));
    // A raised bevel one pixel wide: light above and left, dark below and right.
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    p.fillRect(QRect(bounds.left(), bounds.top(), bounds.width(), 1), light);
    p.fillRect(QRect(bounds.left(), bounds.top(), 1, bounds.height()), light);
    // The dark strips come after the light ones and so win the two corners they share, top right
    // and bottom left. QRect's right() and bottom() are the last pixels inside, so no strip leaves
    // the bounds.
    p.fillRect(QRect(bounds.left(), bounds.bottom(), bounds.width(), 1), dark);
    p.fillRect(QRect(bounds.right(), bounds.top(), 1, bounds.height()), dark);
}

void paintMark(QPainter& p, const TChartSeries& series, int x, int y) {
    const int size = series.MarkSize();
    // Integer halving centres odd sizes exactly: size 5 covers x-2 to x+2. An even size reaches
    // one pixel further left and up: size 4 covers x-2 to x+1.
    p.fillRect(QRect(x - size / 2, y - size / 2, size, size), toQColor(series.SeriesColor()));
}

void paintLegend(QPainter& p, const ChartLayout& layout, const TChartSettings& s) {
    using M = LegendMetrics;
    const QRect& box = layout.legend;
    // The shadow is the whole box shifted right and down; the white box painted next leaves only
    // its right and bottom strips showing, so the order matters.
    p.fillRect(box.translated(s.legendShadowSize, s.legendShadowSize), Qt::black);
    p.fillRect(box, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // so the rectangle is shrunk by one to keep the frame on the box's edge pixels.
    p.drawRect(box.adjusted(0, 0, -1, -1));

    const int markerLeft = box.left() + M::frame + M::paddingX;
    const int textLeft = markerLeft + M::marker + M::markerGap;
    // The +1 is there because right() is itself a pixel of the box. For a box from 0 to 99 the
    // text starts at 20 and gets 76 pixels, columns 20 to 95, leaving three of padding and one of
    // frame.
    const int textWidth = box.right() - M::frame - M::paddingX - textLeft + 1;
    p.setFont(s.textFont);
    for (std::size_t i = 0; i < layout.legendRows.size(); ++i) {
        const int rowTop =
            box.top() + M::frame + M::paddingY + static_cast<int>(i) * layout.legendRowHeight;
        const int middle = rowTop + layout.legendRowHeight / 2;
        // legendMarkers has to be as long as legendRows and in the same order, and its pointers
        // must still be valid, since the row index is used for both.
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
    // Filled strips put the frame exactly on the plot's edge pixels, the same ones the axis lines,
    // the grid and the band reckon from.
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
        // The origin moves to the strip's centre before turning, so the text rectangle can be
        // given around zero with width and height swapped: a strip 20 wide and 200 high gives a
        // rectangle 200 wide and 20 high.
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
    // The axis line thickens outwards from the frame's left column. With width 3 and the plot's
    // left at 50 it covers columns 48 to 50, and it runs two rows below the plot to fill the
    // corner with the bottom axis line.
    p.fillRect(QRect(plot.left() - (line - 1), plot.top(), line, plot.height() + line - 1),
               Qt::black);
    const int tickEnd = plot.left() - line;  // the first pixel outside the axis line
    // Ticks end at tickEnd and grow to the left. With tickEnd 47 and length 4 they cover columns
    // 44 to 47, touching the axis line without overlapping it.
    for (const AxisLabel& label : layout.leftLabels)
        p.fillRect(QRect(tickEnd - s.tickLength + 1, label.position, s.tickLength, 1), kGray);
    const AxisMap left = layout.LeftMap();
    for (const double value : layout.LeftMinorTicks(s.minorTickCount))
        p.fillRect(QRect(tickEnd - s.minorTickLength + 1, left.pixel(value), s.minorTickLength, 1),
                   kGray);

    // The grid runs across the plot area inside the frame.
    p.setPen(gridPen());
    for (const AxisLabel& label : layout.leftLabels) {
        // Labels on the frame's own rows get a tick but no grid line, which would otherwise draw
        // grey dots over the black frame.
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
    // Thickens downwards from the frame's bottom row and starts line - 1 pixels left of the plot,
    // so that both axis lines cover the same corner square.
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

// The series' pixels for this layout, mapped again only when the series, the plot frame, the
// ranges or the scale differ from the last paint.
const SeriesPixels& seriesPixels(const ChartLayout& layout, const TChartSeries& series,
                                 std::size_t index, PaintScratch& scratch) {
    // Growing the vector may move its elements, so a reference returned for an earlier series must
    // not be used after a call for a later one. paintChart finishes with each reference before
    // asking for the next.
    if (scratch.series.size() <= index)
        scratch.series.resize(index + 1);
    SeriesPixels& cached = scratch.series[index];
    const PlotPixels plot{layout.plot.left(), layout.plot.top(), layout.plot.width(),
                          layout.plot.height()};
    // Comparing the version as well as the address catches a new series that was created where a
    // deleted one stood. The mark size itself is not compared, only whether there are marks,
    // because paintMarks applies the size to the cached centres.
    const bool current =
        cached.series == &series && cached.version == series.Version() && cached.plot == plot &&
        cached.ranges == layout.ranges && cached.leftScale == layout.leftScale &&
        cached.hasLine == series.DrawsLine() && cached.hasMarks == (series.MarkSize() > 0);
    if (current)
        return cached;
    cached.series = &series;
    cached.version = series.Version();
    cached.plot = plot;
    cached.ranges = layout.ranges;
    cached.leftScale = layout.leftScale;
    cached.hasLine = series.DrawsLine();
    cached.hasMarks = series.MarkSize() > 0;
    const AxisMap bottom = layout.BottomMap();
    AxisMap left = layout.LeftMap();
    PlotRanges ranges = layout.ranges;
    std::span<const double> y = series.YValues();
    if (layout.leftScale == AxisScale::Logarithmic) {
        // Decades on a linear map give the very pixels of the logarithmic one.
        if (cached.decadesVersion != series.Version() || cached.decadesY.size() != y.size()) {
            cached.decadesY.resize(y.size());
            std::transform(y.begin(), y.end(), cached.decadesY.begin(),
                           [&left](double value) { return left.toAxis(value); });
            cached.decadesVersion = series.Version();
        }
        y = cached.decadesY;
        // The range has to be converted along with the values, and before left is replaced, since
        // it is the logarithmic map that knows the range in decades.
        ranges.left = left.AxisSpaceRange();
        left = AxisMap(ranges.left, layout.plot.bottom(), layout.plot.top());
    } else {
        cached.decadesY.clear();
        // Versions start at 1, so 0 matches no series and a return to the logarithmic scale
        // computes the decades anew.
        cached.decadesVersion = 0;
    }
    cached.line.Clear();
    cached.marks.clear();
    if (cached.hasLine)
        buildLinePath(series.XValues(), y, ranges, bottom, left, cached.line);
    if (cached.hasMarks)
        collectMarkPixels(series.XValues(), y, ranges, bottom, left, plot, scratch.marked,
                          cached.marks);
    return cached;
}

// A mark on every pixel that a point of the series lands on within the plot frame.
void paintMarks(QPainter& p, const ChartLayout& layout, const TChartSeries& series,
                const SeriesPixels& pixels) {
    const QColor colour = toQColor(series.SeriesColor());
    const int size = series.MarkSize();
    p.save();
    // Marks centred near the frame would reach past it; the clip cuts them there, and save and
    // restore keep it from affecting later painting.
    p.setClipRect(layout.plot);
    for (const PixelPoint& at : pixels.marks)
        p.fillRect(QRect(at.x - size / 2, at.y - size / 2, size, size), colour);
    p.restore();
}

// The band's fill, see-through so that the grid shows, and its edges as lines, within the plot.
void paintBand(QPainter& p, const ChartLayout& layout, const BandRange& band,
               const QColor& fillColour = kBandFill, const QColor& edgeColour = kBandEdge) {
    const QRect& plot = layout.plot;
    const AxisMap bottom = layout.BottomMap();
    const int lo = bottom.pixel(band.lo), hi = bottom.pixel(band.hi);
    const QRect inside = plot.adjusted(1, 1, -1, -1);
    const QRect fill =
        QRect(QPoint(std::min(lo, hi), inside.top()), QPoint(std::max(lo, hi), inside.bottom()))
            .intersected(inside);
    if (!fill.isEmpty())
        p.fillRect(fill, fillColour);
    for (const int edge : {lo, hi}) {
        // An edge outside the plot is left out rather than moved to the frame, so a visible edge
        // line marks a real end of the band.
        if (edge >= inside.left() && edge <= inside.right())
            p.fillRect(QRect(edge, inside.top(), 1, inside.height()), edgeColour);
    }
}

// Turned a quarter clockwise, right of the series' first X, from the plot's top down.
void paintPlotLabel(QPainter& p, const ChartLayout& layout, const TChartSettings& settings,
                    const TChartSeries& series) {
    // front() needs at least one point; paintChart checks Count() before calling.
    const int x = layout.BottomMap().pixel(series.XValues().front());
    const QRect& plot = layout.plot;
    if (x < plot.left() || x > plot.right())
        return;
    p.save();
    p.setClipRect(plot);
    p.setFont(settings.textFont);
    p.setPen(toQColor(series.SeriesColor()));
    p.translate(x, plot.top() + 4);
    p.rotate(90);
    // After the quarter turn the text's x runs down the screen and its negative y points right, so
    // -3 keeps the baseline three pixels right of the series' X.
    p.drawText(QPoint(0, -3), QString::fromStdString(series.PlotLabel()));
    p.restore();
}

void paintLine(QPainter& p, const TChartSeries& series, const SeriesPixels& pixels,
               PaintScratch& scratch, int width) {
    p.setPen(QPen(toQColor(series.SeriesColor()), width));
    const LinePath& path = pixels.line;
    // Each run is drawn as a polyline of its own, so no line joins the end of one run to the start
    // of the next. The shared buffer is refilled for each run.
    for (std::size_t run = 0; run < path.RunCount(); ++run) {
        scratch.polyline.clear();
        for (std::size_t i = path.RunBegin(run); i < path.runEnds[run]; ++i)
            scratch.polyline.emplace_back(path.points[i].x, path.points[i].y);
        p.drawPolyline(scratch.polyline.data(), static_cast<int>(scratch.polyline.size()));
    }
}

}  // namespace

QColor toQColor(TColor color) {
    // Red sits in the lowest byte, so clBlue, 0xFF0000, becomes (0, 0, 255). The high byte is
    // ignored.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

void paintChart(QPainter& painter, const ChartLayout& layout, const TChartSettings& settings,
                const std::vector<const TChartSeries*>& series, const QPalette& palette,
                const QRect& bounds, PaintScratch& scratch, const std::optional<BandRange>& band,
                const std::vector<TintedRange>& ranges) {
    // Lines and marks are placed on whole pixels; smoothing would blur them across neighbouring
    // ones.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const bool scientific = settings.style == ChartStyle::Scientific;
    if (scientific) {
        paintScientificAxes(painter, layout, settings, bounds);
    } else {
        paintPanel(painter, palette, bounds);
        if (!layout.legend.isEmpty())
            paintLegend(painter, layout, settings);
        paintTitles(painter, layout, settings);
        paintFrame(painter, layout.plot);
        paintLeftAxis(painter, layout, settings);
        paintBottomAxis(painter, layout, settings);
    }
    for (const TintedRange& range : ranges) {
        const QColor edge(range.red, range.green, range.blue);
        QColor fill = edge;
        // Tinted ranges take the band's transparency, so the grid shows through them equally;
        // their edges stay opaque.
        fill.setAlpha(kBandFill.alpha());
        paintBand(painter, layout, range.range, fill, edge);
    }
    if (band)
        paintBand(painter, layout, *band);
    // The position in the list picks the cache slot, so reordering the series makes the moved ones
    // map their points again.
    for (std::size_t i = 0; i < series.size(); ++i) {
        const TChartSeries& one = *series[i];
        const SeriesPixels& pixels = seriesPixels(layout, one, i, scratch);
        if (one.DrawsLine())
            paintLine(painter, one, pixels, scratch, scientific ? 2 : 1);
        if (one.MarkSize() > 0)
            paintMarks(painter, layout, one, pixels);
    }
    // A second loop, so that no line or mark of a later series covers a label.
    for (const TChartSeries* one : series) {
        if (!one->PlotLabel().empty() && one->Count() > 0)
            paintPlotLabel(painter, layout, settings, *one);
    }
    // Painted last, on top of the series, because this legend can lie inside the plot.
    if (scientific)
        paintScientificLegend(painter, layout, settings);
}

}  // namespace junction
