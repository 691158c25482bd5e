// What junction-analyze --window does for a file, up to the first paint of its three charts,
// then the process ends at once: run as a whole process by window_open_bench.sh beside the command
// line on the same file. The same code as the window module: the application, the window, the
// file read and analysed in the background, the charts filled and painted.
// usage: junction-bench-window-open FILE
#include <unistd.h>

#include <QApplication>
#include <QtGlobal>
#include <chrono>
#include <cstdio>

#include "analysis_window/analysis_window.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    junction::TApplication application(qtArgc, argv);
    junction::analysis::AnalysisOptions options;
    std::string problem;
    junction::analysis::applyAnalysisOption("--permittivity", "11.9", options, problem);
    junction::analysis::applyAnalysisOption("--area", "0.785mm2", options, problem);
    junction::AnalysisWindow window(options);
    window.show();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double shown = seconds();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    QObject::connect(&window, &junction::AnalysisWindow::ResultsShown, [&] {
        const double analysed = seconds();
        for (junction::TChart* chart :
             {window.Charts()->Capacitance(), window.Charts()->MottSchottky(),
              window.Charts()->Profile()})
            chart->installEventFilter(&counter);
        // New charts show, and paint, as the event loop goes on: until all three have.
        while (counter.paints < 3)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double painted = seconds();
        const bool ok = window.Report() != nullptr;
        std::fprintf(stderr, "window shown %.3f s, results %.3f s, charts painted %.3f s%s\n",
                     shown, analysed, painted, ok ? "" : " (no analysis!)");
        std::fflush(stderr);
        // The user sees the charts now; tearing down a million points is no part of that.
        _exit(ok ? 0 : 1);
    });
    window.OpenFile(QString::fromLocal8Bit(argv[1]));
    return application.exec();
}
