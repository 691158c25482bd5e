/*
 * Checks the text tables made from chart points, either one series under two column titles or
 * several series with a leading title column. Each case gives the points, the titles and the
 * separator and compares the whole table as one string, so row order, line ends, quoting and
 * number format are all covered.
 */
#include "results/chart_data.h"

#include <gtest/gtest.h>

#include <limits>

namespace junction {
namespace {

// Numbers appear in the shortest form that reads back, so -6 has no decimals while
// 0.11140509189440131 keeps all its digits. A title holding the separator or a quote is wrapped in
// quotes with inner quotes doubled: say "c" becomes "say ""c""".
TEST(ChartData, HeaderThenOneRowPerPoint) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<double> x, y;
        const char* xTitle;
        const char* yTitle;
        char separator;
        const char* table;
    } cases[] = {
        {"no points", {}, {}, "voltage (V)", "C (pF)", ',', "voltage (V),C (pF)\n"},
        {"shortest round-trip numbers",
         {-6, 0.5},
         {0.11140509189440131, 1e-300},
         "V",
         "C",
         ',',
         "V,C\n-6,0.11140509189440131\n0.5,1e-300\n"},
        {"NaN of a point above the diffusion potential",
         {1},
         {kNaN},
         "V",
         "Y",
         '\t',
         "V\tY\n1\tnan\n"},
        {"titles holding the separator or quotes are quoted",
         {1},
         {2},
         "a,b",
         "say \"c\"",
         ',',
         "\"a,b\",\"say \"\"c\"\"\"\n1,2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chartDataTable(c.x, c.y, c.xTitle, c.yTitle, c.separator), c.table);
    }
}

// Rows follow series order, then point order, and repeat the series title: the point (0, 1.5e15)
// of the first series gives measured,0,1.5e+15. An empty title in first place becomes series 1,
// and a series without points leaves no trace beyond the header.
TEST(ChartData, EverySeriesWithItsTitleInTheFirstColumn) {
    const std::vector<double> measuredX = {-1, 0}, measuredY = {2e15, 1.5e15};
    const std::vector<double> fitX = {-1, 0.5}, fitY = {2.1e15, 0};
    const std::vector<double> none;
    const struct {
        const char* name;
        std::vector<DataSeries> series;
        char separator;
        const char* table;
    } cases[] = {
        {"no series", {}, ',', "series,V (V),1/C^2 (1/F^2)\n"},
        {"two series one after the other",
         {{"measured", measuredX, measuredY}, {"fit", fitX, fitY}},
         ',',
         "series,V (V),1/C^2 (1/F^2)\nmeasured,-1,2e+15\nmeasured,0,1.5e+15\n"
         "fit,-1,2.1e+15\nfit,0.5,0\n"},
        {"a series without points has no rows",
         {{"empty", none, none}, {"fit", fitX, fitY}},
         '\t',
         "series\tV (V)\t1/C^2 (1/F^2)\nfit\t-1\t2.1e+15\nfit\t0.5\t0\n"},
        {"untitled series are counted; titles with the separator are quoted",
         {{"", measuredX, measuredY}, {"fit, 5 points", fitX, fitY}},
         ',',
         "series,V (V),1/C^2 (1/F^2)\nseries 1,-1,2e+15\nseries 1,0,1.5e+15\n"
         "\"fit, 5 points\",-1,2.1e+15\n\"fit, 5 points\",0.5,0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seriesDataTable(c.series, "V (V)", "1/C^2 (1/F^2)", c.separator), c.table);
    }
}

}  // namespace
}  // namespace junction
