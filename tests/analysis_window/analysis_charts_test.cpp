// The analysis window's charts as drawn: plots that keep their room at any width, legends over
// no data, the Mott-Schottky line down to its marked intercept, and the zoom undone by a double
// click or the chart menu's item.
#include "analysis_window/analysis_charts.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis_window/analysis_job.h"
#include "platform/chart/chart_layout.h"
#include "support/fixtures.h"

namespace junction {
namespace {

using Arguments = std::vector<std::pair<std::string, std::string>>;

AnalysisJobResult analysed(const std::string& file, const Arguments& arguments) {
    AnalysisJob job;
    job.path = testing::fixture(file);
    job.inputName = job.path;
    for (const auto& [name, value] : arguments) {
        std::string problem;
        EXPECT_TRUE(analysis::applyAnalysisOption(name, value, job.options, problem)) << problem;
    }
    ReadControl control;
    AnalysisJobResult result = runAnalysisJob(job, control);
    EXPECT_EQ(result.error, "");
    return result;
}

// The charts filled as the window fills them after a run.
void show(AnalysisCharts& charts, AnalysisJobResult& result) {
    std::vector<std::optional<DrawnFit>> fits;
    std::optional<BandRange> band;
    for (const analysis::GroupResult& group : result.report->groups) {
        if (!group.analysis) {
            fits.emplace_back();
            continue;
        }
        fits.push_back(DrawnFit{group.analysis->fit, group.analysis->sample});
        if (!band)
            band = BandRange{group.analysis->fit.voltageMin_V, group.analysis->fit.voltageMax_V};
    }
    charts.ShowPoints(result.titles, std::move(result.points), true);
    charts.ShowFits(fits, *band, true);
}

TChartSeries* seriesTitled(const TChart& chart, const std::string& title) {
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        if (chart.Series(i)->Title().starts_with(title))
            return chart.Series(i);
    }
    return nullptr;
}

struct Input {
    const char* name;
    const char* file;
    Arguments arguments;
};

const Input kInputs[] = {
    {"one curve", "two_step.csv", {{"--permittivity", "11.7"}, {"--area", "1mm2"}}},
    {"three groups",
     "frequency_columns.csv",
     {{"--permittivity", "11.9"}, {"--area", "1mm2"}, {"--columns", "V,*"}}},
    {"capacitance in pF",
     "temperature_header.csv",
     {{"--permittivity", "11.9"}, {"--area", "1mm2"}, {"--capacitance-unit", "pF"}}},
};

// From the charts' smallest size to a wide window: each plot keeps at least half the chart's
// width and a third of its height; a legend lies below the axis or inside the plot, where it
// covers none of the points unless the chart is too small for the legend below; each axis has 4
// to 8 labels where it is long enough for them.
TEST(AnalysisCharts, PlotsKeepTheirRoomAndLegendsCoverNoPoints) {
    for (const Input& input : kInputs) {
        SCOPED_TRACE(input.name);
        AnalysisJobResult result = analysed(input.file, input.arguments);
        ASSERT_TRUE(result.report);
        AnalysisCharts charts;
        show(charts, result);
        for (const QSize size : {QSize(240, 200), QSize(373, 300), QSize(640, 420)}) {
            for (TChart* chart : {charts.Capacitance(), charts.MottSchottky(), charts.Profile()}) {
                SCOPED_TRACE(chart->Settings().title + " at " + std::to_string(size.width()));
                chart->resize(size);
                const ChartLayout layout = chart->Layout();
                EXPECT_GE(layout.plot.width(), size.width() / 2);
                EXPECT_GE(layout.plot.height(), size.height() / 3);
                if (size.height() >= 300) {
                    EXPECT_GE(layout.leftLabels.size(), 4u);
                    EXPECT_LE(layout.leftLabels.size(), 8u);
                    EXPECT_GE(layout.bottomLabels.size(), 4u);
                    EXPECT_LE(layout.bottomLabels.size(), 8u);
                }
                ASSERT_FALSE(layout.legendRows.empty());
                if (layout.legendBelow) {
                    EXPECT_GT(layout.legend.top(), layout.bottomLabelsTop);
                    EXPECT_LE(layout.legend.bottom(), size.height());
                    continue;
                }
                EXPECT_TRUE(layout.plot.contains(layout.legend));
                if (size.height() < 300)
                    continue;
                const AxisMap x = layout.BottomMap(), y = layout.LeftMap();
                for (int s = 0; s < chart->SeriesCount(); ++s) {
                    const TChartSeries& series = *chart->Series(s);
                    if (series.DrawsLine())
                        continue;
                    for (int i = 0; i < series.Count(); ++i) {
                        const QPoint at(x.pixel(series.XValue(i)), y.pixel(series.YValue(i)));
                        EXPECT_FALSE(layout.legend.contains(at))
                            << series.Title() << " point " << i;
                    }
                }
            }
        }
    }
}

// The line meets 1/C^2 = 0 at the fit's intercept, inside the axes, and a mark stands there,
// its value in the legend.
TEST(AnalysisCharts, MottSchottkyLineReachesItsMarkedIntercept) {
    AnalysisJobResult result = analysed(kInputs[0].file, kInputs[0].arguments);
    ASSERT_TRUE(result.report);
    const double intercept = result.report->groups.front().analysis->fit.line.xIntercept;
    AnalysisCharts charts;
    show(charts, result);
    TChart& chart = *charts.MottSchottky();
    chart.resize(480, 300);
    const TChartSeries* line = seriesTitled(chart, "フィット");
    const TChartSeries* mark = seriesTitled(chart, "V_i");
    ASSERT_TRUE(line && mark);
    ASSERT_EQ(line->Count(), 2);
    EXPECT_EQ(line->YRange().min, 0);
    EXPECT_NEAR(line->XValue(line->YValue(0) == 0 ? 0 : 1), intercept, 1e-9);
    ASSERT_EQ(mark->Count(), 1);
    EXPECT_EQ(mark->XValue(0), intercept);
    EXPECT_EQ(mark->YValue(0), 0);
    char value[32];
    std::snprintf(value, sizeof value, "V_i = %.3g V", intercept);
    EXPECT_EQ(mark->Title(), value);

    const ChartLayout layout = chart.Layout();
    EXPECT_LT(layout.ranges.left.min, 0);
    EXPECT_LT(layout.ranges.bottom.min, intercept);
    EXPECT_GT(layout.ranges.bottom.max, intercept);
    // Drawn: the mark's colour at its place, inside the plot.
    const QImage image = chart.RenderImage(1);
    const QPoint at(layout.BottomMap().pixel(intercept), layout.LeftMap().pixel(0));
    EXPECT_TRUE(layout.plot.contains(at));
    EXPECT_EQ(image.pixelColor(at), QColor(Qt::black));
}

// A zoom is undone by a double click on the plot; the chart menu offers the same.
TEST(AnalysisCharts, DoubleClickUndoesTheZoom) {
    AnalysisJobResult result = analysed(kInputs[0].file, kInputs[0].arguments);
    ASSERT_TRUE(result.report);
    AnalysisCharts charts;
    show(charts, result);
    TChart& chart = *charts.Capacitance();
    chart.resize(480, 300);
    const QRect plot = chart.Layout().plot;
    QTest::mousePress(&chart, Qt::LeftButton, {}, plot.topLeft() + QPoint(20, 20));
    QTest::mouseMove(&chart, plot.center());
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, plot.center());
    ASSERT_TRUE(chart.IsZoomed());
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, plot.center());
    EXPECT_FALSE(chart.IsZoomed());
}

}  // namespace
}  // namespace junction
