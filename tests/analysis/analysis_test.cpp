/*
 * Checks the analysis from table to fit and doping profile, mostly against synthetic junctions
 * whose density and built-in potential are known beforehand. A test makes a table, takes its
 * settings from the same junction, and has the table sorted into a curve and analysed. The fit,
 * its error bars, the automatic range and the profile are then compared with the known values.
 * Other tests compare two ways to one result: a refit with a fresh analysis, a preview with the
 * fit, and the large-curve path with the plain functions.
 */
#include "analysis/analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "analysis/data_error.h"
#include "analysis/fit/fit_preview.h"
#include "analysis/fit/line_fit.h"
#include "analysis/fit/straightness.h"
#include "analysis/fit/windowed_slope.h"
#include "analysis/synthetic_cv.h"

namespace junction::analysis {
namespace {

using testing::syntheticDepth_um;
using testing::SyntheticJunction;
using testing::syntheticTable;

// The sample and temperature must be those that made the table; with any others the recovered
// density and potential would not match the junction's. The fit range and profile window keep
// their defaults until a test sets them.
AnalysisSettings settingsFor(const SyntheticJunction& junction) {
    AnalysisSettings settings;
    settings.sample = junction.sample;
    settings.temperature_K = junction.temperature_K;
    return settings;
}

// An error about the data as a whole carries the table's line count as its line, which the refusal
// test below checks.
ErrorContext contextOf(const MeasuredTable& table) {
    ErrorContext context;
    context.line = table.lineCount;
    return context;
}

// Takes the table by value, so a test can keep its own for a later refit, or move in a large one.
Analysis analyze(MeasuredTable table, const AnalysisSettings& settings) {
    const ErrorContext context = contextOf(table);
    return analyzeCurve(sortedCurve(table), settings, context);
}

TEST(Analysis, RecoversAUniformJunctionExactly) {
    struct Case {
        const char* name;
        // An empty initializer means the default junction. The other two give the shallow and the
        // deep layer the same density, so they are uniform whatever the step depth.
        SyntheticJunction junction;
        double first_V;
        double last_V;
        std::size_t count;
    } const cases[] = {
        {"silicon diode", {}, -5, 0, 51},
        {"heavy doping, small contact, cold",
         {{11.9, 2500e-12}, 0.95, 77, 3e17, 3e17, 1e9},
         -2,
         0.5,
         26},
        {"GaAs, wide range, fine steps", {{12.9, 1e-7}, 0.7, 350, 2e15, 2e15, 1e9}, -20, 0.2, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Analysis analysis = analyze(syntheticTable(c.junction, c.first_V, c.last_V, c.count),
                                          settingsFor(c.junction));
        const MottSchottkyFit& fit = analysis.fit;
        EXPECT_EQ(fit.range.choice, FitRangeChoice::AllPoints);
        EXPECT_EQ(fit.line.points, c.count);
        // Exact equality holds because the limits are voltages taken from the curve, not computed
        // ones.
        EXPECT_EQ(fit.voltageMin_V, analysis.curve.voltage_V.front());
        EXPECT_EQ(fit.voltageMax_V, analysis.curve.voltage_V.back());
        EXPECT_NEAR(fit.donorDensity_cm3 / c.junction.shallow_cm3, 1, 1e-11);
        EXPECT_NEAR(fit.builtInPotential_V, c.junction.builtInPotential_V, 1e-11);
        EXPECT_TRUE(fit.inverseSquareFalls);
        // The line crosses zero at the built-in potential less kT/q, so the two differ by the
        // thermal voltage when 1/C^2 falls with voltage.
        EXPECT_NEAR(fit.builtInPotential_V - fit.line.xIntercept, fit.thermalVoltage_V, 1e-15);
        EXPECT_NEAR(fit.line.rSquared, 1, 1e-14);
        // Without noise the residuals are rounding alone, so the standard error has to be tiny as
        // well.
        EXPECT_LT(fit.donorDensitySigma_cm3, 1e-11 * fit.donorDensity_cm3);

        const DopingProfile& profile = analysis.profile;
        EXPECT_EQ(profile.withoutDensity, 0u);
        for (std::size_t i = 0; i < analysis.curve.size(); ++i) {
            SCOPED_TRACE(i);
            const double v = analysis.curve.voltage_V[i];
            // The tolerance is wider than the fit's because each density comes from a derivative
            // over a few points, where rounding weighs more. The depth needs a single capacitance
            // and no difference, hence the much tighter bound after it.
            EXPECT_NEAR(profile.density_cm3[i] / c.junction.shallow_cm3, 1, 1e-9);
            EXPECT_NEAR(profile.depth_um[i] / syntheticDepth_um(c.junction, v), 1, 1e-14);
        }
    }
}

// Runs five seeds at 0.1 % relative noise; each result must lie within three of its own standard
// errors of the true value.
TEST(Analysis, RecoversAUniformJunctionWithinThreeSigmaOfNoise) {
    const SyntheticJunction junction;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        const Analysis analysis =
            analyze(syntheticTable(junction, -5, 0, 101, {.relative = 1e-3, .seed = seed}),
                    settingsFor(junction));
        const MottSchottkyFit& fit = analysis.fit;
        // Noise alone does not make the automatic range drop points.
        EXPECT_EQ(fit.range.choice, FitRangeChoice::AllPoints);
        EXPECT_LE(std::fabs(fit.donorDensity_cm3 - junction.shallow_cm3),
                  3 * fit.donorDensitySigma_cm3);
        EXPECT_LE(std::fabs(fit.builtInPotential_V - junction.builtInPotential_V),
                  3 * fit.line.xInterceptSigma);
        // The error bars say something: 0.1 % noise on 101 points.
        EXPECT_LT(fit.donorDensitySigma_cm3, 2e-3 * junction.shallow_cm3);
        // Both bounds are needed: too large a sigma would let the three-sigma checks pass for any
        // fit, and too small a one would claim precision the noise does not allow. For a density
        // of 1e16 they are 1e11 and 2e13.
        EXPECT_GT(fit.donorDensitySigma_cm3, 1e-5 * junction.shallow_cm3);
        EXPECT_LT(fit.line.xInterceptSigma, 0.02);
    }
}

// The reported sigmas are honest: with the even scatter that least squares assumes, about two
// fits in three land within one sigma.
TEST(Analysis, StandardErrorsMatchTheScatterOfRepeatedMeasurements) {
    const SyntheticJunction junction;
    AnalysisSettings settings = settingsFor(junction);
    // A given range keeps all 41 points in every run. The automatic choice could drop points in
    // some runs, and the scatter would then no longer be that of one fixed fit.
    settings.fitRange = VoltageRange{-5, 0};
    constexpr int kRuns = 400;
    int densityWithin = 0;
    int potentialWithin = 0;
    for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
        const Analysis analysis = analyze(
            syntheticTable(junction, -5, 0, 41, {.inverseSquare = 2e-3, .seed = seed}), settings);
        const MottSchottkyFit& fit = analysis.fit;
        // The comparison adds 1 when the true density lies within one sigma of this run's fit, and
        // 0 otherwise.
        densityWithin +=
            std::fabs(fit.donorDensity_cm3 - junction.shallow_cm3) <= fit.donorDensitySigma_cm3;
        potentialWithin += std::fabs(fit.builtInPotential_V - junction.builtInPotential_V) <=
                           fit.line.xInterceptSigma;
    }
    // For normal errors about 68 % of the runs, some 273 of 400, fall within one sigma. The limits
    // are 240 and 308, more than three standard deviations of that count (about 9) to either side.
    EXPECT_GT(densityWithin, 0.60 * kRuns);
    EXPECT_LT(densityWithin, 0.77 * kRuns);
    EXPECT_GT(potentialWithin, 0.60 * kRuns);
    EXPECT_LT(potentialWithin, 0.77 * kRuns);
}

// N1 down to the step depth, N2 below it: away from the step the profile gives each density,
// and the automatic fit takes the wider of the two straight runs of 1/C^2.
TEST(Analysis, RecoversATwoStepProfileAwayFromTheStep) {
    struct Case {
        const char* name;
        double shallow_cm3;
        double deep_cm3;
        double stepDepth_um;
        // The density of the layer that covers more of the voltage sweep, which is the one the
        // automatic fit should report.
        double widerDensity_cm3;
    } const cases[] = {
        {"lighter below, step shallow", 1e16, 3e15, 0.5, 3e15},
        {"heavier below, step shallow", 1e16, 4e16, 0.45, 4e16},
        {"lighter below, step deep", 1e16, 2e15, 1.1, 1e16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyntheticJunction junction;
        junction.shallow_cm3 = c.shallow_cm3;
        junction.deep_cm3 = c.deep_cm3;
        junction.stepDepth_um = c.stepDepth_um;
        const Analysis analysis =
            analyze(syntheticTable(junction, -10, 0, 201), settingsFor(junction));

        const MeasuredCurve& curve = analysis.curve;
        // Points below `step` in voltage order lie deeper than the step.
        std::size_t step = 0;
        // Voltages rise along the curve and the depth falls, so the points before the step sample
        // the deep layer. The loop ends with the index of the first point in the shallow layer.
        while (step < curve.size() &&
               syntheticDepth_um(junction, curve.voltage_V[step]) > c.stepDepth_um)
            ++step;
        // More than ten points on each side leave room for whole windows that do not touch the
        // step.
        ASSERT_GT(step, 10u);
        ASSERT_LT(step, curve.size() - 10);
        const std::size_t reach = analysis.profile.window / 2;
        for (std::size_t i = 0; i < curve.size(); ++i) {
            // A window reaches from i - reach to i + reach. With reach 2 and the step at 50 this
            // skips points 48 to 51; 47 and 52 are the nearest whose windows stay on one side.
            // Adding reach instead of subtracting it keeps the unsigned indices from wrapping.
            if (i + reach >= step && i < step + reach)
                continue;  // the window straddles the step
            SCOPED_TRACE(i);
            const double expected = i < step ? c.deep_cm3 : c.shallow_cm3;
            EXPECT_NEAR(analysis.profile.density_cm3[i] / expected, 1, 1e-9);
        }

        const MottSchottkyFit& fit = analysis.fit;
        EXPECT_EQ(fit.range.choice, FitRangeChoice::WidestStraightRun);
        // The layers are compared by their number of points, which for evenly spaced voltages is
        // their width in volts. The expected range is half open: the deep run is 0 to step, the
        // shallow one step to the curve's size.
        const bool deepIsWider = step > curve.size() - step;
        EXPECT_EQ(fit.range.first, deepIsWider ? 0u : step);
        EXPECT_EQ(fit.range.end, deepIsWider ? step : curve.size());
        EXPECT_NEAR(fit.donorDensity_cm3 / c.widerDensity_cm3, 1, 1e-9);
    }
}

// A doping step a few voltages from an end: the derivatives at the end take only the voltages
// on the end's side of the step, their windows truncated there (they were once shifted inward
// and reached across the step, repeating the density of the nearest full window).
TEST(Analysis, TheProfileAtTheEndsComesFromTruncatedWindows) {
    struct Case {
        const char* name;
        std::size_t window;
        std::size_t step;  // voltages below it lie deeper than the step
        std::size_t point;
        // A window cut off at the end keeps its middle point and the half inside the curve, but at
        // least three voltages: 5 gives 3, 7 gives 4, and 3 stays 3 instead of 2.
        std::size_t windowAtEnds;
    } const cases[] = {
        {"window 5, last point, step 3 voltages from the top", 5, 98, 100, 3},
        {"window 5, first point, step 3 voltages from the bottom", 5, 3, 0, 3},
        {"window 7, last point, step 4 voltages from the top", 7, 97, 100, 4},
        {"window 3, first point: the first three voltages", 3, 3, 0, 3},
        {"window 3, second point: the same three", 3, 3, 1, 3},
    };
    constexpr std::size_t kVoltages = 101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyntheticJunction junction;
        junction.deep_cm3 = 3e15;
        // Between the two voltages around the step, by the depths of the shallow doping alone
        // (the points above the step see nothing else).
        SyntheticJunction shallow;
        // The same grid as the table's: 101 voltages from -10 V to 0 V, 0.1 V apart, so index 98
        // is -0.2 V.
        const auto voltage = [](std::size_t i) { return -10 + 0.1 * static_cast<double>(i); };
        junction.stepDepth_um = (syntheticDepth_um(shallow, voltage(c.step)) +
                                 syntheticDepth_um(shallow, voltage(c.step - 1))) /
                                2;
        AnalysisSettings settings = settingsFor(junction);
        settings.profileWindow = c.window;
        const Analysis analysis = analyze(syntheticTable(junction, -10, 0, kVoltages), settings);
        ASSERT_EQ(analysis.curve.size(), kVoltages);
        // These two checks confirm the setup: the step must fall between the voltages step - 1 and
        // step, or the expected density below would belong to the wrong layer.
        ASSERT_LT(syntheticDepth_um(junction, analysis.curve.voltage_V[c.step]),
                  junction.stepDepth_um);
        ASSERT_GT(syntheticDepth_um(junction, analysis.curve.voltage_V[c.step - 1]),
                  junction.stepDepth_um);
        // The last point with the step at 98 must give the shallow density, the first point with
        // the step at 3 the deep one. A window reaching over the step would mix the two.
        const double expected = c.point < c.step ? junction.deep_cm3 : junction.shallow_cm3;
        EXPECT_NEAR(analysis.profile.density_cm3[c.point] / expected, 1, 1e-9);
        EXPECT_EQ(analysis.profile.window, c.window);
        EXPECT_EQ(analysis.profile.windowAtEnds, c.windowAtEnds);
    }
}

// A window wider than the curve counts as wide as the curve: the profile's window then says
// all about it, and a refit that keeps that window keeps a profile a fresh analysis would give.
TEST(Analysis, AProfileWindowWiderThanTheCurveCountsAsTheCurve) {
    const SyntheticJunction junction;
    // The noise matters: on a clean uniform junction every window gives nearly the same density,
    // and a wrong window would go unnoticed.
    const MeasuredTable table = syntheticTable(junction, -5, 0, 6, {.relative = 1e-3, .seed = 2});
    AnalysisSettings settings = settingsFor(junction);
    settings.profileWindow = 7;
    Analysis refitted = analyze(table, settings);
    // The requested 7 is cut to the curve's six voltages, and at the ends to 6 / 2 + 1 = 4.
    EXPECT_EQ(refitted.profile.window, 6u);
    EXPECT_EQ(refitted.profile.windowAtEnds, 4u);
    for (const std::size_t window : {9, 101}) {
        SCOPED_TRACE(window);
        settings.profileWindow = window;
        // Windows of 9 and 101 also come down to 6, so the refit has to end with the profile of a
        // fresh analysis, whether it keeps the old one or computes it again.
        refit(refitted, settings, contextOf(table));
        const Analysis fresh = analyze(table, settings);
        ASSERT_EQ(fresh.profile.density_cm3.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            // Compared bit for bit, since the same window over the same points must give the same
            // arithmetic.
            EXPECT_EQ(refitted.profile.density_cm3[i], fresh.profile.density_cm3[i]);
            EXPECT_FALSE(std::isnan(fresh.profile.density_cm3[i]));
        }
        EXPECT_EQ(fresh.profile.window, 6u);
        EXPECT_EQ(fresh.profile.windowAtEnds, 4u);
    }
}

// With noise the cut may land a few points off the step, never far, and the fit still finds
// the wider layer's density within its error.
TEST(Analysis, AutomaticRangeFindsTheStepThroughNoise) {
    SyntheticJunction junction;
    junction.deep_cm3 = 3e15;
    junction.stepDepth_um = 0.5;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        const Analysis analysis =
            analyze(syntheticTable(junction, -10, 0, 201, {.relative = 1e-3, .seed = seed}),
                    settingsFor(junction));
        std::size_t step = 0;
        // The loop has no bound of its own; it relies on the depth dropping to 0.5 or less at some
        // measured voltage.
        while (syntheticDepth_um(junction, analysis.curve.voltage_V[step]) > 0.5)
            ++step;
        const MottSchottkyFit& fit = analysis.fit;
        EXPECT_EQ(fit.range.choice, FitRangeChoice::WidestStraightRun);
        EXPECT_LE(fit.range.first, 5u);
        // The deep layer is the wider one here, so the range starts near point 0 and ends near the
        // step: at most two points past it and at most five short of it. Writing end + 5 avoids an
        // unsigned subtraction.
        EXPECT_LE(fit.range.end, step + 2);
        EXPECT_GE(fit.range.end + 5, step);
        EXPECT_LE(std::fabs(fit.donorDensity_cm3 - 3e15), 3 * fit.donorDensitySigma_cm3);
    }
}

