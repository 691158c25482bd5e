// A "C-V" click of exactly 100,000 voltages, from the click to the end of the next paint of the
// window, next to the floor: setting the same text into an empty QPlainTextEdit and painting it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QPlainTextEdit>
#include <QtGlobal>

#include "platform/application.h"
#include "support/worked_example.h"
#include "ui/Unit1.h"

namespace {

using junction::TForm1;

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void setBoundSweep(TForm1& form) {
    const junction::FieldTexts texts = junction::testing::sweepAtTheBound();
    junction::TEdit* const edits[] = {form.Edit1, form.Edit2, form.Edit3,
                                      form.Edit4, form.Edit5, form.Edit6};
    for (std::size_t i = 0; i < texts.size(); ++i)
        edits[i]->setText(QString::fromStdString(texts[i]));
}

// One click of the given button; the log is reset between runs so that each adds the same.
void Click100k(benchmark::State& state, junction::TButton* TForm1::*button) {
    TForm1 form(nullptr);
    form.show();
    setBoundSweep(form);
    QApplication::processEvents();
    for (auto _ : state) {
        (form.*button)->click();
        form.repaint();
        state.PauseTiming();
        form.Memo1->setPlainText("Memo1");
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK_CAPTURE(Click100k, CapacitanceVoltage, &TForm1::Button1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(Click100k, InverseSquare, &TForm1::Button2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The same 100,000 lines (and "Memo1" before them) set at once into an empty box of the log's
// size inside a window of the same size, then painted.
void FloorSetTextAndPaint100k(benchmark::State& state) {
    QString text;
    {
        TForm1 form(nullptr);
        setBoundSweep(form);
        form.Button1->click();
        text = form.Memo1->toPlainText();
    }
    TForm1 window(nullptr);
    QPlainTextEdit* box = window.Memo1;
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        box->setPlainText(text);
        window.repaint();
        state.PauseTiming();
        box->setPlainText("Memo1");
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(FloorSetTextAndPaint100k)->Unit(benchmark::kMillisecond)->Iterations(5);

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
