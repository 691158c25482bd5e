#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/fit/physical_constants.h"
#include "analysis/fit/slope_change.h"
#include "analysis/fit/straightness.h"
#include "analysis/synthetic_cv.h"

namespace junction::analysis {
namespace {

using testing::syntheticCapacitance_F;
using testing::SyntheticJunction;
using testing::syntheticTable;

AnalysisSettings settingsFor(const Sample& sample) {
    AnalysisSettings settings;
    settings.sample = sample;
    return settings;
}

Analysis analyze(MeasuredTable table, const AnalysisSettings& settings) {
    ErrorContext context;
    context.line = table.voltage_V.size();
    return analyzeCurve(sortedCurve(table), settings, context);
}

// A table from a capacitance function at evenly spaced voltages, each capacitance times
// (1 + relative noise) and rounded to `digits` significant digits (0: not rounded).
template <typename Capacitance>
MeasuredTable tableOf(Capacitance capacitance, double first_V, double last_V, std::size_t count,
                      double relativeNoise, std::uint32_t seed, int digits = 0) {
    std::mt19937 generator(seed);
    std::normal_distribution<double> normal;
    MeasuredTable table;
    for (std::size_t i = 0; i < count; ++i) {
        const double v =
            first_V + (last_V - first_V) * static_cast<double>(i) / static_cast<double>(count - 1);
        double c = capacitance(v) * (1 + relativeNoise * normal(generator));
        if (digits > 0) {
            const double scale = std::pow(10.0, digits - 1 - std::floor(std::log10(c)));
            c = std::round(c * scale) / scale;
        }
        table.voltage_V.push_back(v);
        table.capacitance_F.push_back(c);
    }
    table.lineCount = count;
    return table;
}

const Sample kSilicon{11.9, 0.785e-6};

// The slope of 1/C^2 (F^-2 V^-1, falling with V) of a uniform density, from the formula.
double inverseSquareSlope(double density_cm3) {
    return static_cast<double>(
        -2 /
        (kElementaryCharge_C * kVacuumPermittivity_F_per_m * kSilicon.relativePermittivity *
         density_cm3 * kPerCubicMetrePerPerCubicCentimetre * kSilicon.area_m2 * kSilicon.area_m2));
}

TEST(SlopeChange, IsZeroOnALineAndTheRelativeChangeOnAParabola) {
    struct Case {
        const char* name;
        double quadratic;  // y = 10 - 2 x + quadratic x^2 over x in [0, 4]
        double change;     // (slope(4) - slope(0)) / slope(2)
    } const cases[] = {
        {"line", 0, 0},
        {"bending up", 0.05, 0.4 / (-2 + 0.2)},
        {"bending down", -0.1, -0.8 / (-2 - 0.4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> x;
        std::vector<double> y;
        for (int i = 0; i <= 40; ++i) {
            x.push_back(0.1 * i);
            y.push_back(10 - 2 * x.back() + c.quadratic * x.back() * x.back());
        }
        const SlopeChange change = slopeChangeOf(fitParabola(x, y), 0, 4);
        ASSERT_TRUE(change.valid);
        EXPECT_NEAR(static_cast<double>(change.change), c.change, 1e-12);
        EXPECT_LT(change.changeSigma, 1e-12);
    }
}

// The standard error is honest: over repeated noisy lines the change falls within two standard
// errors about 95 times in 100.
TEST(SlopeChange, ItsStandardErrorMatchesTheScatterOfRepeatedFits) {
    std::mt19937 generator(7);
    std::normal_distribution<double> normal;
    constexpr int kRuns = 400;
    int within = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<double> x;
        std::vector<double> y;
        for (int i = 0; i < 30; ++i) {
            x.push_back(-5 + 5.0 * i / 29);
            y.push_back(1 - 0.2 * x.back() + 0.01 * normal(generator));
        }
        const SlopeChange change = slopeChangeOf(fitParabola(x, y), -5, 0);
        within += std::fabs(change.change) <= 2 * change.changeSigma;
    }
    EXPECT_GT(within, 0.92 * kRuns);
    EXPECT_LT(within, 0.98 * kRuns);
}

TEST(SlopeChange, TheVerdictNeedsItsMargin) {
    struct Case {
        const char* name;
        long double change;
        long double sigma;
        Straightness verdict;
    } const cases[] = {
        {"small and sure", 0.01, 0.02, Straightness::Straight},
        {"at the limit with its margin", 0.04, 0.03, Straightness::Straight},
        {"small but unsure", 0.01, 0.1, Straightness::TooNoisy},
        {"large and sure", -0.3, 0.05, Straightness::Bent},
        {"large but unsure", 0.3, 0.11, Straightness::TooNoisy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(straightnessOf({true, c.change, c.sigma}, 0.1), c.verdict);
    }
    EXPECT_EQ(straightnessOf({}, 0.1), Straightness::TooNoisy);
}

// Whole curves through the automatic range: uniform doping passes where its noise leaves the
// evidence; curves that hold no single doping are refused, or the answer says it cannot tell.
TEST(AutomaticRange, UniformDopingPassesWhereTheNoiseAllows) {
    const SyntheticJunction junction;
    struct Case {
        const char* name;
        std::size_t points;
        double noise;
        FitRangeChoice choice;
        Straightness verdict;
    } const cases[] = {
        {"exact, 30 points", 30, 0, FitRangeChoice::AllPoints, Straightness::Straight},
        {"0.2 % noise, 30 points", 30, 2e-3, FitRangeChoice::AllPoints, Straightness::Straight},
        {"1 % noise, 300 points", 300, 1e-2, FitRangeChoice::AllPoints, Straightness::Straight},
        {"1 % noise, 30 points", 30, 1e-2, FitRangeChoice::NoStraightRun, Straightness::TooNoisy},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            const Analysis analysis = analyze(
                syntheticTable(junction, -5, 0, c.points, {.relative = c.noise, .seed = seed}),
                settingsFor(junction.sample));
            const MottSchottkyFit& fit = analysis.fit;
            EXPECT_EQ(fit.range.choice, c.choice);
            EXPECT_EQ(fit.straightness, c.verdict);
            EXPECT_EQ(fit.line.points, c.points);
            if (c.verdict == Straightness::Straight) {
                EXPECT_LE(std::fabs(fit.donorDensity_cm3 / junction.shallow_cm3 - 1),
                          3 * fit.donorDensitySigma_cm3 / junction.shallow_cm3 + 1e-12);
            }
        }
    }
}

// The depletion formula up to `knee` into forward bias, then a capacitance that hardly
// changes: the run after the knee is straight but holds no doping information.
double forwardTail(double v, double knee, double risePerVolt) {
    const SyntheticJunction junction;
    if (v <= knee)
        return syntheticCapacitance_F(junction, v);
    return syntheticCapacitance_F(junction, knee) * (1 + risePerVolt * (v - knee));
}

// Full depletion at `full` (negative): beyond it the capacitance stays, but for a residual
// change per volt.
double plateauBeyond(double v, double full, double changePerVolt) {
    const SyntheticJunction junction;
    if (v >= full)
        return syntheticCapacitance_F(junction, v);
    return syntheticCapacitance_F(junction, full) * (1 + changePerVolt * (full - v));
}

// A density that grows steadily with depth: 1/C^2 integrated from its slope, N from n0 at 0 V
// to `factor` times n0 at the lowest voltage.
MeasuredTable rampTable(double factor, std::size_t count, double noise, std::uint32_t seed) {
    const double lowest = -10;
    const double n0 = 1e16;
    std::vector<double> inverseSquare(count);
    double y = 1 / std::pow(syntheticCapacitance_F(SyntheticJunction{}, 0), 2);
    const double step = -lowest / static_cast<double>(count - 1);
    MeasuredTable table;
    std::mt19937 generator(seed);
    std::normal_distribution<double> normal;
    for (std::size_t k = 0; k < count; ++k) {
        const double v = -step * static_cast<double>(k);
        if (k > 0) {
            const double middle = v + step / 2;
            const double density = n0 * (1 + (factor - 1) * middle / lowest);
            y -= inverseSquareSlope(density) * step;
        }
        table.voltage_V.push_back(v);
        table.capacitance_F.push_back(1 / std::sqrt(y) * (1 + noise * normal(generator)));
    }
    table.lineCount = count;
    return table;
}

// A MOS capacitor on p-type silicon (1e16 cm^-3) at high frequency: accumulation (C_ox) below
// the flat-band voltage -0.5 V, depletion above it, inversion (the depth at its largest) past
// the threshold near 0.9 V. In depletion 1/C^2 is a straight line of the substrate's density.
double mosCapacitance(double v) {
    const double eps = static_cast<double>(kVacuumPermittivity_F_per_m) * 11.9;
    const double oxide = 3.9 * static_cast<double>(kVacuumPermittivity_F_per_m) / 50e-9;
    const double density_m3 = 1e22;
    const double q = static_cast<double>(kElementaryCharge_C);
    const double flatBand = -0.5;
    const double deepest = std::sqrt(2 * eps * 0.7 / (q * density_m3));
    double depth = 0;
    if (v > flatBand) {
        // The depletion charge shares the gate voltage with the oxide.
        const double u = v - flatBand;
        const double a = eps / oxide;
        depth = -a + std::sqrt(a * a + 2 * eps * u / (q * density_m3));
        depth = std::min(depth, deepest);
    }
    const double perArea = 1 / (1 / oxide + depth / eps);
    return perArea * kSilicon.area_m2;
}

TEST(AutomaticRange, CurvesWithoutOneDopingAreRefusedOrUndecided) {
    struct Case {
        const char* name;
        MeasuredTable table;
        // The range must not reach past these voltages (the saturated part lies beyond; a
        // point just past a bend may join within the scatter).
        double highestAllowed_V;
        double lowestAllowed_V;
        bool anyStraightRun;  // a straight run of the depletion side may be chosen
    };
    const std::vector<Case> cases = {
        {"a flat forward tail rounded to 3 digits",
         tableOf([](double v) { return forwardTail(v, 0.3, 0.01); }, -5, 5, 101, 0, 1, 3), 0.3, -5,
         true},
        {"a plateau after full depletion, reverse bias positive",
         tableOf([](double v) { return plateauBeyond(-v, -8, 0); }, 0, 20, 201, 2e-4, 2), 8, 0,
         true},
        {"a plateau with a residual slope of -0.5 %",
         tableOf([](double v) { return plateauBeyond(v, -8, 0.0025 / 12); }, -20, 0, 201, 2e-4, 3),
         0, -8, true},
        {"a MOS capacitor from accumulation into inversion",
         tableOf(mosCapacitance, -3, 5, 161, 1e-3, 4), 0.951, -0.551, true},
        {"pure noise", tableOf([](double) { return 1e-10; }, -5, 0, 101, 0.05, 5), 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Analysis analysis = analyze(c.table, settingsFor(kSilicon));
        const MottSchottkyFit& fit = analysis.fit;
        if (fit.range.choice == FitRangeChoice::NoStraightRun) {
            EXPECT_NE(fit.straightness, Straightness::Straight);
            continue;
        }
        ASSERT_TRUE(c.anyStraightRun) << fit.range.note;
        EXPECT_EQ(fit.straightness, Straightness::Straight);
        EXPECT_LE(fit.voltageMax_V, c.highestAllowed_V) << fit.range.note;
        EXPECT_GE(fit.voltageMin_V, c.lowestAllowed_V) << fit.range.note;
    }
}

TEST(AutomaticRange, ADensityRampIsNotStraight) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        const Analysis analysis = analyze(rampTable(2, 101, 1e-3, seed), settingsFor(kSilicon));
        const MottSchottkyFit& fit = analysis.fit;
        EXPECT_EQ(fit.range.choice, FitRangeChoice::NoStraightRun) << fit.range.note;
        EXPECT_NE(fit.straightness, Straightness::Straight);
    }
    // Without noise the data show the bends beyond doubt; still no run is straight but one too
    // short to tell its intercept from a saturated one.
    const Analysis exact = analyze(rampTable(2, 101, 0, 1), settingsFor(kSilicon));
    EXPECT_EQ(exact.fit.range.choice, FitRangeChoice::NoStraightRun);
    EXPECT_TRUE(exact.fit.range.note.starts_with("all points hold a bend between "))
        << exact.fit.range.note;
}

// One glitch (C = 40 pF among about 186 pF) is named, line and value; no range that holds it
// is straight, and the widest run without it gives the junction's numbers.
TEST(AutomaticRange, AGlitchIsNamedAndNoStraightRangeHoldsIt) {
    SyntheticJunction junction;
    junction.builtInPotential_V = 0.62;
    junction.shallow_cm3 = 2e15;
    MeasuredTable table = syntheticTable(junction, -5, 0.3, 54, {.relative = 5e-4, .seed = 9});
    const std::size_t glitch = 40;
    table.capacitance_F[glitch] = 40e-12;
    const Analysis analysis = analyze(table, settingsFor(junction.sample));
    const MottSchottkyFit& fit = analysis.fit;
    EXPECT_EQ(fit.range.choice, FitRangeChoice::WidestStraightRun);
    EXPECT_EQ(fit.straightness, Straightness::Straight);
    EXPECT_TRUE(
        fit.range.note.starts_with("the widest straight run; all points are not "
                                   "straight: line 41 stands out"))
        << fit.range.note;
    const double glitchVoltage = table.voltage_V[glitch];
    EXPECT_TRUE(fit.voltageMax_V < glitchVoltage || fit.voltageMin_V > glitchVoltage);
    EXPECT_LE(std::fabs(fit.donorDensity_cm3 / junction.shallow_cm3 - 1),
              3 * fit.donorDensitySigma_cm3 / junction.shallow_cm3);
    ASSERT_FALSE(analysis.warnings.empty());
    EXPECT_TRUE(analysis.warnings.front().starts_with("line 41: C = 4e-11 F at "))
        << analysis.warnings.front();
    EXPECT_NE(analysis.warnings.front().find("the fit range leaves it out"), std::string::npos);

    // Given a range that holds it, the verdict sees it.
    AnalysisSettings given = settingsFor(junction.sample);
    given.fitRange = VoltageRange{-5, 0.3};
    const Analysis all = analyze(table, given);
    EXPECT_EQ(all.fit.straightness, Straightness::PointStandsOut);
    ASSERT_EQ(all.fit.standingOut.size(), 1u);
    EXPECT_EQ(all.fit.standingOut.front().line, 41u);
    EXPECT_NE(all.warnings.front().find("the fit range holds it, so it is not straight"),
              std::string::npos);
}

// Two glitches side by side are named both, as one is, and so are two apart in a short sweep;
// three together are the curve's shape, not a glitch, and a range that holds them is not
// straight either way.
TEST(AutomaticRange, GlitchesOfOneOrTwoPointsAreNamed) {
    SyntheticJunction junction;
    junction.builtInPotential_V = 0.62;
    junction.shallow_cm3 = 2e15;
    const MeasuredTable clean =
        syntheticTable(junction, -5, 0.3, 54, {.relative = 5e-4, .seed = 9});
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, double>> glitches;  // row, factor on C
        std::vector<std::size_t> named;                        // lines
    } const cases[] = {
        {"one", {{30, 1.2}}, {31}},
        {"two of opposite signs", {{30, 0.9}, {31, 1.2}}, {31, 32}},
        {"two of one sign", {{30, 1.1}, {31, 1.1}}, {31, 32}},
        {"two apart", {{10, 1.1}, {30, 0.9}}, {11, 31}},
        {"three", {{30, 1.1}, {31, 1.1}, {32, 1.1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuredTable table = clean;
        for (const auto& [row, factor] : c.glitches)
            table.capacitance_F[row] *= factor;
        AnalysisSettings given = settingsFor(junction.sample);
        given.fitRange = VoltageRange{-5, 0.3};
        const Analysis all = analyze(table, given);
        std::vector<std::size_t> lines;
        for (const StandingOutPoint& point : all.fit.standingOut)
            lines.push_back(point.line);
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, c.named);
        EXPECT_NE(all.fit.straightness, Straightness::Straight);
        if (c.named.empty())
            continue;
        // Chosen automatically, the range leaves every one of them out.
        const Analysis chosen = analyze(table, settingsFor(junction.sample));
        for (const auto& [row, factor] : c.glitches) {
            const double voltage = table.voltage_V[row];
            EXPECT_TRUE(chosen.fit.voltageMax_V < voltage || chosen.fit.voltageMin_V > voltage)
                << voltage;
        }
    }
}

}  // namespace
}  // namespace junction::analysis
