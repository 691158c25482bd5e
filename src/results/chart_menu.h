#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/chart/tchart.h"

namespace junction {

// Which points the data actions export.
enum class ChartMenuData {
    // The first series' points: X and Y columns.
    FirstSeries,
    // Every series' points, with a first column naming the series.
    EverySeries,
};

// An item an owner adds to a chart's menu, after its own items.
struct ChartMenuAction {
    QString text;
    std::function<void()> run;
};

struct ChartMenuOptions {
    ChartMenuData data = ChartMenuData::FirstSeries;
    std::vector<ChartMenuAction> extraActions;
};

// Gives a chart its menu on a right click that does not move the mouse: copy or save the chart
// as an image, copy or save its points as data, then the owner's extra items. The data actions
// are off while the chart has no points. A failure to write a file ends the action with an
// Exception that names the reason; the extra items run inside the same guard.
void installChartMenu(TChart& chart);
void installChartMenu(TChart& chart, ChartMenuOptions options);

// The menu's actions. Images show the chart as it is drawn now, zoom and scroll included.
void copyChartImage(const TChart& chart);
// Asks for a file name; PNG (drawn at twice the window's scale) or SVG by its extension, else by
// the chosen filter.
void saveChartImageAs(const TChart& chart);
// Tab-separated, with a header row: for pasting into a spreadsheet.
void copyChartData(const TChart& chart, ChartMenuData data = ChartMenuData::FirstSeries);
// CSV with a header row.
void saveChartDataAs(const TChart& chart, ChartMenuData data = ChartMenuData::FirstSeries);

}  // namespace junction
