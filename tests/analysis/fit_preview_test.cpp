// What a dragged fit range reads: the fit a preview stands for, and the depths a range reaches.
#include "analysis/fit/fit_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "support/diode_analyses.h"

namespace junction::analysis {
namespace {

using testing::diode;
using testing::uniformDiode;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The depth range of the usable points with minimum_V <= V <= maximum_V, point by point: what
// the chunked ranges must give.
std::optional<std::pair<double, double>> depthRangeWithin(const MeasuredCurve& curve,
                                                          const Sample& sample, double minimum_V,
                                                          double maximum_V) {
    const auto v = curve.usableVoltage();
    const auto c = curve.usableCapacitance();
    std::optional<std::pair<double, double>> capacitances;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] < minimum_V || v[i] > maximum_V)
            continue;
        capacitances = capacitances ? std::pair{std::min(capacitances->first, c[i]),
                                                std::max(capacitances->second, c[i])}
                                    : std::pair{c[i], c[i]};
    }
    if (!capacitances)
        return std::nullopt;
    // The smallest capacitance is the deepest edge of the depletion layer.
    return std::pair{depletionDepth_um(capacitances->second, sample),
                     depletionDepth_um(capacitances->first, sample)};
}

TEST(FitPreview, APreviewStandsForItsFitInTheIdealCurve) {
    const Analysis analysis = uniformDiode();
    const FitPreviewer previewer(analysis.curve, analysis.sample, 300, Device::Schottky);
    const FitPreview preview = previewer.preview(-5, 0);
    ASSERT_TRUE(preview.valid);
    const MottSchottkyFit fit = previewedFit(preview, analysis.fit.thermalTerm_V);
    for (const double v : {-4.0, -2.0, -0.5}) {
        EXPECT_NEAR(idealCapacitance_F(fit, analysis.sample, v),
                    idealCapacitance_F(analysis.fit, analysis.sample, v), 1e-20);
        EXPECT_NEAR(fit.line.intercept + fit.line.slope * v,
                    fittedInverseSquare_per_F2(analysis.fit, v), 1e12);
    }
}

// The chunked extremes answer as the scan of every point does, over ranges that end inside
// chunks, on chunk edges, and hold no point.
TEST(FitPreview, DepthRangesFromChunksAreThoseOfEveryPoint) {
    std::vector<double> v, c;
    std::uint64_t state = 12345;
    for (int i = 0; i < 5000; ++i) {
        v.push_back(-10 + 0.002 * i);
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double noise = static_cast<double>(state >> 40) / 16777216.0 - 0.5;
        c.push_back(1e-10 / std::sqrt(0.8 - v.back()) * (1 + 0.05 * noise));
    }
    c[777] = kNaN;
    const Analysis analysis = diode(v, c);
    const DepthRanges ranges(analysis.curve, analysis.sample);
    const std::pair<double, double> cases[] = {
        {-10, 0},     {-9.999, -9.9},  {-8, -7.952}, {-10, -7.954}, {-7.952, -2},
        {-5.5, -5.5}, {-5.5, -5.4995}, {-20, -11},   {1, 2},        {-3.3, 5},
    };
    for (const auto& [lo, hi] : cases) {
        SCOPED_TRACE(std::to_string(lo) + ":" + std::to_string(hi));
        EXPECT_EQ(ranges.within(lo, hi), depthRangeWithin(analysis.curve, analysis.sample, lo, hi));
    }
}

TEST(FitPreview, TheDepthRangeOfTheFitRangeIsTheFitsDepths) {
    const Analysis analysis = uniformDiode();
    const auto depths = depthRangeWithin(analysis.curve, analysis.sample, -5, 0);
    ASSERT_TRUE(depths);
    EXPECT_DOUBLE_EQ(depths->first, analysis.fit.depthMin_um);
    EXPECT_DOUBLE_EQ(depths->second, analysis.fit.depthMax_um);
    EXPECT_FALSE(depthRangeWithin(analysis.curve, analysis.sample, 1, 2));
}

// One function gives the term V_bi adds to V_i: the fit's, the preview's and the window's.
TEST(FitPreview, ThePreviewAddsTheFitsThermalTerm) {
    const Analysis analysis = uniformDiode();
    for (const Device device : {Device::Schottky, Device::PN}) {
        for (const double temperature_K : {77.0, 300.0}) {
            const FitPreviewer previewer(analysis.curve, analysis.sample, temperature_K, device);
            const FitPreview preview = previewer.preview(-5, 0);
            ASSERT_TRUE(preview.valid);
            const MottSchottkyFit fit = fitMottSchottky(
                analysis.curve, analysis.fit.range, analysis.sample, temperature_K, device, 0.1);
            EXPECT_EQ(fit.thermalTerm_V, thermalTerm_V(temperature_K, device));
            EXPECT_NEAR(preview.builtInPotential_V - preview.interceptVoltage_V,
                        thermalTerm_V(temperature_K, device), 1e-12);
        }
    }
    EXPECT_EQ(thermalTerm_V(300, Device::PN), 2 * thermalTerm_V(300, Device::Schottky));
}

}  // namespace
}  // namespace junction::analysis