TEST(Analysis, AGivenFitRangeTakesThePointsInsideIt) {
    SyntheticJunction junction;
    junction.deep_cm3 = 3e15;
    junction.stepDepth_um = 0.6;
    AnalysisSettings settings = settingsFor(junction);
    // The shallow layer only: the step lies near -2 V.
    settings.fitRange = VoltageRange{-1.5, 0};
    const Analysis analysis = analyze(syntheticTable(junction, -10, 0, 201), settings);
    EXPECT_EQ(analysis.fit.range.choice, FitRangeChoice::Given);
    EXPECT_EQ(analysis.fit.voltageMin_V, -1.5);
    EXPECT_EQ(analysis.fit.voltageMax_V, 0);
    // The voltages are 0.05 V apart, so -1.5 V to 0 V holds 1.5 / 0.05 + 1 = 31 points; both
    // limits of the range belong to it.
    EXPECT_EQ(analysis.fit.line.points, 31u);
    EXPECT_NEAR(analysis.fit.donorDensity_cm3 / 1e16, 1, 1e-9);
    EXPECT_NEAR(analysis.fit.builtInPotential_V, 0.8, 1e-9);
}

// With the voltage taken the other way round (reverse bias written as positive volts) 1/C^2
// rises with V: the density and the built-in potential are the same, V_bi = -V_i + kT/q.
TEST(Analysis, InverseSquareRisingWithVoltage) {
    const SyntheticJunction junction;
    MeasuredTable table = syntheticTable(junction, -5, 0, 51);
    // Just the voltages change sign. Sorting then reverses the order of the points, and the
    // capacitances must follow their voltages.
    for (double& v : table.voltage_V)
        v = -v;
    const Analysis analysis = analyze(table, settingsFor(junction));
    const MottSchottkyFit& fit = analysis.fit;
    EXPECT_FALSE(fit.inverseSquareFalls);
    EXPECT_GT(fit.line.slope, 0);
    EXPECT_NEAR(fit.donorDensity_cm3 / 1e16, 1, 1e-11);
    // The intercept is mirrored too: 0.8 - kT/q becomes -0.8 + kT/q.
    EXPECT_NEAR(fit.line.xIntercept, -0.8 + fit.thermalVoltage_V, 1e-11);
    EXPECT_NEAR(fit.builtInPotential_V, 0.8, 1e-11);
    // The sum is formed in long double and rounded to double once, so the result must match to the
    // last bit, not just within a tolerance.
    EXPECT_EQ(
        fit.builtInPotential_V,
        static_cast<double>(-static_cast<long double>(fit.line.xIntercept) + fit.thermalVoltage_V));
    EXPECT_EQ(analysis.profile.withoutDensity, 0u);
    // One point is enough to show that the profile follows the sign of the fit; with the wrong
    // sign expected it would have no density at all.
    EXPECT_NEAR(analysis.profile.density_cm3[7] / 1e16, 1, 1e-9);
}

