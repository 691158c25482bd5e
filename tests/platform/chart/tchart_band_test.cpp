// The band over a range of X: its edges follow the mouse in snapped steps, reporting as they go
// and once on release; a press elsewhere zooms and a still right click asks for the menu as
// always; images show the band.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "chart_test_support.h"
#include "platform/chart/chart_image.h"

namespace junction {
namespace {

struct Report {
    double lo, hi;
    bool finished;
    bool operator==(const Report&) const = default;
};

class BandTest : public ::testing::Test {
protected:
    void SetUp() override {
        TChartSeries* points = chart.AddSeries(std::make_unique<TPointSeries>(clBlue));
        // Uneven voltages, as measured: snapping goes to these.
        for (int i = 0; i <= 40; ++i) {
            const double v = -5 + 0.125 * i + (i % 3) * 0.01;
            snaps.push_back(v);
            points->AddPoint(v, 1 / (0.6 - v));
        }
        chart.resize(480, 300);
        chart.SetBandSnapValues(std::make_shared<const std::vector<double>>(snaps));
        chart.SetBand(BandRange{-4, -1});
        chart.SetOnBandChanged([this](double lo, double hi, bool finished) {
            reports.push_back({lo, hi, finished});
        });
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        layout = chart.Layout();
    }

    QPoint at(double x) const { return {layout.BottomMap().pixel(x), layout.plot.center().y()}; }

    double snapped(double x) const { return nearestSnapValue(snaps, x); }

    TChart chart;
    std::vector<double> snaps;
    std::vector<Report> reports;
    ChartLayout layout;
};

TEST_F(BandTest, AnEdgeFollowsTheMouseSnappedAndReportsOnceFinished) {
    // Pressed three pixels right of the low edge, moved, moved again, released.
    const QPoint press = at(-4) + QPoint(3, 0);
    QTest::mousePress(&chart, Qt::LeftButton, {}, press);
    QTest::mouseMove(&chart, at(-3.3));
    QTest::mouseMove(&chart, at(-2.6));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, at(-2.6));
    const double first = snapped(layout.BottomMap().value(at(-3.3).x()));
    const double second = snapped(layout.BottomMap().value(at(-2.6).x()));
    ASSERT_NE(first, second);
    EXPECT_EQ(reports,
              (std::vector<Report>{{first, -1, false}, {second, -1, false}, {second, -1, true}}));
    EXPECT_EQ(chart.Band(), (BandRange{second, -1}));
    EXPECT_FALSE(chart.IsZoomed());

    // The high edge dragged past the low one stops at the next snap value after it.
    reports.clear();
    QTest::mousePress(&chart, Qt::LeftButton, {}, at(-1) + QPoint(-2, 0));
    QTest::mouseMove(&chart, at(-4.5));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, at(-4.5));
    const double next = *std::upper_bound(snaps.begin(), snaps.end(), second);
    EXPECT_EQ(reports, (std::vector<Report>{{second, next, false}, {second, next, true}}));

    // A press on an edge and a move that lands on the same snap value move nothing: nothing is
    // reported, the release neither (a click on an edge changes no range).
    reports.clear();
    const QPoint low = at(second);
    QTest::mousePress(&chart, Qt::LeftButton, {}, low);
    QTest::mouseMove(&chart, low + QPoint(1, 0));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, low + QPoint(1, 0));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(chart.Band(), (BandRange{second, next}));
    EXPECT_FALSE(chart.IsZoomed());
}

// A chart cleared of its series draws the new ones it is given, not what it kept of the old.
TEST_F(BandTest, AClearedChartDrawsOnlyItsNewSeries) {
    chart.UndoZoom();
    const QImage before = chart.RenderImage(1);
    chart.ClearSeries();
    EXPECT_EQ(chart.SeriesCount(), 0);
    TChartSeries* other = chart.AddSeries(std::make_unique<TPointSeries>(clRed));
    for (int i = 0; i <= 40; ++i)
        other->AddPoint(snaps[static_cast<std::size_t>(i)],
                        0.5 / (0.6 - snaps[static_cast<std::size_t>(i)]));
    const QImage after = chart.RenderImage(1);
    int blue = 0, red = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const QColor colour = after.pixelColor(x, y);
            blue += colour == QColor(Qt::blue) ? 1 : 0;
            red += colour == QColor(Qt::red) ? 1 : 0;
        }
    }
    EXPECT_EQ(blue, 0);
    EXPECT_GT(red, 0);
    EXPECT_NE(before, after);
}

