// The paint of Chart1 holding a C-V curve of 100,000 and 1,000,000 points, next to a plain
// QPainter::drawPolyline of every point on an image of the same size, and the mapping of the
// points to pixels alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/chart/line_path.h"
#include "platform/chart/tchart.h"
#include "results/characteristic_charts.h"

namespace {

constexpr int kWidth = 393;
constexpr int kHeight = 177;

// Capacitance in pF over -6..0 V: the worked example's junction, sampled `count` times.
void addCapacitanceCurve(junction::TChartSeries& series, int count) {
    const double k = 11.9 * 8.854e-12 * 1.602e-19 * 1e16 * 1e6;
    const double s = 1e-9;
    for (int i = 0; i < count; ++i) {
        const double v = -6.0 + 6.0 * i / (count - 1);
        series.AddPoint(v, s * std::sqrt(k / (2 * (0.8 - v))) * 1e12);
    }
}

// A chart of the window's size holding the curve.
std::unique_ptr<junction::TChart> capacitanceChart(int count) {
    auto chart = std::make_unique<junction::TChart>();
    junction::setUpCapacitanceChart(*chart);
    chart->resize(kWidth, kHeight);
    addCapacitanceCurve(*chart->Series(0), count);
    return chart;
}

QImage blankImage() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The paint after a sweep: the points are new, so nothing mapped before is reused.
void ChartPaint(benchmark::State& state) {
    const auto chart = capacitanceChart(static_cast<int>(state.range(0)));
    junction::TChartSeries& series = *chart->Series(0);
    QImage image = blankImage();
    for (auto _ : state) {
        series.SetSeriesColor(series.SeriesColor());
        chart->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = static_cast<double>(state.range(0));
}
BENCHMARK(ChartPaint)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A repaint of the same points (the window uncovered, say): the pixels of the last paint are
// drawn again.
void ChartRepaint(benchmark::State& state) {
    const auto chart = capacitanceChart(static_cast<int>(state.range(0)));
    QImage image = blankImage();
    for (auto _ : state) {
        chart->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(ChartRepaint)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Every point mapped once (outside the timing) into the same plot frame, then drawn as one
// polyline: the floor of drawing without skipping points.
void PlainPolyline(benchmark::State& state) {
    const auto chart = capacitanceChart(static_cast<int>(state.range(0)));
    const junction::ChartLayout layout = chart->Layout();
    const junction::AxisMap bottom = layout.BottomMap(), left = layout.LeftMap();
    const junction::TChartSeries& series = *chart->Series(0);
    std::vector<QPointF> points;
    points.reserve(static_cast<std::size_t>(series.Count()));
    for (int i = 0; i < series.Count(); ++i)
        points.emplace_back(bottom.position(series.XValue(i)), left.position(series.YValue(i)));
    QImage image = blankImage();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setPen(QPen(QColor(0, 128, 0), 1));
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PlainPolyline)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Mapping and same-pixel skipping alone, without drawing.
void LinePathOnly(benchmark::State& state) {
    const auto chart = capacitanceChart(static_cast<int>(state.range(0)));
    const junction::ChartLayout layout = chart->Layout();
    const junction::TChartSeries& series = *chart->Series(0);
    junction::LinePath path;
    for (auto _ : state) {
        junction::buildLinePath(series.XValues(), series.YValues(), layout.ranges,
                                layout.BottomMap(), layout.LeftMap(), path);
        benchmark::DoNotOptimize(path.points.data());
    }
    state.counters["drawn"] = static_cast<double>(path.points.size());
}
BENCHMARK(LinePathOnly)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
