/*
 * Runs point sets through collectMarkPixels on a small plot and compares the collected pixels,
 * order included. One seen buffer and one output list go into each call, the list with a stale
 * entry in it.
 */
#include "platform/chart/mark_pixels.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace junction {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MarkPixels, EachPixelOnceInSeriesOrder) {
    using P = std::vector<PixelPoint>;
    // One unit is ten pixels both ways; the plot's pixels are 0..100 and 0..50.
    const PlotRanges linear{{0, 10}, {0, 5}};
    // Five decades over 50 pixels give ten pixels each, so 10 lands on row 40 and 1000 on row 20.
    const PlotRanges decades{{0, 10}, {1, 1e5}};
    const struct {
        const char* name;
        std::vector<double> x, y;
        PlotRanges ranges;
        AxisScale scale;
        P expected;
    } cases[] = {
        {"no points", {}, {}, linear, AxisScale::Linear, {}},
        {"one point", {2}, {1}, linear, AxisScale::Linear, {{20, 40}}},
        {"repeats of one pixel, next to each other or not",
         {1, 1.01, 2, 1.02, 1, 2},
         {1, 1.01, 3, 1, 1, 3},
         linear,
         AxisScale::Linear,
         {{10, 40}, {20, 20}}},
        {"outside the ranges and NaN have none",
         {-1, 3, kNaN, 11, 4},
         {1, 6, 1, 1, 0},
         linear,
         AxisScale::Linear,
         {{40, 50}}},
        {"the frame's corners are inside",
         {0, 10},
         {0, 5},
         linear,
         AxisScale::Linear,
         {{0, 50}, {100, 0}}},
        {"logarithmic: a decade is ten pixels; zero and negative values have none",
         {1, 2, 3, 4},
         {10, 0, -100, 1000},
         decades,
         AxisScale::Logarithmic,
         {{10, 40}, {40, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisMap bottom(c.ranges.bottom, 0, 100);
        // Runs from 50 down to 0 because pixel rows grow downwards: on the linear axis the value 1
        // lands on row 40.
        const AxisMap left(c.ranges.left, 50, 0, c.scale);
        std::vector<unsigned char> seen;
        P pixels = {{7, 7}};  // cleared first
        // The area is one larger than the last pixel each way, so that pixel 100 and row 50 still
        // count as inside.
        collectMarkPixels(c.x, c.y, c.ranges, bottom, left, {0, 0, 101, 51}, seen, pixels);
        EXPECT_EQ(pixels, c.expected);
    }
}

}  // namespace
}  // namespace junction
