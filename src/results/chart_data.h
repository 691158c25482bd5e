#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace junction {

// A chart's points as a table: a header row of the two column titles, then one row per point,
// fields separated by `separator` (',' for CSV, '\t' for pasting), each number in the shortest
// form that reads back to the same double with "." as the decimal point.
std::string chartDataTable(const std::vector<double>& x, const std::vector<double>& y,
                           std::string_view xTitle, std::string_view yTitle, char separator);

// One series of a chart of several, as a data table takes it.
struct DataSeries {
    std::string_view title;
    const std::vector<double>& x;
    const std::vector<double>& y;
};

// The points of every series in one table: a header row of "series" and the two column titles,
// then one row per point, series by series, the first field naming the series (its title, or
// "series N" counted from 1 when it has none). Fields as in chartDataTable.
std::string seriesDataTable(const std::vector<DataSeries>& series, std::string_view xTitle,
                            std::string_view yTitle, char separator);

}  // namespace junction
