/*
 * Checks that a chart series keeps its points in ascending X together with their labels and
 * colours, and that its cached-looking extras, the ranges and the change notice, agree with the
 * stored points. Points arrive one by one through AddPoint or all at once through SetPoints, and
 * the two ways are compared with each other. NaN values are stored as points but left out of the Y
 * ranges.
 */
#include "platform/chart/chart_series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace junction {
namespace {

struct Point {
    double x, y;
};

// Equal X values keep the order in which they were added: with X at 1, 1, 2, another 1 goes to
// index 2, behind its equals and before the 2.
TEST(ChartSeriesAddPoint, StoresInAscendingXAndReturnsTheIndex) {
    struct Case {
        const char* name;
        std::vector<Point> added;
        // What each call returned at the time, not the final positions: adding X 1, 2, 0 returns
        // 0, 1, 0, although the first point ends at index 1.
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
        // The two iterators come from separate calls, so XValues has to return a reference to one
        // container rather than a copy.
        EXPECT_TRUE(std::is_sorted(series.XValues().begin(), series.XValues().end()));
    }
}

// The second point goes in front and moves the first to index 1. Label and colour have to move
// along, or "one" and red would end up on the wrong point.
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
    // A NaN Y still counts for X: the X maximum of 1 comes from this point alone, while the Y
    // range stays 3 to 5. The listener is called for it as well.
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

// Many points at once: stored as AddPoint stores them one by one, with one change, ranges and
// all; a NaN X, which has no place among the others, goes last.
TEST(ChartSeriesSetPoints, StoresAsAddPointWouldInOneChange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Point> given;
        // False where X holds a NaN: comparisons with NaN are false, so no insertion order is
        // expected of AddPoint there.
        bool addPointAgrees;
        std::vector<double> xs;  // in stored order
        std::vector<double> ys;
    } const cases[] = {
        {"ascending stays", {{-6, 1}, {-5, 2}, {-4, 3}}, true, {-6, -5, -4}, {1, 2, 3}},
        {"descending is reversed", {{3, 1}, {2, 2}, {1, 3}}, true, {1, 2, 3}, {3, 2, 1}},
        {"equal X keep their order",
         {{1, 1}, {0, 2}, {1, 3}, {0, 4}},
         true,
         {0, 0, 1, 1},
         {2, 4, 1, 3}},
        {"NaN X last", {{nan, 1}, {2, 2}, {1, 3}}, false, {1, 2, nan}, {3, 2, 1}},
        {"empty", {}, true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> x, y;
        for (const Point& p : c.given) {
            x.push_back(p.x);
            y.push_back(p.y);
        }
        TFastLineSeries series;
        // A leftover to be replaced, with a label and colour of its own that would show if
        // SetPoints kept them. It is added before the listener is set, so that its own change is
        // not counted.
        series.AddPoint(100, 100, "gone", clRed);
        int changes = 0;
        series.SetChangeListener([&] { ++changes; });
        series.SetPoints(x, y);
        EXPECT_EQ(changes, 1);
        // Has to stop the test on a mismatch, since the loop below uses the series' count to index
        // c.xs.
        ASSERT_EQ(series.Count(), static_cast<int>(c.xs.size()));
        for (int i = 0; i < series.Count(); ++i) {
            const double expected = c.xs[static_cast<std::size_t>(i)];
            // False only for NaN, whose place is then checked by the stored value being unequal to
            // itself.
            if (expected == expected)
                EXPECT_EQ(series.XValue(i), expected);
            else
                EXPECT_NE(series.XValue(i), series.XValue(i));
            EXPECT_EQ(series.Label(i), "");
            EXPECT_EQ(series.PointColor(i), clSeriesColor);
        }
        EXPECT_EQ(series.YValues(), c.ys);
        if (c.addPointAgrees) {
            TFastLineSeries added;
            for (const Point& p : c.given)
                added.AddPoint(p.x, p.y);
            EXPECT_EQ(series.XValues(), added.XValues());
            EXPECT_EQ(series.YValues(), added.YValues());
            EXPECT_EQ(series.XRange().min, added.XRange().min);
            EXPECT_EQ(series.XRange().max, added.XRange().max);
            EXPECT_EQ(series.YRange().min, added.YRange().min);
            EXPECT_EQ(series.YRange().max, added.YRange().max);
        }
    }
}

TEST(ChartSeriesSetPoints, RangesLeaveNaNOutAndKeepThePositiveYApart) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TPointSeries series(clBlue);
    // The shorter array counts: the last X has no Y.
    series.SetPoints({-3, -2, -1, 0, 1, 7}, {-5, 2, nan, 8, 0});
    EXPECT_EQ(series.Count(), 5);
    EXPECT_EQ(series.XRange().min, -3);
    EXPECT_EQ(series.XRange().max, 1);
    EXPECT_EQ(series.YRange().min, -5);
    EXPECT_EQ(series.YRange().max, 8);
    EXPECT_EQ(series.PositiveYRange().min, 2);
    EXPECT_EQ(series.PositiveYRange().max, 8);
    EXPECT_EQ(series.XRangeOfPositiveY().min, -2);
    EXPECT_EQ(series.XRangeOfPositiveY().max, 0);

    series.SetPoints({}, {});
    EXPECT_EQ(series.Count(), 0);
    EXPECT_TRUE(series.XRange().empty());
    EXPECT_TRUE(series.PositiveYRange().empty());
}

}  // namespace
}  // namespace junction