TEST(Analysis, PointsWithoutADensityAreCounted) {
    // 1/C^2 falls by 1 per volt; one value disturbed so that the central difference at the
    // point before it is zero or rises.
    struct Case {
        const char* name;
        double disturbed;
    } const cases[] = {
        {"zero derivative", 96},
        {"derivative of the wrong sign", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuredTable table;
        for (int i = 0; i < 10; ++i) {
            // Undisturbed, point 6 is 94. Point 5 has 96 before it, so 96 at point 6 makes its
            // difference zero and 99 makes it (99 - 96) / 2 = +1.5. The other derivatives stay
            // negative: at point 7 the neighbours are 96 or 99 and 92.
            const double inverseSquare = i == 6 ? c.disturbed : 100.0 - i;
            table.voltage_V.push_back(i);
            table.capacitance_F.push_back(1 / std::sqrt(inverseSquare));
        }
        AnalysisSettings settings;
        settings.sample = {11.9, 1e-6};
        // With three points per window the derivative at an inner point is the central difference
        // of its neighbours, so the disturbed value affects the sign at point 5 alone.
        settings.profileWindow = 3;
        // The range is fixed to all ten points, so the disturbed one cannot change which points
        // the fit takes.
        settings.fitRange = VoltageRange{0, 9};
        const Analysis analysis = analyze(table, settings);
        EXPECT_EQ(analysis.profile.withoutDensity, 1u);
        for (std::size_t i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            // A point without a density holds NaN in its own place; the profile keeps one entry
            // per point, so its indices stay those of the curve.
            EXPECT_EQ(std::isnan(analysis.profile.density_cm3[i]), i == 5);
        }
    }
}

// A curve large enough for the work shared between threads (the fit beside the bend search,
// the segments beside the fit, the profile in two halves) comes out as the plain functions make
// it, point by point: noisy enough for derivatives of either sign, 1/C^2 falling or rising.
TEST(Analysis, ALargeCurveIsAnalysedAsItsParts) {
    struct Case {
        const char* name;
        double noise;
        bool rising;
    } const cases[] = {
        {"falling, a few derivatives of the wrong sign", 1e-5, false},
        {"falling, half of them of the wrong sign", 1e-3, false},
        {"rising", 1e-3, true},
    };
    constexpr std::size_t kPoints = 250001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyntheticJunction junction;
        MeasuredTable table = syntheticTable(junction, -10, 0, kPoints, {c.noise, 0, 7});
        if (c.rising) {
            // Reverse bias written as positive volts: the same curve, mirrored.
            for (double& v : table.voltage_V)
                v = -v;
        }
        // The table is moved in, as this test needs nothing from it afterwards.
        const Analysis analysis = analyze(std::move(table), settingsFor(junction));
        const MeasuredCurve& curve = analysis.curve;
        const std::span<const double> v = curve.usableVoltage();
        const std::span<const double> y = curve.usableInverseSquare();
        const MottSchottkyFit& fit = analysis.fit;

        // The reference is one plain fit over the range the analysis chose. The results are
        // compared exactly, so sharing the work between threads may not change even the last bit.
        const LineFit line = fitLine(v.subspan(fit.range.first, fit.range.size()),
                                     y.subspan(fit.range.first, fit.range.size()));
        EXPECT_EQ(fit.line.slope, line.slope);
        EXPECT_EQ(fit.line.intercept, line.intercept);
        EXPECT_EQ(fit.line.slopeSigma, line.slopeSigma);
        ASSERT_EQ(fit.segments.size(), kStraightnessSegments);
        // The segments are cut by voltage, not by point: the range's first and last points are
        // turned into voltage indices, with 1 added for the exclusive end, and voltageStart turns
        // each bound back into a point index.
        const std::vector<std::size_t> bounds =
            segmentBounds(curve.voltageOf(fit.range.first), curve.voltageOf(fit.range.end - 1) + 1);
        for (std::size_t s = 0; s < kStraightnessSegments; ++s) {
            SCOPED_TRACE(s);
            const std::size_t first = curve.voltageStart(bounds[s]);
            const std::size_t count = curve.voltageStart(bounds[s + 1]) - first;
            const LineFit part = fitLine(v.subspan(first, count), y.subspan(first, count));
            EXPECT_EQ(fit.segments[s].points, count);
            // Each segment's slope must have the curve's sign before its density is compared,
            // since a slope of the wrong sign would give no density to compare.
            ASSERT_EQ(part.slope < 0, !c.rising);
            EXPECT_EQ(fit.segments[s].donorDensity_cm3,
                      densityFromSlope_cm3(part.slope, junction.sample));
        }

        // Uses the window that the analysis reports, so the test holds whatever width the default
        // settings lead to.
        const std::vector<double> slopes = windowedSlopes(v, y, analysis.profile.window);
        std::size_t without = 0;
        std::size_t wrongSign = 0;
        for (std::size_t i = 0; i < curve.size(); ++i) {
            const bool rightSign = c.rising ? slopes[i] > 0 : slopes[i] < 0;
            wrongSign += !rightSign;
            double density = densityFromSlope_cm3(slopes[i], junction.sample);
            // Repeats the profile's rule: a slope of the wrong sign, or a density that is
            // infinite, NaN or not above zero, counts as no density.
            if (!rightSign || !std::isfinite(density) || !(density > 0))
                density = std::numeric_limits<double>::quiet_NaN();
            without += std::isnan(density);
            // NaN is unequal to itself, so the missing densities are compared by isnan. A fatal
            // assertion stops at the first difference instead of reporting up to 250001 of them.
            ASSERT_TRUE(std::isnan(density) ? std::isnan(analysis.profile.density_cm3[i])
                                            : analysis.profile.density_cm3[i] == density)
                << i;
            ASSERT_EQ(analysis.profile.depth_um[i],
                      depletionDepth_um(curve.capacitance_F[i], junction.sample))
                << i;
        }
        EXPECT_EQ(analysis.profile.withoutDensity, without);
        // Makes sure the noise really produced wrong slopes; without any, the branch for missing
        // densities would go untested.
        EXPECT_GT(wrongSign, 0u);
    }
}

