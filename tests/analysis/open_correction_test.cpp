#include "analysis/fit/open_correction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        if (c.farads >= 0) {
            ASSERT_TRUE(open) << problem;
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
    const std::vector<double> openV{-10, -20, -30};
    const std::vector<double> openC{0.1e-12, 0.2e-12, 0.3e-12};
    const OpenCorrected missing = subtractOpen(v, c, openV, openC);
    EXPECT_TRUE(missing.capacitance_F.empty());
    EXPECT_EQ(missing.problem,
              "the open measurement has no point at -25 V; it must hold every voltage of the "
              "sensor's (none is interpolated)");

    const std::vector<double> twiceV{-10, -20, -20};
    const std::vector<double> twiceC{0.1e-12, 0.2e-12, 0.25e-12};
    EXPECT_NE(subtractOpen(v, c, twiceV, twiceC).problem.find("two capacitances at -20 V"),
              std::string::npos);
}

}  // namespace
}  // namespace junction::analysis
