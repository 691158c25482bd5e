#include "junction/sweeps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "junction/sweep_recorder.h"

namespace junction {
namespace {

using testing::bits;
using testing::recordSweep;
using testing::workedExample;
using Events = std::vector<std::string>;

const std::string kZeroDivide = "error 0 による浮動小数点数除算";
const std::string kInvalidOp = "error 不正な浮動小数点数演算命令";
const std::string kOverflow = "error 浮動小数点数のオーバーフロー";
const std::string kDomainBox = "box sqrt: DOMAIN error";

FieldTexts withField(Field field, const char* text, FieldTexts texts = workedExample()) {
    texts[field] = text;
    return texts;
}

TEST(CapacitanceSweep, WorkedExampleIsBitExact) {
    const auto r = recordSweep(SweepKind::Capacitance, workedExample());
    const Events expected = {
        "clear",
        "point",
        "-6 => 1.11405091894401E-13",
        "point",
        "-5 => 1.2062727046282E-13",
        "point",
        "-4 => 1.32598581723184E-13",
        "point",
        "-3 => 1.49027940333348E-13",
        "point",
        "-2 => 1.73612296511509E-13",
        "point",
        "-1 => 2.16532577225691E-13",
        "point",
        "0 => 3.24798865838537E-13",
    };
    EXPECT_EQ(r.events, expected);
    EXPECT_EQ(r.pointX, (std::vector<double>{-6, -5, -4, -3, -2, -1, 0}));
    const std::vector<double> c = {1.1140509189440131e-13, 1.2062727046282008e-13,
                                   1.3259858172318434e-13, 1.4902794033334822e-13,
                                   1.7361229651150866e-13, 2.1653257722569138e-13,
                                   3.247988658385371e-13};
    const std::vector<double> y = {0.11140509189440131, 0.12062727046282008, 0.13259858172318434,
                                   0.14902794033334824, 0.17361229651150867, 0.21653257722569139,
                                   0.32479886583853707};
    EXPECT_EQ(r.lineValue, c);
    EXPECT_EQ(r.pointY, y);
    // Rounding every step to double would give ...A5 here.
    EXPECT_EQ(bits(r.lineValue[0]), 0x3D3F5B9537FBAEA4u);
}

TEST(InverseSquareSweep, WorkedExampleIsBitExact) {
    const auto r = recordSweep(SweepKind::InverseSquare, workedExample());
    const Events expected = {
        "clear",
        "point",
        "-6 => 8.05730711340567E25",
        "point",
        "-5 => 6.87240900849307E25",
        "point",
        "-4 => 5.68751090358047E25",
        "point",
        "-3 => 4.50261279866788E25",
        "point",
        "-2 => 3.31771469375528E25",
        "point",
        "-1 => 2.13281658884268E25",
        "point",
        "0 => 9.47918483930079E24",
    };
    EXPECT_EQ(r.events, expected);
    const std::vector<double> y = {
        8.05730711340567e+25,  6.872409008493071e+25,  5.687510903580475e+25, 4.502612798667876e+25,
        3.317714693755276e+25, 2.1328165888426774e+25, 9.479184839300788e+24};
    const std::vector<double> plotted = {8.05730711340567e+24,  6.872409008493071e+24,
                                         5.687510903580474e+24, 4.5026127986678755e+24,
                                         3.317714693755276e+24, 2.1328165888426774e+24,
                                         9.479184839300788e+23};
    EXPECT_EQ(r.lineValue, y);
    EXPECT_EQ(r.pointY, plotted);
}

struct FailureCase {
    const char* name;
    FieldTexts texts;
    Events expected;
};

TEST(CapacitanceSweep, FailureTable) {
    const FailureCase cases[] = {
        {"v equal to Vd, K not zero", withField(kDiffusionPotential, "0"),
         [] {
             Events e = recordSweep(SweepKind::Capacitance,
                                    withField(kEnd, "-1", withField(kDiffusionPotential, "0")))
                            .events;
             EXPECT_EQ(e.size(), 13u);
             e.push_back(kZeroDivide);
             return e;
         }()},
        {"v equal to Vd, K zero: 0/0",
         withField(kDonorDensity, "0", withField(kDiffusionPotential, "-3")),
         {"clear", kInvalidOp}},
        {"w negative: box, then the comparison of the NaN",
         withField(kEnd, "2", withField(kDiffusionPotential, "0.5")),
         [] {
             Events e =
                 recordSweep(SweepKind::Capacitance, withField(kDiffusionPotential, "0.5")).events;
             e.push_back(kDomainBox);
             e.push_back(kInvalidOp);
             return e;
         }()},
        {"K zero: no point, no line, no box", withField(kDonorDensity, "0"), {"clear"}},
        {"permittivity zero: no point, no line", withField(kPermittivity, "0"), {"clear"}},
        {"K negative below Vd: w negative",
         withField(kPermittivity, "-11.9"),
         {"clear", kDomainBox, kInvalidOp}},
        {"w overflows",
         withField(kDonorDensity, "1e308",
                   withField(kPermittivity, "1e10",
                             withField(kDiffusionPotential, "-5.999999999999999"))),
         {"clear", kOverflow}},
        {"C overflows",
         withField(kDonorDensity, "1e45", withField(kContactArea, "1e308")),
         {"clear", kOverflow}},
        {"Y overflows, C does not",
         withField(kDonorDensity, "1e26", withField(kContactArea, "1e308")),
         {"clear", kOverflow}},
        {"K overflows after the chart is cleared",
         withField(kDonorDensity, "1e300", withField(kPermittivity, "1e300")),
         {"clear", kOverflow}},
        {"start above end", withField(kStart, "1"), {"clear"}},
        {"K overflows before the loop, though there is no voltage",
         withField(kStart, "1",
                   withField(kDonorDensity, "2e57", withField(kPermittivity, "5e276"))),
         {"clear", kOverflow}},
        {"start equal to end",
         withField(kStart, "0"),
         {"clear", "point", "0 => 3.24798865838537E-13"}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recordSweep(SweepKind::Capacitance, c.texts).events, c.expected);
    }
}

TEST(CapacitanceSweep, ZeroAreaPlotsZeros) {
    const auto r = recordSweep(SweepKind::Capacitance, withField(kContactArea, "0"));
    ASSERT_EQ(r.pointY.size(), 7u);
    for (double y : r.pointY)
        EXPECT_EQ(y, 0.0);
    EXPECT_EQ(r.events[2], "-6 => 0");
    EXPECT_EQ(r.events.back(), "0 => 0");
}

TEST(CapacitanceSweep, FractionalStartStepsByOne) {
    const auto r = recordSweep(SweepKind::Capacitance, withField(kStart, "-5.5"));
    EXPECT_EQ(r.pointX, (std::vector<double>{-5.5, -4.5, -3.5, -2.5, -1.5, -0.5}));
}

TEST(InverseSquareSweep, FailureTable) {
    const auto worked = recordSweep(SweepKind::InverseSquare, workedExample()).events;
    const FailureCase cases[] = {
        {"v equal to Vd, K not zero", withField(kDiffusionPotential, "0"),
         [&] {
             Events e = recordSweep(SweepKind::InverseSquare,
                                    withField(kEnd, "-1", withField(kDiffusionPotential, "0")))
                            .events;
             e.push_back(kZeroDivide);
             return e;
         }()},
        {"v equal to Vd, K zero",
         withField(kDonorDensity, "0", withField(kDiffusionPotential, "-6")),
         {"clear", kInvalidOp}},
        {"K zero: C zero", withField(kDonorDensity, "0"), {"clear", kZeroDivide}},
        {"area zero: C zero", withField(kContactArea, "0"), {"clear", kZeroDivide}},
        {"area zero and w negative: NaN points",
         withField(
             kContactArea, "0",
             withField(kStart, "1", withField(kEnd, "2", withField(kDiffusionPotential, "0.5")))),
         {"clear", kDomainBox, "point", "1 => NAN", kDomainBox, "point", "2 => NAN"}},
        {"y overflows from a tiny area", withField(kContactArea, "1e-150"), {"clear", kOverflow}},
        {"start above end", withField(kStart, "1"), {"clear"}},
        {"K overflows before the loop, though there is no voltage",
         withField(kStart, "1",
                   withField(kDonorDensity, "2e57", withField(kPermittivity, "5e276"))),
         {"clear", kOverflow}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recordSweep(SweepKind::InverseSquare, c.texts).events, c.expected);
    }
}

TEST(InverseSquareSweep, AboveTheDiffusionPotentialGoesOnWithNaNPoints) {
    const auto r = recordSweep(SweepKind::InverseSquare,
                               withField(kEnd, "2", withField(kDiffusionPotential, "0.5")));
    ASSERT_EQ(r.events.size(), 1u + 7 * 2 + 2 * 3);
    const Events tail(r.events.end() - 6, r.events.end());
    EXPECT_EQ(tail, (Events{kDomainBox, "point", "1 => NAN", kDomainBox, "point", "2 => NAN"}));
    ASSERT_EQ(r.pointY.size(), 9u);
    EXPECT_TRUE(std::isnan(r.pointY[7]) && std::isnan(r.pointY[8]));
    EXPECT_EQ(r.pointX[8], 2.0);
}

TEST(Sweeps, SeparatorAppliesToFieldsAndLines) {
    FieldTexts texts = {"1e16", "11,9", "0,8", "1", "-5,5", "-4,5"};
    struct CommaLines final : SweepOutput {
        std::vector<std::string> lines;
        void clearPoints() override {}
        void addPoint(double, double) override {}
        void appendResultLine(double v, double c) override {
            lines.push_back(resultLine(v, c, ","));
        }
        void reportMathError(const std::string&) override {}
    } out;
    runCapacitanceSweep(texts, ",", out);
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_EQ(out.lines[0].substr(0, 9), "-5,5 => 1");
    EXPECT_THROW(runCapacitanceSweep(workedExample(), ",", out), EConvertError);
}

}  // namespace
}  // namespace junction
