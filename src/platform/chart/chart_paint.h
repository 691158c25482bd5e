#pragma once

#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/chart/band.h"
#include "platform/chart/chart_layout.h"
#include "platform/chart/chart_series.h"
#include "platform/chart/chart_settings.h"
#include "platform/chart/line_path.h"
#include "platform/chart/mark_pixels.h"

namespace junction {

QColor toQColor(TColor color);

// The pixels of one series' line and marks as last painted, and what they were computed from.
struct SeriesPixels {
    const TChartSeries* series = nullptr;
    std::uint64_t version = 0;
    PlotPixels plot;
    PlotRanges ranges;
    AxisScale leftScale = AxisScale::Linear;
    bool hasLine = false;
    bool hasMarks = false;
    LinePath line;
    std::vector<PixelPoint> marks;
    // The series' Y values in decades for a logarithmic axis, kept while the series stays the
    // same, so that a zoom or scroll step takes no logarithms; empty for a linear one.
    std::vector<double> decadesY;
    std::uint64_t decadesVersion = 0;
};

// Buffers reused from paint to paint, so that a repaint allocates nothing in the common case,
// and the pixels of each series: a repaint in which a series, the plot frame and the ranges are
// as before (a band dragged, another series changed) maps none of its points again.
struct PaintScratch {
    std::vector<SeriesPixels> series;
    std::vector<QPoint> polyline;
    // One byte per pixel of the plot, for the marks of the series being mapped.
    std::vector<unsigned char> marked;
};

// Paints what the layout computed, in this order: panel and bevel, legend, title and foot, plot
// frame, each axis (title, labels, axis line, ticks, grid), the tinted ranges and the band if any
// (behind the series), each series' line and marks.
void paintChart(QPainter& painter, const ChartLayout& layout, const TChartSettings& settings,
                const std::vector<const TChartSeries*>& series, const QPalette& palette,
                const QRect& bounds, PaintScratch& scratch,
                const std::optional<BandRange>& band = std::nullopt,
                const std::vector<TintedRange>& ranges = {});

}  // namespace junction
