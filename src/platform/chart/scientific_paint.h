#pragma once

#include <QPainter>
#include <QRect>

#include "platform/chart/chart_layout.h"
#include "platform/chart/chart_settings.h"

namespace junction {

// The scientific style's drawing around the series: white ground, title, grid, plot frame,
// ticks, labels, axis titles and common factors.
void paintScientificAxes(QPainter& painter, const ChartLayout& layout,
                         const TChartSettings& settings, const QRect& bounds);
// Its legend, drawn over the series when it lies inside the plot.
void paintScientificLegend(QPainter& painter, const ChartLayout& layout,
                           const TChartSettings& settings);

}  // namespace junction
