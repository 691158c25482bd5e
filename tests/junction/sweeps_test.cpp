/*
 * Runs whole C-V and 1/C^2 sweeps from field texts and compares the ordered transcript of what
 * they did: clearing the chart, adding points, writing lines, showing boxes and ending in an
 * error. Some failure rows take the transcript of a shorter sweep that succeeds and append the
 * events expected after it, so the row states only where the sweep leaves the normal path. The
 * worked example is compared bit for bit, because its results depend on where extended values are
 * rounded to double.
 */
#include "junction/sweeps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/numbers/number_parsing.h"
#include "support/sweep_recorder.h"
#include "support/worked_example.h"

namespace junction {
namespace {

using testing::bits;
using testing::recordSweep;
using testing::withField;
using testing::workedExample;
using Events = std::vector<std::string>;

constexpr SweepKind kCv = SweepKind::Capacitance;
constexpr SweepKind kInverse = SweepKind::InverseSquare;

// An "error" entry holds the message of the exception that ended the sweep, so nothing can follow
// it in a transcript.
const std::string kZeroDivide = "error 0 による浮動小数点数除算";
const std::string kInvalidOp = "error 不正な浮動小数点数演算命令";
const std::string kOverflow = "error 浮動小数点数のオーバーフロー";
// A "box" entry does not end the sweep: the square root yields a NaN and the sweep carries on with
// it, so more events follow.
const std::string kDomainBox = "box sqrt: DOMAIN error";

const char* kindName(SweepKind kind) {
    return kind == kCv ? "C-V" : "1/C^2";
}

// "clear", then "point" and the line for every line of the text.
Events clearedThenPoints(const std::string& lines) {
    Events events = {"clear"};
    std::istringstream in(lines);
    // A newline at the end of the text yields no extra empty line, so the number of points matches
    // the number of lines.
    for (std::string line; std::getline(in, line);) {
        events.push_back("point");
        events.push_back(line);
    }
    return events;
}

// What the sweep records on the given texts, followed by more events.
Events sweepThen(SweepKind kind, const FieldTexts& texts, const Events& more) {
    Events events = recordSweep(kind, texts).Transcript();
    // The base sweep must finish without an exception, or its error entry would stand in the
    // middle of the expected events.
    events.insert(events.end(), more.begin(), more.end());
    return events;
}

// The plotted values are scaled and the listed ones are not: capacitance is multiplied by 1e12
// (1.114e-13 is drawn at 0.1114) and the inverse square by 0.1 (8.057e25 is drawn at 8.057e24).
TEST(Sweeps, WorkedExampleIsBitExact) {
    struct Case {
        SweepKind kind;
        const char* lines;
        std::vector<double> values;
        std::vector<double> plotted;
    } const cases[] = {
        {kCv,
         testing::kWorkedCapacitanceLines,
         {1.1140509189440131e-13, 1.2062727046282008e-13, 1.3259858172318434e-13,
          1.4902794033334822e-13, 1.7361229651150866e-13, 2.1653257722569138e-13,
          3.247988658385371e-13},
         {0.11140509189440131, 0.12062727046282008, 0.13259858172318434, 0.14902794033334824,
          0.17361229651150867, 0.21653257722569139, 0.32479886583853707}},
        // At -4 V the plotted value is not 0.1 * y in double arithmetic (...475e+24): the
        // factor 0.1 is extended.
        {kInverse,
         testing::kWorkedInverseSquareLines,
         {8.05730711340567e+25, 6.872409008493071e+25, 5.687510903580475e+25, 4.502612798667876e+25,
          3.317714693755276e+25, 2.1328165888426774e+25, 9.479184839300788e+24},
         {8.05730711340567e+24, 6.872409008493071e+24, 5.687510903580474e+24,
          4.5026127986678755e+24, 3.317714693755276e+24, 2.1328165888426774e+24,
          9.479184839300788e+23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        const auto r = recordSweep(c.kind, workedExample());
        EXPECT_EQ(r.Transcript(), clearedThenPoints(c.lines));
        EXPECT_EQ(r.PointX(), (std::vector<double>{-6, -5, -4, -3, -2, -1, 0}));
        EXPECT_EQ(r.LineValues(), c.values);
        EXPECT_EQ(r.PointY(), c.plotted);
    }
    // Rounding every step to double would give ...A5 here.
    EXPECT_EQ(bits(recordSweep(kCv, workedExample()).LineValues()[0]), 0x3D3F5B9537FBAEA4u);
}

TEST(Sweeps, FailureTable) {
    // The last voltage, 0, meets Vd exactly. The expected events are therefore those of the sweep
    // that stops at -1, followed by the fault.
    const FieldTexts vdZero = withField(kDiffusionPotential, "0");
    // With Vd at 0.5 the voltages from -6 to 0 succeed, and 1 is the first at which Vd - v is
    // negative.
    const FieldTexts aboveVd = withField(kEnd, "2", withField(kDiffusionPotential, "0.5"));
    // Start 1 lies above end 0, so the loop has no voltage to visit. The product 2e57 * 5e276 is
    // 1e334, and the constants in K scale it by about 1.4e-24, which leaves 1.4e310, still above
    // the double limit of about 1.8e308.
    const FieldTexts kOverflowsWithNoVoltage =
        withField(kStart, "1", withField(kDonorDensity, "2e57", withField(kPermittivity, "5e276")));
    // The two kinds part ways on the same input. On a negative w the C-V sweep compares the NaN
    // and ends with an invalid operation, while the inverse-square sweep plots the NaN and goes
    // on. With K zero the C-V sweep records nothing after the clear, while the inverse-square
    // sweep divides by a zero C.
    const struct Case {
        const char* name;
        SweepKind kind;
        FieldTexts texts;
        Events expected;
    } cases[] = {
        {"v equal to Vd, K not zero", kCv, vdZero,
         sweepThen(kCv, withField(kEnd, "-1", vdZero), {kZeroDivide})},
        {"v equal to Vd, K zero: 0/0",
         kCv,
         withField(kDonorDensity, "0", withField(kDiffusionPotential, "-3")),
         {"clear", kInvalidOp}},
        {"w negative: box, then the comparison of the NaN", kCv, aboveVd,
         sweepThen(kCv, withField(kDiffusionPotential, "0.5"), {kDomainBox, kInvalidOp})},
        {"K zero: no point, no line, no box", kCv, withField(kDonorDensity, "0"), {"clear"}},
        {"permittivity zero: no point, no line", kCv, withField(kPermittivity, "0"), {"clear"}},
        {"K negative below Vd: w negative",
         kCv,
         withField(kPermittivity, "-11.9"),
         {"clear", kDomainBox, kInvalidOp}},
        {"w overflows",
         kCv,
         withField(kDonorDensity, "1e308",
                   withField(kPermittivity, "1e10",
                             withField(kDiffusionPotential, "-5.999999999999999"))),
         {"clear", kOverflow}},
        {"C overflows",
         kCv,
         withField(kDonorDensity, "1e45", withField(kContactArea, "1e308")),
         {"clear", kOverflow}},
        {"Y overflows, C does not",
         kCv,
         withField(kDonorDensity, "1e26", withField(kContactArea, "1e308")),
         {"clear", kOverflow}},
        {"K overflows after the chart is cleared",
         kCv,
         withField(kDonorDensity, "1e300", withField(kPermittivity, "1e300")),
         {"clear", kOverflow}},
        {"start above end", kCv, withField(kStart, "1"), {"clear"}},
        {"K overflows before the loop, though there is no voltage",
         kCv,
         kOverflowsWithNoVoltage,
         {"clear", kOverflow}},
        {"start equal to end",
         kCv,
         withField(kStart, "0"),
         {"clear", "point", "0 => 3.24798865838537E-13"}},

        {"v equal to Vd, K not zero", kInverse, vdZero,
         sweepThen(kInverse, withField(kEnd, "-1", vdZero), {kZeroDivide})},
        {"v equal to Vd, K zero",
         kInverse,
         withField(kDonorDensity, "0", withField(kDiffusionPotential, "-6")),
         {"clear", kInvalidOp}},
        {"K zero: C zero", kInverse, withField(kDonorDensity, "0"), {"clear", kZeroDivide}},
        {"area zero: C zero", kInverse, withField(kContactArea, "0"), {"clear", kZeroDivide}},
        {"w negative: NaN points, the sweep goes on", kInverse, aboveVd,
         sweepThen(kInverse, withField(kDiffusionPotential, "0.5"),
                   {kDomainBox, "point", "1 => NAN", kDomainBox, "point", "2 => NAN"})},
        {"area zero and w negative: NaN points",
         kInverse,
         withField(kContactArea, "0", withField(kStart, "1", aboveVd)),
         {"clear", kDomainBox, "point", "1 => NAN", kDomainBox, "point", "2 => NAN"}},
        {"y overflows from a tiny area",
         kInverse,
         withField(kContactArea, "1e-150"),
         {"clear", kOverflow}},
        {"start above end", kInverse, withField(kStart, "1"), {"clear"}},
        {"K overflows before the loop, though there is no voltage",
         kInverse,
         kOverflowsWithNoVoltage,
         {"clear", kOverflow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kindName(c.kind)) + ": " + c.name);
        EXPECT_EQ(recordSweep(c.kind, c.texts).Transcript(), c.expected);
    }
}

// A zero area is drawn as zeros, although a zero K draws nothing: what makes the C-V sweep leave
// out a point is not the capacitance being zero.
TEST(CapacitanceSweep, ZeroAreaPlotsZeros) {
    const auto r = recordSweep(kCv, withField(kContactArea, "0"));
    EXPECT_EQ(r.PointY(), std::vector<double>(7, 0.0));
    EXPECT_EQ(r.Lines().front(), "-6 => 0");
    EXPECT_EQ(r.Lines().back(), "0 => 0");
}

// After -0.5 the next voltage would be 0.5, past the end, so the sweep stops there and does not
// add the end voltage 0 itself.
TEST(CapacitanceSweep, FractionalStartStepsByOne) {
    const auto r = recordSweep(kCv, withField(kStart, "-5.5"));
    EXPECT_EQ(r.PointX(), (std::vector<double>{-5.5, -4.5, -3.5, -2.5, -1.5, -0.5}));
}

// From -6 to 2 there are nine voltages, and only the last two, 1 and 2 at indices 7 and 8, lie
// above Vd. They are tested with isnan because a NaN never compares equal, not even to itself.
TEST(InverseSquareSweep, NaNPointsKeepTheirVoltage) {
    const auto r =
        recordSweep(kInverse, withField(kEnd, "2", withField(kDiffusionPotential, "0.5")));
    const std::vector<double> y = r.PointY();
    ASSERT_EQ(y.size(), 9u);
    EXPECT_TRUE(std::isnan(y[7]) && std::isnan(y[8]));
    EXPECT_EQ(r.PointX()[8], 2.0);
}

TEST(Sweeps, SeparatorAppliesToFieldsAndLines) {
    const auto r = recordSweep(kCv, testing::commaSeparatedExample(), ",");
    const auto lines = r.Lines(",");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 9), "-5,5 => 1");
    // With a comma as separator the dot in "11.9" makes it no number. The field before it, "1e16",
    // has no separator and passes, so the error quotes the second field.
    EXPECT_EQ(recordSweep(kCv, workedExample(), ",").Transcript(),
              (Events{"error " + notANumberMessage("11.9")}));
}

}  // namespace
}  // namespace junction
