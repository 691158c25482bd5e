#pragma once

#include "platform/chart/tchart.h"

namespace junction {

// Gives a chart its menu on a right click that does not move the mouse: copy or save the chart
// as an image, copy or save its points as data. The data actions are off while the chart has no
// points. A failure to write a file ends the action with an Exception that names the reason.
void installChartMenu(TChart& chart);

// The menu's actions. Images show the chart as it is drawn now, zoom and scroll included.
void copyChartImage(const TChart& chart);
// Asks for a file name; PNG (drawn at twice the window's scale) or SVG by its extension, else by
// the chosen filter.
void saveChartImageAs(const TChart& chart);
// Tab-separated, with a header row: for pasting into a spreadsheet.
void copyChartData(const TChart& chart);
// CSV with a header row.
void saveChartDataAs(const TChart& chart);

}  // namespace junction
