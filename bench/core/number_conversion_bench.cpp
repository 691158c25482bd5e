// Number text and number parsing side by side with the C library on the same inputs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/numbers/number_parsing.h"
#include "platform/numbers/number_text.h"

namespace {

// Values of the kinds the program writes: capacitances, 1/C^2 values and voltages.
const std::vector<double>& sampleValues() {
    // Built on the first call and kept, so the benchmarks fetch it before their loops and its cost
    // stays out of the timings.
    static const std::vector<double> values = [] {
        std::mt19937_64 random(12345);
        std::uniform_real_distribution<double> mantissa(1.0, 10.0);
        // Both ends are included, so with a mantissa from 1 up to 10 the magnitudes run from 1e-20
        // to just under 1e31.
        std::uniform_int_distribution<int> exponent(-20, 30);
        std::vector<double> v;
        for (int i = 0; i < 4096; ++i) {
            // Every third value is negative, starting with i = 0: 0, 3, 6 and so on.
            v.push_back(mantissa(random) * std::pow(10.0, exponent(random)) * (i % 3 ? 1 : -1));
        }
        return v;
    }();
    return values;
}

// Texts as a user types them, and full-precision texts.
const std::vector<std::string>& sampleTexts() {
    static const std::vector<std::string> texts = [] {
        // These eight come first; the 4096 long texts follow, so a pass over all 4104 is almost
        // entirely full-precision parsing.
        std::vector<std::string> t = {"1e16", "11.9", "0.8", "1", "-6", "0", "-99999", "3.5e-3"};
        char buffer[64];
        for (double v : sampleValues()) {
            // 17 significant digits are enough for a double to be read back exactly.
            std::snprintf(buffer, sizeof buffer, "%.17g", v);
            t.emplace_back(buffer);
        }
        return t;
    }();
    return texts;
}

void NumberText(benchmark::State& state) {
    const auto& values = sampleValues();
    std::string out;
    std::size_t i = 0;
    for (auto _ : state) {
        // The text is appended, so without this the string would grow with each iteration.
        out.clear();
        junction::appendNumberText(out, values[i++ % values.size()], ".");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(NumberText);

void SnprintfPercent15g(benchmark::State& state) {
    const auto& values = sampleValues();
    char buffer[32];
    std::size_t i = 0;
    for (auto _ : state) {
        // The longest text, such as -1.23456789012345e-20, takes 21 characters and the terminator,
        // within the 32.
        std::snprintf(buffer, sizeof buffer, "%.15g", values[i++ % values.size()]);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(SnprintfPercent15g);

void NumberParsing(benchmark::State& state) {
    const auto& texts = sampleTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(junction::parseNumber(texts[i++ % texts.size()], "."));
    }
}
BENCHMARK(NumberParsing);

void Strtod(benchmark::State& state) {
    const auto& texts = sampleTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        // strtod takes its decimal point from the C locale, whereas parseNumber is handed one.
        benchmark::DoNotOptimize(std::strtod(texts[i++ % texts.size()].c_str(), nullptr));
    }
}
BENCHMARK(Strtod);

}  // namespace
