// The analysis of a million-row measured table, phase by phase: reading the rows, the fit with
// its automatic range and the profile, and writing the profile as CSV; beside them the floor of
// reading, parsing two numbers per line with std::from_chars.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>

#include "analysis/analysis.h"
#include "analysis/fit/fit_preview.h"
#include "analysis/reading/table_reader.h"
#include "analysis/report/output_formats.h"

namespace {

using namespace junction::analysis;

// A uniform silicon diode from -10 V to 0 V, written as a meter writes it (nine digits), with a
// little scatter so that the numbers are not round.
const std::string& millionRows() {
    static const std::string text = [] {
        std::string t = "# V,C\n";
        constexpr int kRows = 1000000;
        char line[64];
        for (int i = 0; i < kRows; ++i) {
            const double v = -10 + 10.0 * i / (kRows - 1);
            const double c = 0.785e-6 * std::sqrt(1.602176634e-19 * 8.8541878128e-12 * 11.9 * 1e22 /
                                                  (2 * (0.774148 - v)));
            const double scatter = 1 + 1e-4 * (static_cast<long>(i) * 7919 % 101 - 50) / 50.0;
            t.append(line, static_cast<std::size_t>(
                               std::snprintf(line, sizeof line, "%.8g,%.9g\n", v, c * scatter)));
        }
        return t;
    }();
    return text;
}

AnalysisSettings settings() {
    AnalysisSettings s;
    s.sample = {11.9, 0.785e-6};
    return s;
}

void ReadMillionRows(benchmark::State& state) {
    const std::string& text = millionRows();
    for (auto _ : state) {
        MeasuredTable table = readMeasuredTable(text, {});
        benchmark::DoNotOptimize(table.voltage_V.data());
    }
}
BENCHMARK(ReadMillionRows)->Unit(benchmark::kMillisecond);

// The floor of reading: find each line and parse its two numbers.
void ParseOnlyMillionRows(benchmark::State& state) {
    const std::string& text = millionRows();
    for (auto _ : state) {
        double sum = 0;
        const char* p = text.data() + text.find('\n') + 1;
        const char* end = text.data() + text.size();
        while (p < end) {
            double v = 0, c = 0;
            auto r = std::from_chars(p, end, v);
            r = std::from_chars(r.ptr + 1, end, c);
            sum += v + c;
            p = r.ptr + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(ParseOnlyMillionRows)->Unit(benchmark::kMillisecond);

void AnalyzeMillionRows(benchmark::State& state) {
    const MeasuredTable table = readMeasuredTable(millionRows(), {});
    for (auto _ : state) {
        const AnalysisReport report = analyzeTable(table, {}, settings(), "bench");
        benchmark::DoNotOptimize(report.groups.front().analysis->fit.donorDensity_cm3);
    }
}
BENCHMARK(AnalyzeMillionRows)->Unit(benchmark::kMillisecond);

// A stream that takes the text and keeps nothing, as a pipe to another program would.
class CountingBuffer : public std::streambuf {
public:
    std::streamsize written = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize count) override {
        written += count;
        return count;
    }
    int_type overflow(int_type c) override {
        ++written;
        return c;
    }
};

void WriteProfileCsvMillionRows(benchmark::State& state) {
    const AnalysisReport report =
        analyzeTable(readMeasuredTable(millionRows(), {}), {}, settings(), "bench");
    for (auto _ : state) {
        CountingBuffer buffer;
        std::ostream out(&buffer);
        writeReport(OutputFormat::Csv, report, out);
        benchmark::DoNotOptimize(buffer.written);
    }
}
BENCHMARK(WriteProfileCsvMillionRows)->Unit(benchmark::kMillisecond);

// A range edge dragged over a million points: the preview from sums per mouse move, and the
// fit itself once the range stays.
void PreviewFitMillionRows(benchmark::State& state) {
    AnalysisReport report =
        analyzeTable(readMeasuredTable(millionRows(), {}), {}, settings(), "bench");
    const Analysis& analysis = *report.groups.front().analysis;
    const FitPreviewer previewer(analysis.curve, settings().sample, 300, Device::Schottky);
    double edge = -9;
    for (auto _ : state) {
        edge = edge > -1 ? -9 : edge + 0.0137;
        const FitPreview preview = previewer.preview(edge, 0);
        benchmark::DoNotOptimize(preview.donorDensity_cm3);
    }
}
BENCHMARK(PreviewFitMillionRows)->Unit(benchmark::kMicrosecond);

void RefitMillionRows(benchmark::State& state) {
    AnalysisReport report =
        analyzeTable(readMeasuredTable(millionRows(), {}), {}, settings(), "bench");
    Analysis& analysis = *report.groups.front().analysis;
    AnalysisSettings moved = settings();
    double edge = -9;
    for (auto _ : state) {
        edge = edge > -1 ? -9 : edge + 0.0137;
        moved.fitRange = VoltageRange{edge, 0};
        refit(analysis, moved, {});
        benchmark::DoNotOptimize(analysis.fit.donorDensity_cm3);
    }
}
BENCHMARK(RefitMillionRows)->Unit(benchmark::kMillisecond);

}  // namespace
