/*
 * Checks how mouse drags change the ranges a chart shows. A left drag is first classified by its
 * pixel distance; a zoom then turns the corners of the rectangle into axis values through AxisMap,
 * and a scroll shifts both ranges by the distance dragged. ZoomState holds the resulting ranges in
 * place of the automatic ones until Undo. Several tests work at the largest doubles, where plain
 * arithmetic would overflow to infinity.
 */
#include "platform/chart/zoom_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace junction {
namespace {

// Both distances must exceed 16 pixels in size, whatever their sign, so 16 by 40 does nothing.
// Past that, a drag to the right and down zooms, and one with a negative distance on either axis
// undoes.
TEST(LeftDragAction, MoreThanSixteenPixelsBothWays) {
    struct Case {
        const char* name;
        int dx, dy;
        LeftDragAction expected;
    } const cases[] = {
        {"lower right zooms", 17, 17, LeftDragAction::Zoom},
        {"far lower right zooms", 200, 90, LeftDragAction::Zoom},
        {"16 wide is too small", 16, 40, LeftDragAction::None},
        {"16 high is too small", 40, 16, LeftDragAction::None},
        {"a click", 0, 0, LeftDragAction::None},
        {"upper left undoes", -17, -17, LeftDragAction::Undo},
        {"upper right undoes", 17, -17, LeftDragAction::Undo},
        {"lower left undoes", -17, 17, LeftDragAction::Undo},
        {"16 to the left is too small", -16, -40, LeftDragAction::None},
        {"16 upwards is too small", -40, -16, LeftDragAction::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(leftDragAction(c.dx, c.dy), c.expected);
    }
}

// The minimum width is 1e-10, put half on each side of the middle: 1..1 becomes 1 - 5e-11 to 1 +
// 5e-11. Doubles near 1e25 lie about 2e9 apart, so adding 5e-11 there changes nothing and the
// range keeps its zero width.
TEST(MinimumHeldWidth, NarrowRangesWidenAboutTheirMiddle) {
    struct Case {
        const char* name;
        AxisRange range;
        AxisRange expected;
    } const cases[] = {
        {"wide enough stays", {-6, 0}, {-6, 0}},
        {"exactly the minimum stays", {0, 1e-10}, {0, 1e-10}},
        {"zero span widens about its value", {1, 1}, {1 - 5e-11, 1 + 5e-11}},
        {"half the minimum widens", {-2.5e-11, 2.5e-11}, {-5e-11, 5e-11}},
        {"too coarse to widen stays", {1e25, 1e25}, {1e25, 1e25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisRange kept = keptAtLeastMinimumWidth(c.range);
        EXPECT_DOUBLE_EQ(kept.min, c.expected.min);
        EXPECT_DOUBLE_EQ(kept.max, c.expected.max);
    }
}

TEST(ZoomedRanges, TheRectangleCoversTheRanges) {
    // Bottom axis -6..0 over pixels 60..300, left axis 0..10 from pixel 130 up to 30.
    const AxisMap bottom({-6, 0}, 60, 300);
    // Pixels count downwards, so the left axis maps its minimum to the larger pixel, 130, and its
    // maximum to 30.
    const AxisMap left({0, 10}, 130, 30);
    // The bottom axis has 40 pixels per unit: pixel 100 is -6 + 40/40 = -5 and pixel 220 is -6 +
    // 160/40 = -2. The left axis has 10 per unit, so the lower edge at 110 gives the minimum 2 and
    // the upper edge at 50 the maximum 8.
    const PlotRanges zoomed = zoomedRanges(bottom, left, 100, 50, 220, 110);
    EXPECT_DOUBLE_EQ(zoomed.bottom.min, -5);
    EXPECT_DOUBLE_EQ(zoomed.bottom.max, -2);
    EXPECT_DOUBLE_EQ(zoomed.left.min, 2);
    EXPECT_DOUBLE_EQ(zoomed.left.max, 8);
}

TEST(ZoomedRanges, ACornerBeyondTheDoubleRangeStopsAtTheLimit) {
    const double largest = std::numeric_limits<double>::max();
    const AxisMap bottom({1e308, largest}, 60, 300);
    const AxisMap left({-largest, -1e308}, 130, 30);
    // Released right of and below the plot, where the values lie beyond the double range.
    const PlotRanges zoomed = zoomedRanges(bottom, left, 100, 50, 400, 200);
    EXPECT_DOUBLE_EQ(zoomed.bottom.min, bottom.value(100));
    // The limit itself is expected, hence the exact comparison. Pixel 400 lies 100 pixels past the
    // axis end, where the value would be about 2.1e308.
    EXPECT_EQ(zoomed.bottom.max, largest);
    EXPECT_EQ(zoomed.left.min, -largest);
    EXPECT_DOUBLE_EQ(zoomed.left.max, left.value(50));
}

TEST(ScrolledRanges, ContentFollowsTheMouse) {
    const PlotRanges current{{-6, 0}, {0, 10}};
    const AxisMap bottom(current.bottom, 60, 300);
    const AxisMap left(current.left, 130, 30);
    // 40 pixels right (1 V) and 20 pixels down (2 units): the ranges move left and up.
    const PlotRanges scrolled = scrolledRanges(current, bottom, left, 100, 60, 140, 80);
    EXPECT_DOUBLE_EQ(scrolled.bottom.min, -7);
    EXPECT_DOUBLE_EQ(scrolled.bottom.max, -1);
    EXPECT_DOUBLE_EQ(scrolled.left.min, 2);
    EXPECT_DOUBLE_EQ(scrolled.left.max, 12);
    // The value under the mouse before the move lies under it after.
    EXPECT_DOUBLE_EQ(AxisMap(scrolled.bottom, 60, 300).value(140), bottom.value(100));
    // The maps are rebuilt from the scrolled ranges: pixel 80 on 2..12 gives 7, the same value
    // pixel 60 had on 0..10.
    EXPECT_DOUBLE_EQ(AxisMap(scrolled.left, 130, 30).value(80), left.value(60));
}

// A shift that would pass the limit is cut for both ends alike, which keeps the width. For
// 1e308..1.5e308 moved up by 1e308, the top has room for only about 3e307, so the bottom moves by
// that much too and ends at the largest double less 5e307.
TEST(ShiftedRange, BothEndsStayFinite) {
    const double largest = std::numeric_limits<double>::max();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        AxisRange range;
        double shift;
        AxisRange expected;
    } const cases[] = {
        {"an ordinary shift", {-6, 0}, 1, {-5, 1}},
        {"an ordinary shift down", {0.1, 0.3}, -0.25, {-0.15, 0.05}},
        {"no shift", {-6, 0}, 0, {-6, 0}},
        {"up to the largest double", {1e308, 1.5e308}, 1e308, {largest - 5e307, largest}},
        {"down to the lowest double", {-1.5e308, -1e308}, -1e308, {-largest, -largest + 5e307}},
        {"at the top, up moves nothing", {1e308, largest}, 1e307, {1e308, largest}},
        {"at the bottom, down moves nothing", {-largest, 0}, -1, {-largest, 0}},
        {"at the top, down moves", {1e308, largest}, -1e307, {9e307, largest - 1e307}},
        {"the whole range moves nowhere", {-largest, largest}, inf, {-largest, largest}},
        {"an infinite shift stops at the limit",
         {-1e308, 1e308},
         -inf,
         {-largest, 1e308 - (largest - 1e308)}},
        {"a NaN shift moves nothing", {-6, 0}, nan, {-6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisRange shifted = shiftedRange(c.range, c.shift);
        // EXPECT_DOUBLE_EQ accepts values up to four representable steps apart, and infinity is
        // one step from the largest double, so it would let an overflow pass without these checks.
        EXPECT_TRUE(std::isfinite(shifted.min));
        EXPECT_TRUE(std::isfinite(shifted.max));
        EXPECT_DOUBLE_EQ(shifted.min, c.expected.min);
        EXPECT_DOUBLE_EQ(shifted.max, c.expected.max);
    }
}

TEST(ScrolledRanges, DraggingOnAtTheDoubleLimitKeepsTheChartReadableAndScrollableBack) {
    // Values about 1e307 on a left axis from pixel 130 up to 30: every 100-pixel drag downwards
    // moves the range up by most of its span.
    PlotRanges current{{-6, 0}, {1.1e307, 3.2e307}};
    // A drag over the full 100 pixels shifts by the span, 2.1e307. About seven of them bring the
    // top from 3.2e307 close to 1.8e308, and the remaining ones push against the limit.
    for (int drag = 0; drag < 30; ++drag) {
        SCOPED_TRACE(drag);
        const AxisMap bottom(current.bottom, 60, 300);
        const AxisMap left(current.left, 130, 30);
        current = scrolledRanges(current, bottom, left, 100, 30, 100, 130);
        // Later drags build on this range, so a value that is not finite ends the test here.
        ASSERT_TRUE(std::isfinite(current.left.min) && std::isfinite(current.left.max));
        EXPECT_LT(current.left.min, current.left.max);
        EXPECT_FALSE(labelValues(current.left, 100, 12).empty());
    }
    EXPECT_EQ(current.left.max, std::numeric_limits<double>::max());
    // The drags keep x at 100, so the bottom axis must not move at all.
    EXPECT_EQ(current.bottom, (AxisRange{-6, 0}));
    // A drag upwards brings the content back down by the distance dragged.
    const AxisMap left(current.left, 130, 30);
    const PlotRanges back =
        scrolledRanges(current, AxisMap(current.bottom, 60, 300), left, 100, 130, 100, 30);
    EXPECT_DOUBLE_EQ(back.left.max - back.left.min, current.left.max - current.left.min);
    EXPECT_DOUBLE_EQ(back.left.max, current.left.max - (current.left.max - current.left.min));
}

// Current returns the automatic ranges it is given unless ranges are held, so the caller passes
// fresh ones on each call and Undo needs no saved copy.
TEST(ZoomState, HeldRangesUntilUndone) {
    const PlotRanges automatic{{-6, 0}, {0.1, 0.3}};
    const PlotRanges later{{-10, 5}, {1, 2}};
    ZoomState zoom;
    EXPECT_FALSE(zoom.IsHeld());
    EXPECT_EQ(zoom.Current(automatic), automatic);

    zoom.Hold({{-5, -2}, {0.15, 0.2}});
    EXPECT_TRUE(zoom.IsHeld());
    EXPECT_EQ(zoom.Current(automatic), (PlotRanges{{-5, -2}, {0.15, 0.2}}));
    // New points change the automatic ranges, not the held ones.
    EXPECT_EQ(zoom.Current(later), (PlotRanges{{-5, -2}, {0.15, 0.2}}));

    zoom.Undo();
    EXPECT_FALSE(zoom.IsHeld());
    EXPECT_EQ(zoom.Current(later), later);
}

TEST(ZoomState, HoldKeepsTheMinimumWidth) {
    ZoomState zoom;
    zoom.Hold({{3, 3}, {0, 0}});
    const PlotRanges held = zoom.Current({});
    // As near 1e-10 as doubles around 3 allow.
    EXPECT_NEAR(held.bottom.max - held.bottom.min, 1e-10, 1e-15);
    // Around zero doubles are fine enough to hold the minimum width, so this axis needs no wider
    // tolerance.
    EXPECT_DOUBLE_EQ(held.left.max - held.left.min, 1e-10);
    EXPECT_DOUBLE_EQ(held.left.min, -5e-11);
}

}  // namespace
}  // namespace junction
