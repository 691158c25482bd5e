// A core sweep of 100,000 voltages recorded and turned into result lines, next to only
// formatting the same lines.
#include <benchmark/benchmark.h>

#include <string>

#include "junction/sweeps.h"
#include "support/sweep_recorder.h"
#include "support/worked_example.h"

namespace {

using junction::SweepKind;
using junction::testing::SweepRecorder;

void Sweep100k(benchmark::State& state, SweepKind kind) {
    const junction::FieldTexts texts = junction::testing::sweepAtTheBound();
    // One recorder for all runs: the figure is the sweep's and the lines', not the allocator's.
    SweepRecorder sink;
    for (auto _ : state) {
        sink.events.clear();
        junction::runSweep(kind, texts, ".", sink);
        const std::string text = sink.LinesText();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK_CAPTURE(Sweep100k, Capacitance, SweepKind::Capacitance)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep100k, InverseSquare, SweepKind::InverseSquare)
    ->Unit(benchmark::kMillisecond);

// The floor: the same 100,000 lines formatted from values computed beforehand.
void FormatLinesOnly100k(benchmark::State& state) {
    SweepRecorder values;
    junction::runSweep(SweepKind::Capacitance, junction::testing::sweepAtTheBound(), ".", values);
    for (auto _ : state) {
        const std::string text = values.LinesText();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(FormatLinesOnly100k)->Unit(benchmark::kMillisecond);

}  // namespace
