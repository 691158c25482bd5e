// The analysis window with a million measured points: an edge of the fit range dragged across
// the Mott-Schottky chart, each mouse move previewing the fit, setting the results and the
// fields and repainting the three charts (goal: one 60 Hz frame, 16 ms); and the exact fit
// when the mouse rests or lets go.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QMouseEvent>
#include <QtGlobal>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "analysis_window/analysis_window.h"
#include "platform/application.h"

namespace {

using junction::AnalysisWindow;
using junction::TChart;

constexpr int kRows = 1'000'000;

// The table of bench/cli/cv_table.sh: a uniform silicon diode from -10 V to 0 V with 1e-4
// noise on C.
std::string writeTable() {
    const std::string path = "/tmp/junction-bench-window-" + std::to_string(getpid()) + ".csv";
    std::FILE* file = std::fopen(path.c_str(), "w");
    const double q = 1.602176634e-19, eps = 8.8541878128e-12 * 11.9, nd = 1e22, area = 0.785e-6;
    const double vt = 0.8 - 1.380649e-23 * 300 / q;
    std::mt19937_64 random(1);
    std::normal_distribution<double> noise(0, 1);
    std::fputs("# V,C\n", file);
    for (int i = 0; i < kRows; ++i) {
        const double v = -10 + 10.0 * i / (kRows - 1);
        const double c = area * std::sqrt(q * eps * nd / (2 * (vt - v)));
        std::fprintf(file, "%.8g,%.9g\n", v, c * (1 + 1e-4 * noise(random)));
    }
    std::fclose(file);
    return path;
}

// One window with the table analysed, shared by the benchmarks.
AnalysisWindow& loadedWindow() {
    static std::unique_ptr<AnalysisWindow> window = [] {
        junction::analysis::AnalysisOptions options;
        std::string problem;
        junction::analysis::applyAnalysisOption("--permittivity", "11.9", options, problem);
        junction::analysis::applyAnalysisOption("--area", "0.785mm2", options, problem);
        auto made = std::make_unique<AnalysisWindow>(options);
        made->resize(1440, 860);
        made->show();
        const std::string path = writeTable();
        made->OpenFile(QString::fromStdString(path));
        while (made->IsBusy())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QApplication::processEvents();
        std::remove(path.c_str());
        return made;
    }();
    return *window;
}

void send(TChart& chart, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(chart.mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&chart, &event);
}

// Counts the paints of the charts: each move must repaint all three.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// What the event loop does after a move: every widget the move changed is painted.
void paintWhatTheMoveChanged() {
    QApplication::processEvents();
}

// Mouse moves with the button held on the low edge: every move lands on another pixel column.
void DragRangeEdge(benchmark::State& state) {
    AnalysisWindow& window = loadedWindow();
    TChart& chart = *window.Charts()->MottSchottky();
    const junction::ChartLayout layout = chart.Layout();
    const int y = layout.plot.center().y();
    const int edge = layout.BottomMap().pixel(chart.Band()->lo);
    send(chart, QEvent::MouseButtonPress, {edge + 1, y}, Qt::LeftButton, Qt::LeftButton);
    const int from = layout.plot.left() + layout.plot.width() / 5;
    const int span = layout.plot.width() / 2;
    PaintCounter counter;
    for (TChart* one : {window.Charts()->Capacitance(), window.Charts()->MottSchottky(),
                        window.Charts()->Profile()})
        one->installEventFilter(&counter);
    int step = 0;
    for (auto _ : state) {
        const int x = from + (step * 7) % span;
        ++step;
        send(chart, QEvent::MouseMove, {x, y}, Qt::NoButton, Qt::LeftButton);
        paintWhatTheMoveChanged();
    }
    const int paints = counter.paints;
    send(chart, QEvent::MouseButtonRelease, {from, y}, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    state.counters["points"] = static_cast<double>(chart.Series(0)->Count());
    state.counters["chart_paints_per_move"] = static_cast<double>(paints) / step;
}
BENCHMARK(DragRangeEdge)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A move and the release: the exact fit of the range as the command line fits it, the results,
// the profile's marked points and the repaint.
void FitWhereTheMouseLetsGo(benchmark::State& state) {
    AnalysisWindow& window = loadedWindow();
    TChart& chart = *window.Charts()->MottSchottky();
    const junction::ChartLayout layout = chart.Layout();
    const int y = layout.plot.center().y();
    const int from = layout.plot.left() + layout.plot.width() / 5;
    const int span = layout.plot.width() / 2;
    int step = 0;
    for (auto _ : state) {
        const int edge = layout.BottomMap().pixel(chart.Band()->lo);
        const int x = from + (step * 7) % span;
        ++step;
        send(chart, QEvent::MouseButtonPress, {edge + 1, y}, Qt::LeftButton, Qt::LeftButton);
        send(chart, QEvent::MouseMove, {x, y}, Qt::NoButton, Qt::LeftButton);
        send(chart, QEvent::MouseButtonRelease, {x, y}, Qt::LeftButton, Qt::NoButton);
        paintWhatTheMoveChanged();
    }
    state.counters["points"] = static_cast<double>(chart.Series(0)->Count());
}
BENCHMARK(FitWhereTheMouseLetsGo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    junction::TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
