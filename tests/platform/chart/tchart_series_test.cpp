// Charts of several series and of many points: a legend of the series' titles, and marks drawn
// once per pixel however many points land there.
#include <gtest/gtest.h>

#include <QPicture>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace junction {
namespace {

constexpr TColor kColours[] = {clBlue,   clRed,    clGreen,  0x008080, 0x800080, 0x808000,
                               0x000080, 0x800000, 0x004000, 0x404040, 0xFF00FF, 0x00A0FF};

TEST(ChartSeries, TheLegendListsEverySeriesFromTwoToTwelve) {
    for (int count = 2; count <= 12; ++count) {
        SCOPED_TRACE(count);
        TChart chart;
        chart.resize(600, 420);
        std::vector<std::string> titles;
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<TChartSeries> series;
            if (i % 2 == 0)
                series = std::make_unique<TPointSeries>(kColours[i]);
            else
                series = std::make_unique<TFastLineSeries>(kColours[i]);
            titles.push_back("series " + std::to_string(i + 1) + (i % 2 == 0 ? " (points)" : ""));
            series->SetTitle(titles.back());
            // The last series has no points yet: it is listed all the same.
            if (i + 1 < count)
                for (int x = 0; x < 3; ++x)
                    series->AddPoint(x, i + x * 0.5);
            chart.AddSeries(std::move(series));
        }
        const ChartLayout layout = chart.Layout();
        ASSERT_EQ(layout.legendRows.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(layout.legendRows[i].toStdString(), titles[i]);
            EXPECT_EQ(layout.legendMarkers[i], chart.Series(i));
        }
        // Every series' colour shows in the legend box: its marker.
        const QImage image = chart.RenderImage(1);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_GT(
                testing::countPixels(image, layout.legend, testing::exactly(toQColor(kColours[i]))),
                0);
        }
        // The plot leaves the legend its room.
        EXPECT_LT(layout.plot.right(), layout.legend.left());
    }
}

// Series left out of the legend take no row; the others keep their order and markers, and a
// chart whose listed series are all left out has no legend box.
TEST(ChartSeries, SeriesLeftOutOfTheLegendTakeNoRow) {
    TChart chart;
    chart.resize(600, 420);
    std::vector<TChartSeries*> all;
    for (int i = 0; i < 4; ++i) {
        TChartSeries* series = chart.AddSeries(std::make_unique<TFastLineSeries>(kColours[i]));
        series->SetTitle("series " + std::to_string(i + 1));
        series->AddPoint(0, i);
        series->AddPoint(1, i + 1);
        all.push_back(series);
    }
    all[1]->SetShowInLegend(false);
    all[3]->SetShowInLegend(false);
    ChartLayout layout = chart.Layout();
    ASSERT_EQ(layout.legendRows.size(), 2u);
    EXPECT_EQ(layout.legendRows[0].toStdString(), "series 1");
    EXPECT_EQ(layout.legendRows[1].toStdString(), "series 3");
    EXPECT_EQ(layout.legendMarkers[0], all[0]);
    EXPECT_EQ(layout.legendMarkers[1], all[2]);
    const QImage image = chart.RenderImage(1);
    EXPECT_EQ(testing::countPixels(image, layout.legend, testing::exactly(toQColor(kColours[1]))),
              0);

    all[0]->SetShowInLegend(false);
    all[2]->SetShowInLegend(false);
    layout = chart.Layout();
    EXPECT_TRUE(layout.legendRows.empty());
    EXPECT_TRUE(layout.legend.isEmpty());
}

// A chart whose point series holds `repeat` copies of each of 40 points.
std::unique_ptr<TChart> repeatedPoints(int repeat) {
    auto chart = std::make_unique<TChart>();
    chart->resize(480, 300);
    // A chart of one series lists its points' values in the legend: none here.
    TChartSettings settings;
    settings.legendVisible = false;
    chart->SetSettings(settings);
    TChartSeries* points = chart->AddSeries(std::make_unique<TPointSeries>(clBlue));
    for (int x = 0; x < 40; ++x)
        for (int i = 0; i < repeat; ++i)
            points->AddPoint(x, x * x);
    return chart;
}

// 100,000 points on 40 pixels draw exactly what 40 points draw, with as many painting commands.
TEST(ChartSeries, MarksAreDrawnOncePerPixel) {
    const auto once = repeatedPoints(1);
    const auto many = repeatedPoints(2500);
    EXPECT_EQ(many->RenderImage(1), once->RenderImage(1));
    QPicture oncePicture, manyPicture;
    {
        QPainter painter(&oncePicture);
        once->Render(painter);
    }
    {
        QPainter painter(&manyPicture);
        many->Render(painter);
    }
    EXPECT_EQ(manyPicture.size(), oncePicture.size());
    // Marks of different series on one pixel are each drawn.
    TChartSeries* other = many->AddSeries(std::make_unique<TPointSeries>(clRed));
    other->AddPoint(10, 100);
    const ChartLayout layout = many->Layout();
    const QImage both = many->RenderImage(1);
    const QPoint at(layout.BottomMap().pixel(10), layout.LeftMap().pixel(100));
    EXPECT_EQ(QColor(both.pixel(at)), QColor(255, 0, 0));
}

// A repaint reuses the pixels of a series only while nothing they come from has changed.
TEST(ChartSeries, RepaintsShowEveryChangeOfPointsRangesAndSize) {
    const auto chart = repeatedPoints(1);
    TChartSeries* points = chart->Series(0);
    const auto markAt = [&](double x, double y) {
        const ChartLayout layout = chart->Layout();
        const QImage image = chart->RenderImage(1);
        const QPoint at(layout.BottomMap().pixel(x), layout.LeftMap().pixel(y));
        return QColor(image.pixel(at)) == QColor(0, 0, 255);
    };
    ASSERT_TRUE(markAt(20, 400));
    ASSERT_FALSE(markAt(20.5, 1000));
    // A new point within the ranges: the same ranges, a new mark.
    points->AddPoint(20.5, 1000);
    EXPECT_TRUE(markAt(20.5, 1000));
    // Zoomed: the marks move with the ranges.
    const ChartLayout before = chart->Layout();
    chart->UndoZoom();
    const QPoint from(before.BottomMap().pixel(15), before.LeftMap().pixel(1500));
    const QPoint to(before.BottomMap().pixel(30), before.LeftMap().pixel(0));
    QTest::mousePress(chart.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(chart.get(), to);
    QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, to);
    ASSERT_TRUE(chart->IsZoomed());
    EXPECT_TRUE(markAt(20, 400));
    EXPECT_TRUE(markAt(20.5, 1000));
    // Resized: likewise.
    chart->resize(300, 200);
    EXPECT_TRUE(markAt(20.5, 1000));
    // Cleared: nothing left.
    points->ClearPoints();
    points->AddPoint(0, 0);
    EXPECT_FALSE(markAt(20, 400));
}

}  // namespace
}  // namespace junction