TEST(Analysis, SortsByVoltageKeepingRepeatedVoltages) {
    MeasuredTable table;
    // An up sweep, then a down sweep: every voltage twice.
    table.voltage_V = {-2, -1, 0, 0, -1, -2};
    table.capacitance_F = {1e-12, 2e-12, 3e-12, 3.1e-12, 2.1e-12, 1.1e-12};
    table.lineCount = 6;
    AnalysisSettings settings;
    settings.sample = {11.9, 1e-6};
    const Analysis analysis = analyze(table, settings);
    // Points at equal voltage keep their measured order: at -2 V the up sweep's 1e-12 stays ahead
    // of the down sweep's 1.1e-12.
    EXPECT_EQ(analysis.curve.voltage_V, (std::vector<double>{-2, -2, -1, -1, 0, 0}));
    EXPECT_EQ(analysis.curve.capacitance_F,
              (std::vector<double>{1e-12, 1.1e-12, 2e-12, 2.1e-12, 3e-12, 3.1e-12}));
    // 1/C^2 rounded once, from the exact square.
    const long double c = 1e-12;
    EXPECT_EQ(analysis.curve.inverseSquare_per_F2[0], static_cast<double>(1 / (c * c)));

    // A sweep measured downwards is reversed as a whole, each capacitance moving with its voltage.
    MeasuredTable down;
    down.voltage_V = {0, -1, -2};
    down.capacitance_F = {3e-12, 2e-12, 1e-12};
    const Analysis reversed = analyze(down, settings);
    EXPECT_EQ(reversed.curve.voltage_V, (std::vector<double>{-2, -1, 0}));
    EXPECT_EQ(reversed.curve.capacitance_F, (std::vector<double>{1e-12, 2e-12, 3e-12}));
}

