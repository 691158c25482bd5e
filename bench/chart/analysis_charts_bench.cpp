// Charts as the analysis window draws them, three at every mouse move while a fit range is
// dragged: a million measured points as marks, alone and with a fitted line and the band, on a
// linear and on a logarithmic Y axis.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "platform/chart/chart_settings.h"
#include "platform/chart/tchart.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;

// 1/C^2 of a diode measured from -5 V to 0.5 V with 0.05 % noise, as marks.
junction::TChartSeries* addMeasuredPoints(junction::TChart& chart, int count) {
    auto* points = chart.AddSeries(std::make_unique<junction::TPointSeries>(junction::clBlue));
    points->SetTitle("measured");
    std::uint64_t state = 88172645463325252ull;
    for (int i = 0; i < count; ++i) {
        const double v = -5.0 + 5.5 * i / (count - 1);
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double noise = (static_cast<double>(state % 2001) / 1000.0 - 1.0) * 5e-4;
        points->AddPoint(v, 2.1e24 * (0.62 - v) * (1 + noise));
    }
    return points;
}

// The analysis window draws in the scientific style; the classic one is the main window's, for
// comparison.
std::unique_ptr<junction::TChart> analysisChart(int count, bool withFitAndBand, bool logarithmic,
                                                bool scientific) {
    auto chart = std::make_unique<junction::TChart>();
    junction::TChartSettings settings =
        scientific ? junction::scientificChartSettings() : junction::TChartSettings{};
    settings.title = "Mott-Schottky";
    settings.leftAxisLogarithmic = logarithmic;
    chart->SetSettings(settings);
    chart->resize(kWidth, kHeight);
    addMeasuredPoints(*chart, count);
    if (withFitAndBand) {
        auto* fit = chart->AddSeries(std::make_unique<junction::TFastLineSeries>(junction::clRed));
        fit->SetTitle("fit");
        fit->AddPoint(-5, 2.1e24 * 5.62);
        fit->AddPoint(0.5, 2.1e24 * 0.12);
        chart->SetBand(junction::BandRange{-4, -1});
    }
    return chart;
}

// Every repaint maps all the points again, as after new data, a zoom or a scroll step.
// Arguments: number of points, logarithmic Y axis (0 or 1), scientific style (0 or 1).
void PointSeriesPaint(benchmark::State& state) {
    const auto chart = analysisChart(static_cast<int>(state.range(0)), false, state.range(1) != 0,
                                     state.range(2) != 0);
    junction::TChartSeries& points = *chart->Series(0);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        points.SetSeriesColor(junction::clBlue);  // a change: nothing computed before is reused
        chart->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = static_cast<double>(points.Count());
}
BENCHMARK(PointSeriesPaint)
    ->Args({100'000, 0, 0})
    ->Args({100'000, 0, 1})
    ->Args({1'000'000, 0, 0})
    ->Args({1'000'000, 0, 1})
    ->Args({1'000'000, 1, 0})
    ->Args({1'000'000, 1, 1})
    ->Unit(benchmark::kMillisecond);

// A repaint after the plot frame or the ranges changed (a zoom or scroll step, another size):
// the points are mapped again, their logarithms are not taken again.
void RemapRepaint(benchmark::State& state) {
    const auto chart = analysisChart(static_cast<int>(state.range(0)), false, state.range(1) != 0,
                                     state.range(2) != 0);
    QImage image(kWidth + 1, kHeight, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        chart->resize(kWidth + (step++ & 1), kHeight);
        chart->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = static_cast<double>(chart->Series(0)->Count());
}
BENCHMARK(RemapRepaint)
    ->Args({1'000'000, 0, 0})
    ->Args({1'000'000, 0, 1})
    ->Args({1'000'000, 1, 0})
    ->Args({1'000'000, 1, 1})
    ->Unit(benchmark::kMillisecond);

// A repaint while a fit range is dragged: the band moves and the fitted line is refitted; the
// measured points stay as they were.
void BandDragRepaint(benchmark::State& state) {
    const auto chart = analysisChart(static_cast<int>(state.range(0)), true, state.range(1) != 0,
                                     state.range(2) != 0);
    junction::TChartSeries& fit = *chart->Series(1);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    chart->render(&image);
    int step = 0;
    for (auto _ : state) {
        const double lo = -4.5 + 0.01 * (step++ % 100);
        chart->SetBand(junction::BandRange{lo, -1});
        fit.ClearPoints();
        fit.AddPoint(-5, 2.1e24 * (5.62 + 0.001 * lo));
        fit.AddPoint(0.5, 2.1e24 * 0.12);
        chart->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = static_cast<double>(chart->Series(0)->Count());
}
BENCHMARK(BandDragRepaint)
    ->Args({100'000, 0, 0})
    ->Args({100'000, 0, 1})
    ->Args({1'000'000, 0, 0})
    ->Args({1'000'000, 0, 1})
    ->Args({1'000'000, 1, 0})
    ->Args({1'000'000, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
