#include "platform/chart/chart_series.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace junction {
namespace {

struct Point {
    double x, y;
};

TEST(ChartSeriesAddPoint, StoresInAscendingXAndReturnsTheIndex) {
    struct Case {
        const char* name;
        std::vector<Point> added;
        std::vector<int> indexes;
        std::vector<double> ys;  // in stored order
    } const cases[] = {
        {"ascending voltages append", {{-6, 1}, {-5, 2}, {-4, 3}}, {0, 1, 2}, {1, 2, 3}},
        {"below all goes to index 0", {{1, 1}, {2, 2}, {0, 3}}, {0, 1, 0}, {3, 1, 2}},
        {"equal X goes after all of them",
         {{1, 1}, {1, 2}, {2, 3}, {1, 4}},
         {0, 1, 2, 2},
         {1, 2, 4, 3}},
        {"equal to the last appends", {{1, 1}, {2, 2}, {2, 3}}, {0, 1, 2}, {1, 2, 3}},
        {"between two", {{0, 1}, {10, 2}, {5, 3}}, {0, 1, 1}, {1, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFastLineSeries series;
        std::vector<int> indexes;
        for (const Point& p : c.added)
            indexes.push_back(series.AddPoint(p.x, p.y, "", clSeriesColor));
        EXPECT_EQ(indexes, c.indexes);
        EXPECT_EQ(series.YValues(), c.ys);
        EXPECT_TRUE(std::is_sorted(series.XValues().begin(), series.XValues().end()));
    }
}

TEST(ChartSeries, LabelAndColourStayWithTheirPoint) {
    TFastLineSeries series;
    series.AddPoint(2, 20);
    series.AddPoint(1, 10, "one", clRed);
    EXPECT_EQ(series.Label(0), "one");
    EXPECT_EQ(series.PointColor(0), clRed);
    EXPECT_EQ(series.Label(1), "");
    EXPECT_EQ(series.PointColor(1), clSeriesColor);
}

TEST(ChartSeries, RangesFollowThePointsAndLeaveNaNOut) {
    TFastLineSeries series;
    int changes = 0;
    series.SetChangeListener([&] { ++changes; });
    series.AddPoint(-6, 3);
    series.AddPoint(1, std::numeric_limits<double>::quiet_NaN());
    series.AddPoint(0, 5);
    EXPECT_EQ(series.XRange().min, -6);
    EXPECT_EQ(series.XRange().max, 1);
    EXPECT_EQ(series.YRange().min, 3);
    EXPECT_EQ(series.YRange().max, 5);
    EXPECT_EQ(changes, 3);

    series.ClearPoints();
    EXPECT_EQ(series.Count(), 0);
    EXPECT_TRUE(series.XRange().empty());
    EXPECT_TRUE(series.YRange().empty());
    EXPECT_EQ(changes, 4);
}

}  // namespace
}  // namespace junction