TEST(Analysis, FittedLineSpansTheMeasuredVoltages) {
    const SyntheticJunction junction;
    AnalysisSettings settings = settingsFor(junction);
    // The fit takes -3 V to -1 V, yet the line has to run over the whole curve, from -5 V to 0 V.
    settings.fitRange = VoltageRange{-3, -1};
    const Analysis analysis = analyze(syntheticTable(junction, -5, 0, 51), settings);
    const LineSegment line = fittedLineOverCurve(analysis);
    EXPECT_EQ(line.x0, -5);
    EXPECT_EQ(line.x1, 0);
    // Outside the fit range the line is extrapolated. It still meets the measured end points
    // because 1/C^2 of a uniform junction is one straight line.
    EXPECT_NEAR(line.y0 / analysis.curve.inverseSquare_per_F2.front(), 1, 1e-12);
    EXPECT_NEAR(line.y1 / analysis.curve.inverseSquare_per_F2.back(), 1, 1e-12);
}

TEST(Analysis, RefusesDataThatCannotGiveAFit) {
    struct Case {
        const char* name;
        std::vector<double> voltage;
        std::vector<double> capacitance;
        // Left empty, the range is chosen automatically, and the messages then speak of the data
        // instead of a fit range.
        std::optional<VoltageRange> fitRange;
        std::string problem;
    } const cases[] = {
        {"two points",
         {-1, 0},
         {1e-12, 2e-12},
         {},
         "only 2 points of data; a fit needs at least 3"},
        {"one point", {0}, {1e-12}, {}, "only 1 point of data; a fit needs at least 3"},
        {"all at one voltage",
         {-1, -1, -1},
         {1e-12, 2e-12, 3e-12},
         {},
         "all 3 points are at one voltage, -1 V"},
        {"fewer than three in the fit range",
         {-3, -2, -1, 0},
         {1e-12, 2e-12, 3e-12, 4e-12},
         VoltageRange{-1.5, 5},
         "only 2 points in the fit range -1.5 V to 5 V; a fit needs at least 3"},
        {"none in the fit range",
         {-3, -2, -1, 0},
         {1e-12, 2e-12, 3e-12, 4e-12},
         VoltageRange{1, 2},
         "only 0 points in the fit range 1 V to 2 V; a fit needs at least 3"},
        {"fit range at one voltage",
         {-3, -2, -1, -1, -1},
         {1e-12, 2e-12, 3e-12, 3e-12, 3e-12},
         VoltageRange{-1.5, -0.5},
         "all 3 points in the fit range -1.5 V to -0.5 V are at one voltage"},
        {"flat",
         {-2, -1, 0},
         {2e-12, 2e-12, 2e-12},
         {},
         "1/C^2 does not change with voltage in the fit range: no depletion layer to analyse"},
    };
    // The cases also fix the wording: "1 point" but "0 points" and "2 points", and range limits
    // written as given, such as -1.5 V to 5 V.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuredTable table;
        table.voltage_V = c.voltage;
        table.capacitance_F = c.capacitance;
        // An arbitrary count, unlike the number of points in any case, so the line checked below
        // can come from the context alone.
        table.lineCount = 12;
        AnalysisSettings settings;
        settings.sample = {11.9, 1e-6};
        settings.fitRange = c.fitRange;
        try {
            analyze(table, settings);
            // Reached when analyze accepts the data; without it a case that throws nothing would
            // pass.
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.line(), 12u);
            EXPECT_EQ(e.message(), c.problem);
        }
    }
}

