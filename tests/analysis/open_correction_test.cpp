/*
 * Checks the open capacitance that is taken off a measured C-V curve, from the text of the --open
 * option to the written report. The first tests call parseOpenCapacitance_F and subtractOpen
 * directly. The later ones write a synthetic curve as file text with curveText and send it through
 * analyzeInput with the options from optionsWith. Where a known open is added to the curve and
 * given as the option too, the two must cancel, so the analysis of the same curve without an open
 * serves as the expected result.
 */
#include "analysis/fit/open_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analyze_input.h"
#include "analysis/report/output_formats.h"
#include "analysis/synthetic_cv.h"

namespace junction::analysis {
namespace {

TEST(OpenCorrection, ReadsACapacitanceWithItsUnit) {
    struct Case {
        const char* text;
        double farads;  // 0: refused
        const char* problem;
    } const cases[] = {
        {"0.35pF", 0.35e-12, ""},
        {"350 fF", 350e-15, ""},
        {"3.5e-13F", 3.5e-13, ""},
        {"0pF", 0, ""},
        {"0.35", -1, "\"0.35\" has none"},
        {"0.35pf", -1, "\"pf\" is no capacitance unit"},
        {"-1pF", -1, "\"-1pF\" is no capacitance of 0 or more"},
        {"pF", -1, "\"pF\" is no capacitance of 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        const auto open = parseOpenCapacitance_F(c.text, problem);
        // A farads of 0 or more means the text is read, and -1 marks a refused one: 0pF is a valid
        // open and has to be told from a refusal.
        if (c.farads >= 0) {
            ASSERT_TRUE(open) << problem;
            // Near equality, not ==, because dividing 0.35 by 1e12 need not round to the same
            // double as the literal 0.35e-12.
            EXPECT_DOUBLE_EQ(*open, c.farads);
        } else {
            EXPECT_FALSE(open);
            EXPECT_NE(problem.find("--open takes a capacitance with its unit"), std::string::npos);
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

TEST(OpenCorrection, SubtractsAConstantOrTheOpenAtTheSameVoltage) {
    const std::vector<double> v{-30, -10, -20};
    const std::vector<double> c{5e-12, 7e-12, 6e-12};
    EXPECT_EQ(subtractOpen(v, c, 1e-12).capacitance_F,
              (std::vector<double>{5e-12 - 1e-12, 7e-12 - 1e-12, 6e-12 - 1e-12}));

    // The open lists its voltages in another order and holds an extra -40 V, so the match must go
    // by voltage and not by position: the sensor's first point, at -30 V, loses 0.3 pF, although
    // the open's first entry is 0.1 pF.
    const std::vector<double> openV{-10, -20, -30, -40};
    const std::vector<double> openC{0.1e-12, 0.2e-12, 0.3e-12, 0.4e-12};
    const OpenCorrected corrected = subtractOpen(v, c, openV, openC);
    ASSERT_TRUE(corrected.problem.empty()) << corrected.problem;
    EXPECT_EQ(corrected.capacitance_F,
              (std::vector<double>{5e-12 - 0.3e-12, 7e-12 - 0.1e-12, 6e-12 - 0.2e-12}));
}

TEST(OpenCorrection, AVoltageTheOpenLacksIsNamedNeverInterpolated) {
    const std::vector<double> v{-10, -20, -25};
    const std::vector<double> c{7e-12, 6e-12, 5.5e-12};
    // -25 V lies between two open points, where interpolation would give 0.25 pF. No corrected
    // capacitance comes back at all, not even for -10 V and -20 V, which do have an open.
    const std::vector<double> openV{-10, -20, -30};
    const std::vector<double> openC{0.1e-12, 0.2e-12, 0.3e-12};
    const OpenCorrected missing = subtractOpen(v, c, openV, openC);
    EXPECT_TRUE(missing.capacitance_F.empty());
    EXPECT_EQ(missing.problem,
              "the open measurement has no point at -25 V; it must hold every voltage of the "
              "sensor's (none is interpolated)");

    // Two different capacitances at -20 V leave no single value to subtract. The curve still asks
    // for -25 V, which is absent here too, yet the repeated voltage is what the problem has to
    // name.
    const std::vector<double> twiceV{-10, -20, -20};
    const std::vector<double> twiceC{0.1e-12, 0.2e-12, 0.25e-12};
    EXPECT_NE(subtractOpen(v, c, twiceV, twiceC).problem.find("two capacitances at -20 V"),
              std::string::npos);
}

// A synthetic diode's C-V from -10 V to -0.5 V as a file gives it, each capacitance plus the
// open at its voltage.
std::string curveText(const std::function<double(double)>& open_F) {
    const testing::SyntheticJunction junction;
    std::string text = "V,C\n";
    for (int i = 0; i < 40; ++i) {
        // Steps of 0.25 are exact in binary, and 17 digits bring a double back unchanged, so these
        // voltages equal those of the open file to the bit. The last one, i = 39, is -10 + 9.75 =
        // -0.25 V.
        const double v = -10 + 0.25 * i;
        char row[64];
        std::snprintf(row, sizeof row, "%.17g,%.17g\n", v,
                      testing::syntheticCapacitance_F(junction, v) + open_F(v));
        text += row;
    }
    return text;
}

AnalysisOptions optionsWith(const std::vector<std::pair<std::string, std::string>>& given) {
    AnalysisOptions options;
    std::string problem;
    for (const auto& [name, value] :
         {std::pair<std::string, std::string>{"--permittivity", "11.9"}, {"--area", "0.785mm2"}})
        EXPECT_TRUE(applyAnalysisOption(name, value, options, problem)) << problem;
    for (const auto& [name, value] : given)
        EXPECT_TRUE(applyAnalysisOption(name, value, options, problem)) << problem;
    return options;
}

std::string reportText(const AnalysisReport& report, OutputFormat format) {
    std::ostringstream out;
    writeReport(format, report, out);
    return out.str();
}

void expectClose(double value, double expected) {
    // Adding the open and subtracting it again rounds, so values need to agree to 1e-9 of their
    // size and not to the bit. NaN fails, which makes the density at each point compared a
    // required number.
    EXPECT_NEAR(value, expected, 1e-9 * std::fabs(expected));
}

// The open is taken from the whole curve before the fit: N, V_i, the profile and the points
// written out are the sensor's own, as from the curve measured without the fixture.
TEST(OpenCorrection, TheWholeCurveIsCorrectedBeforeTheFit) {
    const std::string openPath = ::testing::TempDir() + "open_correction_open.csv";
    // Grows slightly towards reverse bias: at -10 V it is 0.3 pF + 0.02 pF = 0.32 pF.
    const auto varying = [](double v) { return 0.3e-12 - 0.002e-12 * v; };
    {
        // The open at every voltage of the curve, from the last to the first.
        std::ofstream open(openPath, std::ios::binary);
        open << "V,C\n";
        // Written backwards, so that subtracting row by row instead of by voltage would give wrong
        // values.
        for (int i = 39; i >= 0; --i) {
            const double v = -10 + 0.25 * i;
            char row[64];
            std::snprintf(row, sizeof row, "%.17g,%.17g\n", v, varying(v));
            open << row;
        }
    }
    // The stream has gone out of scope by here, so the file is flushed and closed before the
    // --open option causes it to be read.
    const struct {
        const char* name;
        std::function<double(double)> open_F;
        std::string option;
        std::string written;  // what the text's settings line says of it
    } cases[] = {
        {"a constant", [](double) { return 0.35e-12; }, "0.35pF", ", open 3.5e-13 F"},
        {"an open measurement", varying, openPath, ", open " + openPath},
    };
    const AnalysisOutcome clean =
        analyzeInput(curveText([](double) { return 0.0; }), "cv.csv", optionsWith({}));
    ASSERT_TRUE(clean.report);
    const Analysis& expected = *clean.report->groups.front().analysis;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AnalysisOutcome outcome =
            analyzeInput(curveText(c.open_F), "cv.csv", optionsWith({{"--open", c.option}}));
        ASSERT_FALSE(outcome.failure) << outcome.failure->text;
        const Analysis& analysis = *outcome.report->groups.front().analysis;
        expectClose(analysis.fit.donorDensity_cm3, expected.fit.donorDensity_cm3);
        expectClose(analysis.fit.line.xIntercept, expected.fit.line.xIntercept);
        ASSERT_EQ(analysis.curve.size(), expected.curve.size());
        for (std::size_t i = 0; i < analysis.curve.size(); ++i) {
            expectClose(analysis.curve.capacitance_F[i], expected.curve.capacitance_F[i]);
            expectClose(analysis.profile.density_cm3[i], expected.profile.density_cm3[i]);
        }
        ASSERT_TRUE(analysis.depletion);
        EXPECT_NE(reportText(*outcome.report, OutputFormat::Text).find(c.written),
                  std::string::npos);
    }
    std::remove(openPath.c_str());
}

TEST(OpenCorrection, ACapacitanceTheOpenLeavesAtOrBelow0IsAFaultAtItsLine) {
    // About 69 pF at -10 V (line 2), the smallest of the curve.
    const AnalysisOutcome outcome = analyzeInput(curveText([](double) { return 0.0; }), "cv.csv",
                                                 optionsWith({{"--open", "100pF"}}));
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->line, 2u);
    // The point at -10 V comes first, and 69 pF - 100 pF is about -31 pF. The message gives the
    // option in farads, 100pF as 1e-10 F.
    EXPECT_TRUE(outcome.failure->text.starts_with("cv.csv:2: --open 1e-10 F: at -10 V, C = "))
        << outcome.failure->text;
    EXPECT_NE(outcome.failure->text.find("not above 0"), std::string::npos);
}

// 0.35 pF is read as 0.35 / 1e12 F, which the JSON writes to the last bit.
TEST(OpenCorrection, TheJsonSaysWhichOpenWasTaken) {
    const AnalysisOutcome outcome = analyzeInput(curveText([](double) { return 0.35e-12; }),
                                                 "cv.csv", optionsWith({{"--open", "0.35pF"}}));
    ASSERT_TRUE(outcome.report);
    // The text report shortens the same open to 3.5e-13 F, as TheWholeCurveIsCorrectedBeforeTheFit
    // expects.
    EXPECT_NE(reportText(*outcome.report, OutputFormat::Json)
                  .find("\"open_capacitance_F\": 3.4999999999999997e-13"),
              std::string::npos);
}

}  // namespace
}  // namespace junction::analysis
