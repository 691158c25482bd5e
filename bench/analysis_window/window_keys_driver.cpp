// Typing into a field of the analysis window with a large file open: how long after the last
// keystroke the results of the value typed are shown. Each keystroke starts an analysis and
// cancels the one before, so a burst of keystrokes should cost about one analysis, not one per
// keystroke. Prints the latency of a single keystroke after the window has settled, and of the
// last keystroke of a burst typed at a fast typist's pace.
// usage: junction-bench-window-keys FILE [KEYSTROKES] [MILLISECONDS_BETWEEN]
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QtGlobal>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis_window/analysis_window.h"
#include "platform/application.h"

namespace {

using junction::AnalysisWindow;

// Runs the event loop until the window shows results for this permittivity and is idle;
// milliseconds since the timer started. -1 when it never does within the limit. The loop sleeps
// between events (a spinning one would take the core the analysis runs on), looking every 5 ms.
double waitForResults(AnalysisWindow& window, double permittivity, const QElapsedTimer& timer) {
    constexpr qint64 kLimitMilliseconds = 600'000;
    double shown = -1;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        const junction::analysis::AnalysisReport* report = window.Report();
        if (!window.IsBusy() && report &&
            report->settings.sample.relativePermittivity == permittivity) {
            shown = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            loop.quit();
        } else if (timer.elapsed() > kLimitMilliseconds) {
            loop.quit();
        }
    });
    look.start(5);
    loop.exec();
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s FILE [KEYSTROKES] [MILLISECONDS_BETWEEN]\n", argv[0]);
        return 2;
    }
    const int keystrokes = argc > 2 ? std::atoi(argv[2]) : 7;
    const int pause = argc > 3 ? std::atoi(argv[3]) : 120;
    if (keystrokes < 1 || keystrokes > 12 || pause < 0) {
        std::fprintf(stderr, "%s: 1 to 12 keystrokes, a pause of 0 ms or more\n", argv[0]);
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
    AnalysisWindow window(options);
    window.show();

    QElapsedTimer timer;
    timer.start();
    window.OpenFile(QString::fromLocal8Bit(argv[1]));
    const double opened = waitForResults(window, 11.9, timer);
    if (opened < 0) {
        std::fprintf(stderr, "%s: the file never showed results\n", argv[0]);
        return 1;
    }

    QLineEdit* field = window.Settings()->permittivityEdit;
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);

    // One keystroke on a settled window: the cost of one analysis as the user sees it.
    QTest::keyClick(field, Qt::Key_1);  // 11.91
    timer.restart();
    const double single = waitForResults(window, 11.91, timer);

    // A burst: digits typed one after another, the event loop running between them as it does
    // while a person types. Each shown result before the last is counted.
    int shownDuringBurst = 0;
    QObject::connect(&window, &AnalysisWindow::ResultsShown, [&] { ++shownDuringBurst; });
    std::string typed = "11.91";
    for (int i = 0; i < keystrokes; ++i) {
        QTest::keyClick(field, Qt::Key_2);
        typed += '2';
        if (i + 1 < keystrokes)
            QTest::qWait(pause);
    }
    const int shownBeforeLast = shownDuringBurst;
    timer.restart();
    const double burst = waitForResults(window, std::strtod(typed.c_str(), nullptr), timer);
    std::printf(
        "opened in %.0f ms; one keystroke: results %.0f ms after it; %d keystrokes %d ms apart: "
        "results %.0f ms after the last (%d intermediate results shown)\n",
        opened, single, keystrokes, pause, burst, shownBeforeLast);
    std::fflush(stdout);
    // Tearing down millions of points is no part of what is measured.
    _exit(single >= 0 && burst >= 0 ? 0 : 1);
}