// While a range edge is dragged the window draws a fit from sums; it agrees with the fit to
// many digits, over ranges wide and narrow, with points repeated at one voltage.
TEST(Analysis, APreviewFromSumsAgreesWithTheFit) {
    SyntheticJunction junction;
    junction.deep_cm3 = 3e15;
    junction.stepDepth_um = 0.6;
    MeasuredTable table = syntheticTable(junction, -10, 0, 20001, {.relative = 1e-4, .seed = 3});
    // Taken before the loop adds points, so each copy is of the original last point, which ends up
    // 51 times at 0 V.
    const std::size_t last = table.voltage_V.size() - 1;
    for (int i = 0; i < 50; ++i) {
        table.voltage_V.push_back(table.voltage_V[last]);
        table.capacitance_F.push_back(table.capacitance_F[last]);
    }
    Analysis analysis = analyze(table, settingsFor(junction));
    // One previewer serves all the ranges, while the fit it is compared with is made anew for
    // each.
    const FitPreviewer previewer(analysis.curve, junction.sample, junction.temperature_K,
                                 Device::Schottky);
    // The voltages are 0.0005 V apart. The range from -0.0012 V holds just three of them, but 53
    // points with the repeats at 0 V; the one from -4 V lies far from zero and is narrow, which is
    // hard on differences of sums.
    const VoltageRange ranges[] = {{-10, 0}, {-9.3, -2.1}, {-1.5, 0}, {-0.0012, 0}, {-4, -3.99}};
    for (const VoltageRange& range : ranges) {
        SCOPED_TRACE(range.minimum_V);
        AnalysisSettings settings = settingsFor(junction);
        settings.fitRange = range;
        refit(analysis, settings, contextOf(table));
        const FitPreview preview = previewer.preview(range.minimum_V, range.maximum_V);
        ASSERT_TRUE(preview.valid);
        const MottSchottkyFit& fit = analysis.fit;
        // The points and voltage limits must agree exactly, as both ways select the same points;
        // the values derived from sums may differ by rounding.
        EXPECT_EQ(preview.points, fit.line.points);
        EXPECT_EQ(preview.voltageMin_V, fit.voltageMin_V);
        EXPECT_EQ(preview.voltageMax_V, fit.voltageMax_V);
        EXPECT_NEAR(preview.donorDensity_cm3 / fit.donorDensity_cm3, 1, 1e-9);
        EXPECT_NEAR(preview.interceptVoltage_V, fit.line.xIntercept, 1e-9);
        EXPECT_NEAR(preview.builtInPotential_V, fit.builtInPotential_V, 1e-9);
    }
    // The first range holds no points and the second two at most, too few for a line, so the
    // preview reports itself invalid where a fit would throw.
    EXPECT_FALSE(previewer.preview(1, 2).valid);
    EXPECT_FALSE(previewer.preview(-10, -9.9995).valid);
}

