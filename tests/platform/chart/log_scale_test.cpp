#include "platform/chart/log_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/chart/line_path.h"
#include "platform/chart/zoom_state.h"

namespace junction {
namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The positive Y values of a series holding these values, as a logarithmic axis takes them.
ValueRange positiveOf(std::initializer_list<double> values) {
    TChartSeries series;
    for (const double v : values)
        series.AddPoint(0, v);
    return series.PositiveYRange();
}

std::vector<std::string> texts(const std::vector<double>& values) {
    std::vector<std::string> out;
    for (const double v : values)
        out.push_back(formatLogLabel(v, "."));
    return out;
}

// Automatic range, labels and minor ticks of one axis 150 pixels long with labels 12 high (a
// room of 13.2 pixels), from the values a series holds.
TEST(LogScale, RangeLabelsAndMinorTicksFromTheValues) {
    using S = std::vector<std::string>;
    const struct {
        const char* name;
        ValueRange values;
        AxisRange range;
        S labels;
        int minorTicks;
    } cases[] = {
        {"within one decade: the decade around it",
         positiveOf({2e15, 3e15, 8e15}),
         {1e15, 1e16},
         {"1E15", "1E16"},
         8},
        {"exactly one decade", positiveOf({1e15, 1e16}), {1e15, 1e16}, {"1E15", "1E16"}, 8},
        {"ten decades: every decade labelled, a decade of 15 pixels has minor ticks",
         positiveOf({1e10, 3.3e14, 1e20}),
         {1e10, 1e20},
         {"1E10", "1E11", "1E12", "1E13", "1E14", "1E15", "1E16", "1E17", "1E18", "1E19", "1E20"},
         80},
        {"values below one",
         positiveOf({1e-3, 0.02, 0.5}),
         {1e-3, 1},
         {"1E-3", "1E-2", "1E-1", "1E0"},
         24},
        {"a single value", positiveOf({4.2e15}), {1e15, 1e16}, {"1E15", "1E16"}, 8},
        {"a single power of ten: the decades either side",
         positiveOf({1e15}),
         {1e14, 1e16},
         {"1E14", "1E15", "1E16"},
         16},
        {"zero, negative and NaN values are left out",
         positiveOf({0, -3e15, kNaN, 2e15, 5e16}),
         {1e15, 1e17},
         {"1E15", "1E16", "1E17"},
         16},
        {"no positive value: 1 to 10", positiveOf({0, -1, kNaN}), {1, 10}, {"1E0", "1E1"}, 8},
        {"twenty decades: every second one, no minor ticks",
         positiveOf({1e-10, 1e10}),
         {1e-10, 1e10},
         {"1E-10", "1E-8", "1E-6", "1E-4", "1E-2", "1E0", "1E2", "1E4", "1E6", "1E8", "1E10"},
         0},
        {"the whole double range stays finite",
         positiveOf({std::numeric_limits<double>::denorm_min(), kMax}),
         {1e-323, kMax},
         {"1E-300", "1E-200", "1E-100", "1E0", "1E100", "1E200", "1E300"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisRange range = logAutomaticRange(c.values);
        EXPECT_EQ(range, c.range);
        EXPECT_EQ(texts(logLabelValues(range, 150, 12)), c.labels);
        EXPECT_EQ(logMinorTickValues(range, 150).size(), static_cast<std::size_t>(c.minorTicks));
    }
}

// Ranges held by zoom and scroll need not be whole decades.
TEST(LogScale, LabelsOfHeldRanges) {
    using S = std::vector<std::string>;
    const struct {
        const char* name;
        AxisRange range;
        double length;
        S labels;
    } cases[] = {
        {"1, 2, 5 where no two decades lie in the range",
         {1.5e15, 1.2e16},
         150,
         {"2E15", "5E15", "1E16"}},
        {"1 to 9 where 1, 2, 5 give fewer than two", {2.1e15, 4.9e15}, 150, {"3E15", "4E15"}},
        {"linear steps in a range narrower than that",
         {2.1e15, 2.9e15},
         150,
         {"2.1E15", "2.2E15", "2.3E15", "2.4E15", "2.5E15", "2.6E15", "2.7E15", "2.8E15",
          "2.9E15"}},
        {"short decades: every tenth",
         {1e-20, 1e20},
         100,
         {"1E-20", "1E-10", "1E0", "1E10", "1E20"}},
        {"every fifth",
         {1e-20, 1e20},
         250,
         {"1E-20", "1E-15", "1E-10", "1E-5", "1E0", "1E5", "1E10", "1E15", "1E20"}},
        {"a zero span has its one value", {3e15, 3e15}, 150, {"3E15"}},
        {"too short for one label", {1e15, 1e16}, 13, {}},
        {"not positive: no labels", {0, 10}, 150, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(logLabelValues(c.range, c.length, 12)), c.labels);
    }
}

TEST(LogScale, MinorTicksAreTwoToNineTimesEachDecade) {
    const std::vector<double> ticks = logMinorTickValues({1e-3, 1e-1}, 150);
    const std::vector<double> expected = {2e-3, 3e-3, 4e-3, 5e-3, 6e-3, 7e-3, 8e-3, 9e-3,
                                          2e-2, 3e-2, 4e-2, 5e-2, 6e-2, 7e-2, 8e-2, 9e-2};
    EXPECT_EQ(ticks, expected);
    // Only those within a range that is not whole decades.
    EXPECT_EQ(logMinorTickValues({2.5e15, 4.5e16}, 150),
              (std::vector<double>{3e15, 4e15, 5e15, 6e15, 7e15, 8e15, 9e15, 2e16, 3e16, 4e16}));
}

TEST(LogScale, LabelTexts) {
    const struct {
        double value;
        const char* separator;
        const char* text;
    } cases[] = {
        {1e15, ".", "1E15"}, {1e-3, ".", "1E-3"},   {1, ".", "1E0"},       {10, ".", "1E1"},
        {2e-3, ".", "2E-3"}, {2.5e7, ",", "2,5E7"}, {1e300, ".", "1E300"}, {2.2e15, ".", "2.2E15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatLogLabel(c.value, c.separator), c.text);
    }
}

TEST(LogScale, MapPlacesDecadesEvenly) {
    const AxisMap map({1e15, 1e18}, 300, 0, AxisScale::Logarithmic);
    EXPECT_EQ(map.pixel(1e15), 300);
    EXPECT_EQ(map.pixel(1e16), 200);
    EXPECT_EQ(map.pixel(1e17), 100);
    EXPECT_EQ(map.pixel(1e18), 0);
    EXPECT_EQ(map.pixel(2e15), 270);  // log10(2) of a decade of 100 pixels: 30.1
    EXPECT_DOUBLE_EQ(map.value(150), std::sqrt(10.0) * 1e16);
    EXPECT_DOUBLE_EQ(map.value(map.position(4.2e16)), 4.2e16);
    EXPECT_TRUE(std::isnan(map.position(0)));
    EXPECT_TRUE(std::isnan(map.position(-1e15)));
}

// Zoom and scroll on a logarithmic axis work in decades.
TEST(LogScale, ZoomAndScrollInDecades) {
    const AxisMap bottom({0, 10}, 0, 100);
    const AxisMap left({1e10, 1e20}, 200, 0, AxisScale::Logarithmic);
    // The rectangle from 40 to 120 pixels down covers 1e18 down to 1e14.
    const PlotRanges zoomed = zoomedRanges(bottom, left, 10, 40, 50, 120);
    EXPECT_DOUBLE_EQ(zoomed.left.min, 1e14);
    EXPECT_DOUBLE_EQ(zoomed.left.max, 1e18);
    // Dragging 40 pixels down moves the content two decades down: the range two decades up.
    const PlotRanges scrolled =
        scrolledRanges({{0, 10}, {1e10, 1e20}}, bottom, left, 50, 100, 50, 140);
    EXPECT_DOUBLE_EQ(scrolled.left.min, 1e12);
    EXPECT_DOUBLE_EQ(scrolled.left.max, 1e22);
    // Up to the double limit, and never to zero.
    EXPECT_EQ(shiftedLogRange({1e300, 1e305}, 10).max, kMax);
    EXPECT_NEAR(shiftedLogRange({1e300, 1e305}, 10).min / (1e300 * (kMax / 1e305)), 1, 1e-12);
    EXPECT_GT(shiftedLogRange({1e-300, 1e-290}, -100).min, 0);
    // A held range keeps a width in decades.
    const AxisRange one = keptAtLeastMinimumWidth({3e15, 3e15}, AxisScale::Logarithmic);
    EXPECT_LT(one.min, 3e15);
    EXPECT_GT(one.max, 3e15);
    EXPECT_NEAR(std::log10(one.max) - std::log10(one.min), kMinimumHeldWidth, 1e-12);
}

// A line on a logarithmic axis is straight in decades, breaks at points without a logarithm,
// and is clipped where it leaves the range in decades.
TEST(LogScale, LinePathInDecades) {
    const PlotRanges ranges{{0, 4}, {1e15, 1e18}};
    const AxisMap bottom(ranges.bottom, 0, 400), left(ranges.left, 300, 0, AxisScale::Logarithmic);
    LinePath path;
    buildLinePath(std::vector<double>{0, 1, 2, 3, 4},
                  std::vector<double>{1e15, 1e16, 0, 1e17, 1e19}, ranges, bottom, left, path);
    // 1e15 to 1e16; the zero breaks the line; 1e17 up to where the way to 1e19 leaves the top
    // edge, halfway in x since the edge is halfway in decades.
    EXPECT_EQ(path.points, (std::vector<PixelPoint>{{0, 300}, {100, 200}, {300, 100}, {350, 0}}));
    EXPECT_EQ(path.runEnds, (std::vector<std::size_t>{2, 4}));
}

}  // namespace
}  // namespace junction
