/*
 * Checks the arithmetic behind a chart axis, without any drawing. Values are gathered into a
 * ValueRange, which automaticRange turns into the AxisRange that the other functions take. AxisMap
 * converts between values and pixels, while labelStep and labelValues choose labels from the axis
 * length and the extent of one label. The tables dwell on empty ranges, NaN, zero spans and spans
 * too wide for a double.
 */
#include "platform/chart/axis_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace junction {
namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Feeds the values through include one at a time, so the handling of NaN there is tested together
// with automaticRange.
ValueRange rangeOf(std::initializer_list<double> values) {
    ValueRange range;
    for (const double v : values)
        range.include(v);
    return range;
}

TEST(AutomaticRange, SpansExactlyTheValues) {
    struct Case {
        const char* name;
        ValueRange values;
        AxisRange expected;
    } const cases[] = {
        {"no values: 0 to 0", ValueRange{}, {0, 0}},
        {"one value", rangeOf({0.25}), {0.25, 0.25}},
        {"no margin", rangeOf({-6, -2, 0}), {-6, 0}},
        {"NaN left out", rangeOf({kNaN, 3, kNaN, 5}), {3, 5}},
        {"only NaN: 0 to 0", rangeOf({kNaN}), {0, 0}},
        {"infinite bounds held at the largest double",
         rangeOf({-std::numeric_limits<double>::infinity(), 1}),
         {-kMax, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(automaticRange(c.values), c.expected);
    }
}

// A position is the start plus the value's share of the length: -5 on -6 to 0 is one sixth of 239
// pixels past 61, or 100.83. On an upward axis the start is the larger pixel, so 0.2 lies 48
// pixels above 129, at 81. The difference kMax - (-kMax) overflows a double, yet 0 must still land
// in the middle.
TEST(AxisMap, PositionsValuesAlongTheAxis) {
    struct Case {
        const char* name;
        AxisRange range;
        double start, end, value;
        int expectedPixel;
    } const cases[] = {
        {"min at the start", {-6, 0}, 61, 300, -6, 61},
        {"max at the end", {-6, 0}, 61, 300, 0, 300},
        {"fraction rounded to whole pixels", {-6, 0}, 61, 300, -5, 101},  // 100.83
        {"half a pixel rounds up", {0, 2}, 0, 3, 1, 2},                   // 1.5
        {"upward axis: min at the bottom", {0.1, 0.3}, 129, 33, 0.1, 129},
        {"upward axis: max at the top", {0.1, 0.3}, 129, 33, 0.3, 33},
        {"upward axis: middle", {0.1, 0.3}, 129, 33, 0.2, 81},
        {"zero span: the middle", {5, 5}, 10, 20, 5, 15},
        {"zero span: any value at the middle", {0, 0}, 129, 33, 7, 81},
        {"a span beyond the double range", {-kMax, kMax}, 0, 100, 0, 50},
        {"far outside is held within int", {0, 1e-10}, 0, 100, 1e300, 1000000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AxisMap(c.range, c.start, c.end).pixel(c.value), c.expectedPixel);
    }
}

TEST(AxisMap, ValueIsTheInverseOfPosition) {
    const AxisMap upward({2.13e24, 8.06e24}, 129, 33);
    EXPECT_DOUBLE_EQ(upward.value(129), 2.13e24);
    EXPECT_DOUBLE_EQ(upward.value(33), 8.06e24);
    // This round trip needs the unrounded position: 5e24 lies at about 82.54, and a whole pixel
    // would give back a different value.
    EXPECT_DOUBLE_EQ(upward.value(upward.position(5e24)), 5e24);
    // A zero span has one value everywhere.
    EXPECT_EQ(AxisMap({4, 4}, 0, 100).value(73), 4);
}

// The steps run 1, 2, 5, 10 and so on. With an extent of 10 the room is 11: over a span of 10, a
// length of 111 puts steps of 1 at 11.1 pixels apart, which fits, while 109.9 gives 10.99 and
// moves on to 2. On 14 pixels the whole double range would need a step above 1e308, but the next
// one, 2e308, is not finite.
TEST(LabelStep, FirstOneTwoFiveStepThatFits) {
    struct Case {
        const char* name;
        AxisRange range;
        double length, extent;
        double expected;
    } const cases[] = {
        // Room = extent + 10 %; a step fits when labels lie a room apart.
        {"every volt of the worked example", {-6, 0}, 239, 12, 1},
        {"just over a room apart fits", {0, 10}, 111, 10, 1},
        {"just short of a room takes the next step", {0, 10}, 109.9, 10, 2},
        {"2 to 5", {0, 100}, 300, 12, 5},
        {"5 to 10", {0, 100}, 200, 12, 10},
        {"from 1 when the span is 1: never below 1", {0, 1}, 1000, 10, 1},
        {"span 2 on a long axis still 1", {0, 2}, 5000, 10, 1},
        {"below a span of 1 the search starts at 1e-12", {0.111, 0.325}, 96, 12, 0.05},
        {"a tiny span", {0, 1e-9}, 100, 12, 2e-10},
        {"never below 1e-12", {0, 1e-15}, 100, 12, 1e-12},
        {"large values", {2.13e24, 8.06e24}, 96, 12, 1e24},
        {"axis too short for one label", {0, 10}, 13.1, 12, 0},
        {"zero span has no step", {3, 3}, 100, 12, 0},
        {"a span beyond the double range", {-kMax, kMax}, 100, 12, 5e307},
        {"no finite step fits: the largest tried", {-kMax, kMax}, 14, 12, 1e308},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labelStep(c.range, c.length, c.extent), c.expected);
    }
}

// Dividing the ends by the step needs a tolerance: 0.7 / 0.1 is 6.999999999999999 in doubles, and
// plain rounding down would lose the label at 0.7. A label may therefore lie a rounding error
// beyond the end. A zero span has no step, so its one value is the label, provided that the axis
// has room for it.
TEST(LabelValues, EveryMultipleOfTheStepWithinTheRange) {
    using V = std::vector<double>;
    struct Case {
        const char* name;
        AxisRange range;
        double length, extent;
        V expected;
    } const cases[] = {
        {"worked example: every volt, ends included",
         {-6, 0},
         239,
         12,
         {-6, -5, -4, -3, -2, -1, 0}},
        {"multiples inside, ends not multiples", {0.111, 0.325}, 96, 12, {0.15, 0.2, 0.25, 0.3}},
        {"ends on multiples despite rounding of min / step",
         {0.3, 0.7},
         100,
         12,
         {0.30000000000000004, 0.4, 0.5, 0.6000000000000001, 0.7000000000000001}},
        {"large values", {2.13e24, 8.06e24}, 96, 12, {3e24, 4e24, 5e24, 6e24, 7e24, 8e24}},
        {"a span between multiples has none", {1.2, 1.8}, 14, 12, {}},
        {"zero span: the one common value", {0, 0}, 96, 12, {0}},
        {"zero span away from zero", {0.25, 0.25}, 96, 12, {0.25}},
        {"zero span on an axis too short", {0.25, 0.25}, 13, 12, {}},
        {"axis too short", {-6, 0}, 5, 12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Multiples of a step are products (3 * 0.05 is not the double 0.15): compared to 4 ulps.
        const V values = labelValues(c.range, c.length, c.extent);
        ASSERT_EQ(values.size(), c.expected.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_DOUBLE_EQ(values[i], c.expected[i]);
    }
}

TEST(LabelValues, NeverMoreThanTheAxisHasRoomFor) {
    // Far from zero a step no longer counts exactly (min / step beyond 2^53); the labels stay few.
    struct Case {
        const char* name;
        AxisRange range;
    } const cases[] = {
        {"huge offset, small span", {1e20, 1e20 + 32768}},
        {"largest doubles", {kMax / 2, kMax}},
        {"whole double range", {-kMax, kMax}},
        {"narrowest held range", {1e-10, 2e-10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the first row neighbouring doubles lie 16384 apart while the fitting step is 5000, so
        // adding the step to 1e20 leaves it unchanged. A loop that advanced by adding would never
        // end.
        const auto values = labelValues(c.range, 100, 12);
        // A length of 100 holds 7.58 rooms of 13.2. One more label is allowed for the far end and
        // one for rounding, so at most 9 may appear.
        EXPECT_LE(values.size(), 100 / 13.2 + 2);
        for (const double v : values)
            EXPECT_TRUE(std::isfinite(v));
    }
}

}  // namespace
}  // namespace junction
