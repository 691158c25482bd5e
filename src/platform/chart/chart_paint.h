#pragma once

#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <optional>
#include <vector>

#include "platform/chart/band.h"
#include "platform/chart/chart_layout.h"
#include "platform/chart/chart_series.h"
#include "platform/chart/chart_settings.h"
#include "platform/chart/line_path.h"

namespace junction {

QColor toQColor(TColor color);

// Buffers reused from paint to paint, so that a repaint allocates nothing in the common case.
struct PaintScratch {
    LinePath path;
    std::vector<QPoint> polyline;
    // One byte per pixel of the plot: whether the series being painted has a mark there.
    std::vector<unsigned char> marked;
};

// Paints what the layout computed, in this order: panel and bevel, legend, title and foot, plot
// frame, each axis (title, labels, axis line, ticks, grid), the band if any (behind the series),
// each series' line and marks.
void paintChart(QPainter& painter, const ChartLayout& layout, const TChartSettings& settings,
                const std::vector<const TChartSeries*>& series, const QPalette& palette,
                const QRect& bounds, PaintScratch& scratch,
                const std::optional<BandRange>& band = std::nullopt);

}  // namespace junction
