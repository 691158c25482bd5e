#include "platform/chart/zoom_state.h"

#include <gtest/gtest.h>

namespace junction {
namespace {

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
    const AxisMap left({0, 10}, 130, 30);
    const PlotRanges zoomed = zoomedRanges(bottom, left, 100, 50, 220, 110);
    EXPECT_DOUBLE_EQ(zoomed.bottom.min, -5);
    EXPECT_DOUBLE_EQ(zoomed.bottom.max, -2);
    EXPECT_DOUBLE_EQ(zoomed.left.min, 2);
    EXPECT_DOUBLE_EQ(zoomed.left.max, 8);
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
    EXPECT_DOUBLE_EQ(AxisMap(scrolled.left, 130, 30).value(80), left.value(60));
}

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
    EXPECT_DOUBLE_EQ(held.left.max - held.left.min, 1e-10);
    EXPECT_DOUBLE_EQ(held.left.min, -5e-11);
}

}  // namespace
}  // namespace junction
