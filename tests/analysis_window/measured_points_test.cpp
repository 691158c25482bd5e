// What the charts are given: the points of each chart in its order, the fitted line cut to the
// points' box, the ideal curve within the measured capacitances, and where a range lies.
#include "analysis_window/measured_points.h"
#include "support/diode_analyses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace junction {
namespace {

using testing::diode;
using testing::uniformDiode;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MeasuredPoints, TheLineIsCutToTheBox) {
    struct Case {
        const char* name;
        double slope, xIntercept;
        std::optional<Segment> expected;
    } const cases[] = {
        // y = -2 (x - 1) over x in [-1, 2], box y in [0, 4]: from (-1, 4) to (1, 0).
        {"crossing both edges", -2, 1, Segment{-1, 4, 1, 0}},
        // y = x + 1 lies in [0, 4] for x in [-1, 3]: within [-1, 2] whole.
        {"inside", 1, -1, Segment{-1, 0, 2, 3}},
        {"above", 1, -10, std::nullopt},
        {"below", 1, 10, std::nullopt},
        {"flat inside", 0, 0, Segment{-1, 0, 2, 0}},
        {"NaN slope", kNaN, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto segment = lineInBox(c.slope, c.xIntercept, -1, 2, 0, 4);
        ASSERT_EQ(segment.has_value(), c.expected.has_value());
        if (!segment)
            continue;
        EXPECT_DOUBLE_EQ(segment->x0, c.expected->x0);
        EXPECT_DOUBLE_EQ(segment->y0, c.expected->y0);
        EXPECT_DOUBLE_EQ(segment->x1, c.expected->x1);
        EXPECT_DOUBLE_EQ(segment->y1, c.expected->y1);
    }
}

TEST(MeasuredPoints, EachChartGetsItsPointsInItsOrder) {
    const auto analysis = std::make_shared<const analysis::Analysis>(uniformDiode());
    const CurvePoints points = analysedPoints(analysis);
    // C-V: every finite capacitance, the negative one too, in picofarads.
    EXPECT_EQ(points.voltage_V.size(), 20u);
    EXPECT_EQ(std::count(points.voltage_V.begin(), points.voltage_V.end(), -5 + 0.25 * 3), 0);
    EXPECT_DOUBLE_EQ(points.capacitance_pF.front(), analysis->curve.capacitance_F.front() * 1e12);
    // Mott-Schottky: the usable points only.
    EXPECT_EQ(points.usableVoltage_V.size(), 19u);
    // The profile: ascending depth, each point with its voltage; ascending depth is falling
    // capacitance, so the voltages fall.
    ASSERT_FALSE(points.profileOrder.empty());
    std::vector<double> depths, voltages;
    for (std::size_t k = 0; k < points.profileOrder.size(); ++k) {
        const ProfilePoint point = profilePoint(points, k);
        const auto at = std::find(analysis->curve.voltage_V.begin(),
                                  analysis->curve.voltage_V.end(), point.voltage_V);
        const std::size_t index = static_cast<std::size_t>(at - analysis->curve.voltage_V.begin());
        EXPECT_EQ(point.depth_um, analysis->profile.depth_um[index]);
        EXPECT_EQ(point.density_cm3, analysis->profile.density_cm3[index]);
        depths.push_back(point.depth_um);
        voltages.push_back(point.voltage_V);
    }
    EXPECT_TRUE(std::is_sorted(depths.begin(), depths.end()));
    EXPECT_TRUE(std::is_sorted(voltages.rbegin(), voltages.rend()));

    XYPoints inside, outside;
    splitProfile(points, -2, -1, inside, outside);
    // -2, -1.75, -1.5, -1.25, -1.
    EXPECT_EQ(inside.x.size(), 5u);
    EXPECT_EQ(inside.x.size() + outside.x.size(), points.profileOrder.size());
    EXPECT_TRUE(std::is_sorted(inside.x.begin(), inside.x.end()));
    EXPECT_TRUE(std::is_sorted(outside.x.begin(), outside.x.end()));
    // The analysis's own fit range: every point of the profile inside.
    EXPECT_EQ(points.inFitRange.x.size(), points.profileOrder.size());
    EXPECT_TRUE(points.outsideFitRange.x.empty());
    // An empty range: every point outside.
    splitProfile(points, 1, 0, inside, outside);
    EXPECT_TRUE(inside.x.empty());
    EXPECT_EQ(outside.x, depths);
}

// The depth order against a comparison sort, on depths that defeat a sort by rounded keys:
// depths one float apart and closer, equal depths (kept in their given order), depths spread
// over decades, and points without a density or a depth, which are left out.
TEST(MeasuredPoints, TheProfileIsInExactDepthOrder) {
    const double kInf = std::numeric_limits<double>::infinity();
    const double d = 1.0;
    const double ulp = std::nextafter(d, 2.0) - d;
    struct Case {
        const char* name;
        std::vector<double> depth;
        std::vector<double> density;
    } const cases[] = {
        {"back and forth", {3, 1, 2, 5, 4, 0.5, 6}, {}},
        {"within one float",
         {d + 4 * ulp, d + ulp, d, d + 3 * ulp, d + 2 * ulp, d + 1e-7, d - ulp, d + 1e-9},
         {}},
        {"equal depths", {2, 1, 2, 1, 2, 1, 0.5}, {}},
        {"decades", {1e-3, 1e5, 1e-1, 1e3, 1e1, 7e2, 3e-2}, {}},
        {"no density or depth",
         {2, 1, kNaN, 4, -1, 0, 3, kInf},
         {1e16, kNaN, 1e16, 0, 1e16, 1e16, -1e16, 1e16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        analysis::Analysis analysis = uniformDiode();
        const std::size_t n = c.depth.size();
        analysis.curve.voltage_V.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            analysis.curve.voltage_V[i] = -static_cast<double>(i);
        analysis.profile.depth_um = c.depth;
        analysis.profile.density_cm3 = c.density.empty() ? std::vector<double>(n, 1e16) : c.density;
        std::vector<std::uint32_t> expected;
        for (std::uint32_t i = 0; i < n; ++i) {
            const double depth = c.depth[i], density = analysis.profile.density_cm3[i];
            if (std::isfinite(depth) && depth > 0 && std::isfinite(density) && density > 0)
                expected.push_back(i);
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return c.depth[a] < c.depth[b]; });
        CurvePoints points;
        addProfileOrder(std::make_shared<const analysis::Analysis>(std::move(analysis)), points);
        EXPECT_EQ(points.profileOrder, expected);
        XYPoints inside, outside;
        splitProfile(points, -1e9, 1e9, inside, outside);
        EXPECT_TRUE(std::is_sorted(inside.x.begin(), inside.x.end()));
        EXPECT_EQ(inside.x.size(), expected.size());
    }
}

TEST(MeasuredPoints, TheIdealCurveStaysWithinTheMeasuredCapacitances) {
    const analysis::Analysis analysis = uniformDiode();
    const analysis::MottSchottkyFit& fit = analysis.fit;
    const XYPoints all = idealCurve(fit, analysis.sample, -5, 0, 101, 0, 1e9);
    ASSERT_EQ(all.x.size(), 101u);
    EXPECT_EQ(all.x.front(), -5);
    EXPECT_EQ(all.x.back(), 0);
    for (std::size_t i = 0; i < all.x.size(); ++i)
        EXPECT_DOUBLE_EQ(all.y[i],
                         analysis::idealCapacitance_F(fit, analysis.sample, all.x[i]) * 1e12);
    // Cut to a band of capacitances; beyond the built-in potential there is none.
    const double low = all.y[20], high = all.y[80];
    const XYPoints cut = idealCurve(fit, analysis.sample, -5, 0, 101, low, high);
    EXPECT_EQ(cut.x.size(), 61u);
    EXPECT_TRUE(idealCurve(fit, analysis.sample, 1, 2, 11, 0, 1e9).x.empty());
}

TEST(MeasuredPoints, SnapVoltagesAreTheUsableVoltagesOfEveryCurve) {
    const analysis::Analysis analysis = uniformDiode();
    const analysis::Analysis other = diode({-6, -5, -4.5, -4}, {1e-10, 1.1e-10, 1.2e-10, 1.3e-10});
    const std::vector<double> snaps = snapVoltages({&analysis.curve, &other.curve});
    EXPECT_TRUE(std::adjacent_find(snaps.begin(), snaps.end(), std::greater_equal<>()) ==
                snaps.end());
    EXPECT_EQ(snaps.front(), -6);
    EXPECT_EQ(snaps.back(), 0);
    // The 19 usable voltages from -5 V to 0 V, and -6 V; the others are among them.
    EXPECT_EQ(snaps.size(), 20u);
}

}  // namespace
}  // namespace junction
