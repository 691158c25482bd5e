// A chart with a logarithmic Y axis: decades labelled, points without a logarithm left out,
// zoom and scroll in decades.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace junction {
namespace {

const QColor kBlue(0, 0, 255);

class LogAxisTest : public ::testing::Test {
protected:
    void SetUp() override {
        TChartSettings settings;
        settings.title = "N(W)";
        settings.leftAxisLogarithmic = true;
        chart.SetSettings(settings);
        points = chart.AddSeries(std::make_unique<TPointSeries>(clBlue));
        chart.resize(480, 300);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    }

    std::vector<std::string> leftLabelTexts() const {
        std::vector<std::string> out;
        for (const AxisLabel& label : chart.Layout().leftLabels)
            out.push_back(label.text.toStdString());
        return out;
    }

    TChart chart;
    TChartSeries* points = nullptr;
};

TEST_F(LogAxisTest, DecadesAroundThePositivePointsOnly) {
    EXPECT_EQ(chart.AxisRanges().left, (AxisRange{1, 10}));
    // Points without a logarithm among the others, and beyond them on the left.
    points->AddPoint(-2, 0);
    points->AddPoint(0, 3e15);
    points->AddPoint(1, 0);
    points->AddPoint(1.5, -5e15);
    points->AddPoint(2, 2e16);
    points->AddPoint(2.5, std::nan(""));
    points->AddPoint(3, 7e16);
    const PlotRanges ranges = chart.AxisRanges();
    EXPECT_EQ(ranges.left, (AxisRange{1e15, 1e17}));
    // X spans the points that are drawn.
    EXPECT_EQ(ranges.bottom, (AxisRange{0, 3}));
    EXPECT_EQ(leftLabelTexts(), (std::vector<std::string>{"1E15", "1E16", "1E17"}));

    // Three marks, each where the map puts it: the decade 1e16 halfway up the plot.
    const ChartLayout layout = chart.Layout();
    EXPECT_EQ(layout.LeftMap().pixel(1e16), (layout.plot.top() + layout.plot.bottom() + 1) / 2);
    const QImage image = testing::grabImage(chart);
    const auto blue = testing::exactly(kBlue);
    for (const double y : {3e15, 2e16, 7e16}) {
        SCOPED_TRACE(y);
        const int row = layout.LeftMap().pixel(y);
        EXPECT_GT(testing::countPixels(
                      image, QRect(layout.plot.left(), row - 1, layout.plot.width(), 3), blue),
                  0);
    }
    // Nothing else: 5x5 marks, those on the left and right edges cut to 3 columns by the frame.
    EXPECT_EQ(testing::countPixels(image, layout.plot, blue), 15 + 25 + 15);

    // Back to a linear axis: every point counts again, and the zero is labelled.
    TChartSettings linear = chart.Settings();
    linear.leftAxisLogarithmic = false;
    chart.SetSettings(linear);
    EXPECT_EQ(chart.AxisRanges().left, (AxisRange{-5e15, 7e16}));
}

TEST_F(LogAxisTest, ZoomAndScrollWorkInDecades) {
    for (int i = 0; i <= 100; ++i)
        points->AddPoint(i, std::pow(10.0, 10 + i / 10.0));  // 1e10 to 1e20
    ASSERT_EQ(chart.AxisRanges().left, (AxisRange{1e10, 1e20}));
    const ChartLayout before = chart.Layout();
    const QPoint from = before.plot.topLeft() + QPoint(30, 40);
    const QPoint to = before.plot.topLeft() + QPoint(200, 140);
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    ASSERT_TRUE(chart.IsZoomed());
    const PlotRanges zoomed = chart.AxisRanges();
    const AxisMap left = before.LeftMap();
    EXPECT_DOUBLE_EQ(zoomed.left.min, left.value(to.y()));
    EXPECT_DOUBLE_EQ(zoomed.left.max, left.value(from.y()));
    // The rectangle's decades fill the plot: its top edge is now the plot's.
    const ChartLayout after = chart.Layout();
    EXPECT_EQ(after.LeftMap().pixel(zoomed.left.max), after.plot.top());
    EXPECT_EQ(after.LeftMap().pixel(zoomed.left.min), after.plot.bottom());
    EXPECT_GE(after.leftLabels.size(), 2u);

    // A right drag of a fifth of the plot's height scrolls by a fifth of its decades.
    const double decades = std::log10(zoomed.left.max) - std::log10(zoomed.left.min);
    const QPoint middle = after.plot.center();
    const int drag = after.plot.height() / 5;
    QTest::mousePress(&chart, Qt::RightButton, {}, middle);
    QTest::mouseMove(&chart, middle + QPoint(0, drag));
    QTest::mouseRelease(&chart, Qt::RightButton, {}, middle + QPoint(0, drag));
    const PlotRanges scrolled = chart.AxisRanges();
    const double moved = std::log10(scrolled.left.max) - std::log10(zoomed.left.max);
    EXPECT_NEAR(moved, decades * drag / (after.plot.bottom() - after.plot.top()), 1e-9);
    EXPECT_NEAR(std::log10(scrolled.left.max) - std::log10(scrolled.left.min), decades, 1e-9);
}

}  // namespace
}  // namespace junction
