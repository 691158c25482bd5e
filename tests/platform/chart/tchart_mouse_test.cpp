/*
 * Drives a chart with simulated mouse events and checks what they do to its axis ranges. A left
 * drag to the lower right zooms to the rectangle and one in another direction undoes it; a right
 * drag scrolls, and a right click without movement asks for the menu. The fixture fills the chart
 * with a sweep and then keeps its layout and automatic ranges. Tests turn pixels into expected
 * values with that first layout, and compare with the automatic ranges to see whether a zoom was
 * undone. A test that loads other data or needs positions after a change reads the layout again.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart_test_support.h"
#include "support/worked_example.h"

namespace junction {
namespace {

using testing::ChartsTest;
using testing::sweepInto;
using testing::workedExample;

// Starts each test from an unzoomed chart with known points, plus a record of how it looked then.
class ChartMouseTest : public ChartsTest {
protected:
    // The order matters: the layout and automatic ranges follow from the points, so they are read
    // only after the sweep has filled the chart.
    void SetUp() override {
        ChartsTest::SetUp();
        sweepInto(chart1, SweepKind::Capacitance, workedExample());
        layout = chart1.Layout();
        automatic = chart1.AxisRanges();
    }

    // Moves through the midpoint before the end, so the chart sees a drag in progress and not one
    // jump. The points are widget pixels and the button is up again on return.
    void leftDrag(QPoint from, QPoint to) {
        QTest::mousePress(&chart1, Qt::LeftButton, {}, from);
        QTest::mouseMove(&chart1, (from + to) / 2);
        QTest::mouseMove(&chart1, to);
        QTest::mouseRelease(&chart1, Qt::LeftButton, {}, to);
    }

    // Offsets count from the plot's corner as it was in SetUp, even if the chart has since been
    // laid out anew.
    QPoint inPlot(int dx, int dy) const { return layout.plot.topLeft() + QPoint(dx, dy); }

    // Taken before any zoom. Its maps give the values that lay under the mouse during a first
    // drag.
    ChartLayout layout;
    // What the chart must return to, exactly, once a zoom or scroll is undone.
    PlotRanges automatic;
};

TEST_F(ChartMouseTest, DragToTheLowerRightZoomsToTheRectangle) {
    const QPoint from = inPlot(40, 10), to = inPlot(160, 60);
    leftDrag(from, to);
    ASSERT_TRUE(chart1.IsZoomed());
    const PlotRanges zoomed = chart1.AxisRanges();
    // Maps from before the drag, as the rectangle was drawn over the old ranges; the chart's
    // present maps would give other values for the same pixels.
    const AxisMap bottom = layout.BottomMap(), left = layout.LeftMap();
    EXPECT_DOUBLE_EQ(zoomed.bottom.min, bottom.value(from.x()));
    EXPECT_DOUBLE_EQ(zoomed.bottom.max, bottom.value(to.x()));
    // The lower corner gives the minimum, because pixel rows grow downwards while values grow
    // upwards.
    EXPECT_DOUBLE_EQ(zoomed.left.min, left.value(to.y()));
    EXPECT_DOUBLE_EQ(zoomed.left.max, left.value(from.y()));
    // The rectangle's corners now lie on the plot's corners.
    const ChartLayout after = chart1.Layout();
    EXPECT_EQ(after.BottomMap().pixel(zoomed.bottom.min), after.plot.left());
    EXPECT_EQ(after.LeftMap().pixel(zoomed.left.max), after.plot.top());
}

TEST_F(ChartMouseTest, TheRectangleFollowsTheMouseWhileDragging) {
    const QPoint from = inPlot(40, 10), to = inPlot(160, 60);
    QTest::mousePress(&chart1, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart1, to);
    // Grabbed while the button is still down, since the rectangle belongs to the drag in progress.
    // Its edge is 50 pixels tall and more than 16 of them must be dark, which leaves room for a
    // broken line.
    const QImage image = testing::grabImage(chart1);
    // The outline's right edge runs down the column where the mouse is.
    EXPECT_GT(
        testing::countPixels(image, QRect(to.x(), from.y(), 1, to.y() - from.y()), testing::isDark),
        (to.y() - from.y()) / 3);
    QTest::mouseRelease(&chart1, Qt::LeftButton, {}, to);
}

TEST_F(ChartMouseTest, SixteenPixelsOrLessDoNothingOtherDirectionsUndo) {
    // A drag counts only if it goes more than 16 pixels both across and down or up; 40 by 16 does
    // nothing. Past that, a move left or up in either direction makes it an undo.
    struct Case {
        const char* name;
        QPoint drag;
        bool zoomedAfter;
    } const cases[] = {
        {"16 wide is too small", {16, 40}, true},   {"16 high is too small", {40, 16}, true},
        {"16 left is too small", {-16, -40}, true}, {"16 up is too small", {-40, -16}, true},
        {"upper left undoes", {-17, -17}, false},   {"upper right undoes", {17, -17}, false},
        {"lower left undoes", {-17, 17}, false},
    };
    const QPoint centre = layout.plot.center();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a zoom to keep or to lose; 140 by 60 pixels is well past the threshold.
        leftDrag(inPlot(10, 10), inPlot(150, 70));
        ASSERT_TRUE(chart1.IsZoomed());
        // Kept to show that a drag that is too small leaves the zoom exactly as it was, and does
        // not zoom further.
        const PlotRanges zoomed = chart1.AxisRanges();
        leftDrag(centre, centre + c.drag);
        EXPECT_EQ(chart1.IsZoomed(), c.zoomedAfter);
        EXPECT_EQ(chart1.AxisRanges(), c.zoomedAfter ? zoomed : automatic);
        // Clears the zoom that the small drags leave, so the next case does not zoom inside it.
        chart1.UndoZoom();
    }
}

// The main window's charts keep their zoom on a double click; only the scientific style's
// charts take it to undo the zoom.
TEST_F(ChartMouseTest, ADoubleClickUndoesTheZoomOnlyInTheScientificStyle) {
    leftDrag(inPlot(40, 10), inPlot(160, 60));
    ASSERT_TRUE(chart1.IsZoomed());
    QTest::mouseDClick(&chart1, Qt::LeftButton, {}, inPlot(100, 30));
    EXPECT_TRUE(chart1.IsZoomed());

    TChartSettings scientific = scientificChartSettings();
    chart1.SetSettings(scientific);
    leftDrag(inPlot(40, 10), inPlot(160, 60));
    ASSERT_TRUE(chart1.IsZoomed());
    // The plot's centre is read anew, because the stored layout belongs to the earlier settings.
    QTest::mouseDClick(&chart1, Qt::LeftButton, {}, chart1.Layout().plot.center());
    EXPECT_FALSE(chart1.IsZoomed());
}

TEST_F(ChartMouseTest, SmallDragsDoNotZoom) {
    for (const QPoint drag : {QPoint(16, 16), QPoint(17, 16), QPoint(16, 17), QPoint(0, 0)}) {
        // Packs both distances into one number for the failure message: 17 by 16 shows as 1716.
        SCOPED_TRACE(drag.x() * 100 + drag.y());
        leftDrag(inPlot(20, 20), inPlot(20, 20) + drag);
        EXPECT_FALSE(chart1.IsZoomed());
        EXPECT_EQ(chart1.AxisRanges(), automatic);
    }
    // Exactly past the threshold both ways zooms.
    leftDrag(inPlot(20, 20), inPlot(37, 37));
    EXPECT_TRUE(chart1.IsZoomed());
}

TEST_F(ChartMouseTest, DragsStartingOutsideThePlotDoNothing) {
    // At 30 by 30 the drag is large enough to zoom, so only its start outside the plot can stop
    // it.
    leftDrag(layout.legend.center(), layout.legend.center() + QPoint(30, 30));
    EXPECT_FALSE(chart1.IsZoomed());
    // The press decides: a right drag that begins outside does not turn into a scroll when the
    // mouse enters the plot.
    QTest::mousePress(&chart1, Qt::RightButton, {}, QPoint(3, 3));
    QTest::mouseMove(&chart1, layout.plot.center());
    QTest::mouseMove(&chart1, layout.plot.center() + QPoint(20, 20));
    QTest::mouseRelease(&chart1, Qt::RightButton, {}, layout.plot.center() + QPoint(20, 20));
    EXPECT_FALSE(chart1.IsZoomed());
}

TEST_F(ChartMouseTest, RightDragScrollsBothAxesUntilTheMouseLeavesThePlot) {
    const QPoint from = layout.plot.center();
    const QPoint to = from + QPoint(40, 20);
    QTest::mousePress(&chart1, Qt::RightButton, {}, from);
    QTest::mouseMove(&chart1, to);
    // A scroll fixes the ranges just as a zoom does, so the chart reports itself as zoomed and the
    // same undo drag applies.
    ASSERT_TRUE(chart1.IsZoomed());
    const PlotRanges scrolled = chart1.AxisRanges();
    // Both ranges shift by the value distance dragged, against the drag: the content follows.
    const double dragX = layout.BottomMap().value(to.x()) - layout.BottomMap().value(from.x());
    // Both distances use the maps from before the scroll, as the present ones have already
    // shifted.
    const double dragY = layout.LeftMap().value(to.y()) - layout.LeftMap().value(from.y());
    EXPECT_LT(dragY, 0);  // downwards is towards smaller values
    EXPECT_NEAR(scrolled.bottom.min, automatic.bottom.min - dragX, 1e-12);
    EXPECT_NEAR(scrolled.bottom.max, automatic.bottom.max - dragX, 1e-12);
    EXPECT_NEAR(scrolled.left.min, automatic.left.min - dragY, 1e-15);
    EXPECT_NEAR(scrolled.left.max, automatic.left.max - dragY, 1e-15);

    // Leaving the plot area ends the scroll: coming back moves nothing.
    QTest::mouseMove(&chart1, QPoint(2, 2));
    // The button is still down and the mouse is back inside, but only a new press may start
    // another scroll.
    QTest::mouseMove(&chart1, to + QPoint(-30, -30));
    EXPECT_EQ(chart1.AxisRanges(), scrolled);
    QTest::mouseRelease(&chart1, Qt::RightButton, {}, to + QPoint(-30, -30));

    // Undo brings back automatic scaling.
    leftDrag(inPlot(150, 70), inPlot(10, 10));
    EXPECT_FALSE(chart1.IsZoomed());
    EXPECT_EQ(chart1.AxisRanges(), automatic);
}

TEST_F(ChartMouseTest, ScrollingStopsAtTheDoubleLimitAndComesBack) {
    FieldTexts texts = workedExample();
    texts[kContactArea] = "1e308";  // capacitances of about 1e307 pF
    sweepInto(chart1, SweepKind::Capacitance, texts);
    // Starts two pixels inside the edge the drag leads away from, so that a drag of nearly the
    // full height stays in the plot; leaving it would end the scroll. A positive distance goes
    // down and shows larger values.
    const auto rightDrag = [&](int dy) {
        const ChartLayout now = chart1.Layout();
        const QPoint from(now.plot.center().x(),
                          dy > 0 ? now.plot.top() + 2 : now.plot.bottom() - 2);
        QTest::mousePress(&chart1, Qt::RightButton, {}, from);
        // Multiplies before dividing so the tenth step lands exactly on the end: with 95 pixels
        // the first step is at 9 and the last at 95.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(&chart1, from + QPoint(0, dy * step / 10));
        QTest::mouseRelease(&chart1, Qt::RightButton, {}, from + QPoint(0, dy));
    };
    // Five less than the height keeps both ends of the drag inside: a plot 80 pixels high gives
    // 75, from row 2 to row 77.
    const int drag = std::min(100, chart1.Layout().plot.height() - 5);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        rightDrag(drag);
        const ChartLayout now = chart1.Layout();
        // An infinite end would make later widths and pixel positions infinite or NaN, so it must
        // hold after each drag, not just the last.
        ASSERT_TRUE(std::isfinite(now.ranges.left.min) && std::isfinite(now.ranges.left.max));
        EXPECT_LT(now.ranges.left.min, now.ranges.left.max);
        EXPECT_FALSE(now.leftLabels.empty());
    }
    const PlotRanges atTheTop = chart1.AxisRanges();
    // Exact equality: the upper end comes to rest on the largest finite double itself.
    EXPECT_EQ(atTheTop.left.max, std::numeric_limits<double>::max());
    // Nothing in the image is compared; painting just has to get through with ranges at the limit.
    testing::grabImage(chart1);

    // Scrolling the other way moves the content again.
    rightDrag(-drag);
    // Both ends must fall, which shows that stopping at the limit does not leave the axis stuck
    // there.
    const PlotRanges back = chart1.AxisRanges();
    EXPECT_LT(back.left.max, atTheTop.left.max);
    EXPECT_LT(back.left.min, atTheTop.left.min);
    EXPECT_FALSE(chart1.Layout().leftLabels.empty());
}

TEST_F(ChartMouseTest, ZoomingIntoOnePointKeepsTheMinimumWidth) {
    FieldTexts texts = workedExample();
    texts[kEnd] = "-6";
    sweepInto(chart1, SweepKind::Capacitance, texts);
    // The new sweep changes the plot, so the drag takes its positions from a fresh layout and not
    // from the fixture's.
    const ChartLayout one = chart1.Layout();
    leftDrag(one.plot.topLeft() + QPoint(10, 10), one.plot.topLeft() + QPoint(100, 60));
    ASSERT_TRUE(chart1.IsZoomed());
    const PlotRanges held = chart1.AxisRanges();
    // The width is held at 1e-10 however small the rectangle's values are. Subtracting two nearly
    // equal ends loses digits, since doubles around 6 lie some 9e-16 apart, hence the tolerance.
    EXPECT_NEAR(held.bottom.max - held.bottom.min, 1e-10, 1e-14);
    EXPECT_NEAR(held.left.max - held.left.min, 1e-10, 1e-14);
    // Painting such a narrow range ends and labels it.
    testing::grabImage(chart1);
    EXPECT_FALSE(chart1.Layout().bottomLabels.empty());
}

}  // namespace
}  // namespace junction

namespace junction {
namespace {

// Only a right click that does not move the mouse asks for the chart's menu, in or outside the
// plot; any movement is a scroll (inside the plot) and asks for nothing.
TEST_F(ChartMouseTest, OnlyAStillRightClickAsksForTheMenu) {
    // Collects the position from each request, so both the number of requests and the place can be
    // checked.
    std::vector<QPoint> asked;
    chart1.SetOnContextMenu([&](const QPoint& at) { asked.push_back(at); });
    const QPoint outside(5, 5);
    const struct {
        const char* name;
        Qt::MouseButton button;
        std::vector<QPoint> path;  // press, moves, release
        bool menu;
        // Read from IsZoomed, which a scroll of even one pixel turns on.
        bool scrolled;
    } cases[] = {
        {"still, in the plot", Qt::RightButton, {inPlot(50, 20), inPlot(50, 20)}, true, false},
        {"still, outside the plot", Qt::RightButton, {outside, outside}, true, false},
        {"moved in the plot", Qt::RightButton, {inPlot(50, 20), inPlot(60, 30)}, false, true},
        {"moved and back",
         Qt::RightButton,
         {inPlot(50, 20), inPlot(51, 20), inPlot(50, 20)},
         false,
         true},
        {"released elsewhere without a move",
         Qt::RightButton,
         {outside, QPoint(6, 5)},
         false,
         false},
        {"left click", Qt::LeftButton, {inPlot(50, 20), inPlot(50, 20)}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the scroll of the case before, so that IsZoomed at the end speaks for this case
        // alone.
        chart1.UndoZoom();
        asked.clear();
        QTest::mousePress(&chart1, c.button, {}, c.path.front());
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i)
            QTest::mouseMove(&chart1, c.path[i]);
        // A last point equal to the press gets no move, which keeps the still clicks still. In
        // "moved and back" the button is released where it was pressed, but the step to 51 has
        // already made it a scroll.
        if (c.path.size() > 1 && c.path.back() != c.path.front())
            QTest::mouseMove(&chart1, c.path.back());
        QTest::mouseRelease(&chart1, c.button, {}, c.path.back());
        EXPECT_EQ(asked.size(), c.menu ? 1u : 0u);
        // The size check above does not stop the test when it fails, so an empty list must be
        // ruled out before front().
        if (c.menu && !asked.empty()) {
            // The handler gets screen coordinates, not positions within the chart.
            EXPECT_EQ(asked.front(), chart1.mapToGlobal(c.path.back()));
        }
        EXPECT_EQ(chart1.IsZoomed(), c.scrolled);
    }
}

}  // namespace
}  // namespace junction
