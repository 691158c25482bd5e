// The doping profile N(W) of a measured curve at a narrow and a wide derivative window: the
// window's width should cost next to nothing beside the number of points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

#include "analysis/fit/doping_profile.h"
#include "analysis/fit/measured_curve.h"
#include "analysis/fit/sample.h"

namespace {

using namespace junction::analysis;

constexpr Sample kSample{11.9, 0.785e-6};

// A uniform silicon diode from -10 V to 0 V with a little scatter, every point at a voltage of
// its own, as a fine sweep gives.
MeasuredCurve diodeCurve(std::size_t points) {
    MeasuredCurve curve;
    for (std::size_t i = 0; i < points; ++i) {
        const double v = -10 + 10.0 * static_cast<double>(i) / static_cast<double>(points - 1);
        const double c = kSample.area_m2 * std::sqrt(1.602176634e-19 * 8.8541878128e-12 * 11.9 *
                                                     1e22 / (2 * (0.774148 - v)));
        const double scatter = 1 + 1e-4 * (static_cast<long>(i) * 7919 % 101 - 50) / 50.0;
        curve.voltage_V.push_back(v);
        curve.capacitance_F.push_back(c * scatter);
        curve.inverseSquare_per_F2.push_back(1 / (c * scatter * c * scatter));
    }
    curve.index();
    return curve;
}

const MeasuredCurve& curveOf(std::size_t points) {
    static std::map<std::size_t, MeasuredCurve> curves;
    auto found = curves.find(points);
    if (found == curves.end())
        found = curves.emplace(points, diodeCurve(points)).first;
    return found->second;
}

// Arguments: the points, the window.
void DopingProfileOfCurve(benchmark::State& state) {
    const MeasuredCurve& curve = curveOf(static_cast<std::size_t>(state.range(0)));
    const auto window = static_cast<std::size_t>(state.range(1));
    for (auto _ : state) {
        const DopingProfile profile = dopingProfile(curve, kSample, window, -1e20);
        benchmark::DoNotOptimize(profile.density_cm3.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DopingProfileOfCurve)
    ->ArgNames({"points", "window"})
    ->Args({100000, 5})
    ->Args({100000, 1001})
    ->Args({1000000, 5})
    ->Args({1000000, 1001})
    ->Unit(benchmark::kMillisecond);

}  // namespace