TEST_F(BandTest, PressesAwayFromTheEdgesZoomAndRightClicksAreAsAlways) {
    // Five pixels from an edge is away from it: the drag zooms and the band stays.
    const QPoint from = at(-4) + QPoint(-5, -60), to = from + QPoint(120, 80);
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    EXPECT_TRUE(chart.IsZoomed());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(chart.Band(), (BandRange{-4, -1}));
    EXPECT_DOUBLE_EQ(chart.AxisRanges().bottom.min, layout.BottomMap().value(from.x()));

    // A still right click on an edge asks for the menu.
    int menus = 0;
    chart.SetOnContextMenu([&](const QPoint&) { ++menus; });
    const QPoint edge = at(-1);
    QTest::mousePress(&chart, Qt::RightButton, {}, edge);
    QTest::mouseRelease(&chart, Qt::RightButton, {}, edge);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(reports.empty());
}

// A band that only shows a range: a press on its edge zooms, and it neither moves nor reports.
TEST_F(BandTest, ABandThatIsNotDraggableLetsPressesOnItsEdgesZoom) {
    chart.SetBandDraggable(false);
    EXPECT_FALSE(chart.hasMouseTracking());
    const QPoint from = at(-4) + QPoint(1, -60), to = from + QPoint(120, 80);
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    EXPECT_TRUE(chart.IsZoomed());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(chart.Band(), (BandRange{-4, -1}));

    // Draggable again: the same press takes the edge.
    chart.UndoZoom();
    chart.SetBandDraggable(true);
    EXPECT_TRUE(chart.hasMouseTracking());
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, at(-3));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, at(-3));
    EXPECT_FALSE(chart.IsZoomed());
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(reports.back().finished);
    EXPECT_NE(chart.Band()->lo, -4);
}

TEST_F(BandTest, TheBandIsDrawnBehindThePointsInImages) {
    const QImage image = chart.RenderImage(1);
    const QColor inside(image.pixel(at(-2.5) + QPoint(0, -50)));
    const QColor outside(image.pixel(at(-0.5) + QPoint(0, -50)));
    // See-through blue over the plot's background, which shows beside it.
    const QColor background = chart.palette().color(QPalette::Button);
    EXPECT_EQ(outside, background);
    EXPECT_LT(inside.red(), 255);
    EXPECT_GT(inside.blue(), inside.red());
    // The edges as lines down the plot.
    const QColor edge(image.pixel(at(-4) + QPoint(0, 40)));
    EXPECT_EQ(edge, QColor(0, 90, 180));
    // The marks inside the band lie over it, in their own colour.
    const double v = snaps[20];
    ASSERT_GT(v, -4);
    ASSERT_LT(v, -1);
    EXPECT_EQ(
        QColor(image.pixel(layout.BottomMap().pixel(v), layout.LeftMap().pixel(1 / (0.6 - v)))),
        QColor(0, 0, 255));
    // An SVG shows it as well: the see-through fill and the edges.
    const std::string svg = chartSvg(chart).toStdString();
    EXPECT_NE(svg.find(R"(fill="#0078d7" fill-opacity="0.188)"), std::string::npos);
    EXPECT_NE(svg.find(R"(fill="#005ab4")"), std::string::npos);
    // No band: no shade.
    chart.SetBand(std::nullopt);
    EXPECT_EQ(QColor(chart.RenderImage(1).pixel(at(-2.5) + QPoint(0, -50))), background);
}

}  // namespace
}  // namespace junction