// The ideal curve of the fitted N and V_bi meets the measured points of a uniform junction, on
// either sign convention, and stops where the junction is no longer depleted.
TEST(Analysis, IdealCurveOfTheFitMeetsTheMeasurement) {
    const SyntheticJunction junction;
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        MeasuredTable table = syntheticTable(junction, -5, 0, 51);
        if (mirrored) {
            for (double& v : table.voltage_V)
                v = -v;
        }
        const Analysis analysis = analyze(table, settingsFor(junction));
        for (std::size_t i = 0; i < analysis.curve.size(); ++i) {
            const double v = analysis.curve.voltage_V[i];
            // Compares each point with the curve computed back from the fitted values, which ties
            // the fit and the ideal formula to one sign convention.
            EXPECT_NEAR(idealCapacitance_F(analysis.fit, junction.sample, v) /
                            analysis.curve.capacitance_F[i],
                        1, 1e-10);
        }
        // One volt forward is beyond the 0.8 V built-in potential. In the mirrored table forward
        // bias is negative, hence -1; no depletion layer is left and the result is NaN.
        const double forward = mirrored ? -1 : 1;
        EXPECT_TRUE(std::isnan(idealCapacitance_F(analysis.fit, junction.sample, forward)));
    }
}

}  // namespace
}  // namespace junction::analysis
