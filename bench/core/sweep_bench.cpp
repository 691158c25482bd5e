// A core sweep of 100,000 voltages with a sink that builds every result line, next to only
// formatting the same lines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "junction/sweeps.h"
#include "results/result_line.h"

namespace {

const junction::FieldTexts kBoundSweep = {"1e16", "11.9", "0.8", "1", "-99999", "0"};

class LineBuilder final : public junction::SweepOutput {
public:
    std::string text;
    std::vector<double> voltages, values;

    void clearPoints() override {}
    void addPoint(double, double) override {}
    void appendResultLine(double voltage, double value) override {
        junction::appendResultLine(text, voltage, value, ".");
        text += '\n';
    }
    void reportMathError(const std::string&) override {}
};

void CapacitanceSweep100k(benchmark::State& state) {
    for (auto _ : state) {
        LineBuilder sink;
        junction::runCapacitanceSweep(kBoundSweep, ".", sink);
        benchmark::DoNotOptimize(sink.text.data());
    }
}
BENCHMARK(CapacitanceSweep100k)->Unit(benchmark::kMillisecond);

void InverseSquareSweep100k(benchmark::State& state) {
    for (auto _ : state) {
        LineBuilder sink;
        junction::runInverseSquareSweep(kBoundSweep, ".", sink);
        benchmark::DoNotOptimize(sink.text.data());
    }
}
BENCHMARK(InverseSquareSweep100k)->Unit(benchmark::kMillisecond);

// The floor: the same 100,000 lines formatted from values computed beforehand.
void FormatLinesOnly100k(benchmark::State& state) {
    struct Recorder final : junction::SweepOutput {
        std::vector<double> v, c;
        void clearPoints() override {}
        void addPoint(double, double) override {}
        void appendResultLine(double voltage, double value) override {
            v.push_back(voltage);
            c.push_back(value);
        }
        void reportMathError(const std::string&) override {}
    } values;
    junction::runCapacitanceSweep(kBoundSweep, ".", values);
    for (auto _ : state) {
        std::string text;
        for (std::size_t i = 0; i < values.v.size(); ++i) {
            junction::appendResultLine(text, values.v[i], values.c[i], ".");
            text += '\n';
        }
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(FormatLinesOnly100k)->Unit(benchmark::kMillisecond);

}  // namespace
