/*
 * Checks how the text of two voltage ranges, the rise and then the plateau, is read or refused.
 * Good text must give the exact bounds and survive being written out and read again; bad text must
 * give no ranges and a one-line problem.
 */
#include "analysis/fit/depletion_ranges.h"

#include <gtest/gtest.h>

#include <string>

namespace junction::analysis {
namespace {

// Bounds keep their sign and run upwards, so a reverse sweep to negative voltages is written
// -40:-5, not -5:-40. A bound may touch 0 V, as in -40:0, but not cross it.
TEST(DepletionRanges, ReadsTwoRangesWrittenAsTheFitRange) {
    struct Case {
        const char* text;
        DepletionRanges expected;
    } const cases[] = {
        {"5:40,60:200", {{5, 40}, {60, 200}}},
        {"-40:-5,-200:-60", {{-40, -5}, {-200, -60}}},
        {" 0 : 4.5e1 , 6e1 : 2e2 ", {{0, 45}, {60, 200}}},
        {"-40:0,-200:-60", {{-40, 0}, {-200, -60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        const auto ranges = parseDepletionRanges(c.text, problem);
        ASSERT_TRUE(ranges) << problem;
        EXPECT_EQ(ranges->rise.minimum_V, c.expected.rise.minimum_V);
        EXPECT_EQ(ranges->rise.maximum_V, c.expected.rise.maximum_V);
        EXPECT_EQ(ranges->plateau.minimum_V, c.expected.plateau.minimum_V);
        EXPECT_EQ(ranges->plateau.maximum_V, c.expected.plateau.maximum_V);
        // This asks only that the written text is accepted again, not that the bounds come back
        // equal.
        EXPECT_EQ(parseDepletionRanges(depletionRangesText(*ranges), problem).has_value(), true);
    }
}

// Nearness to 0 V goes by size, not sign: -200:-60 before -40:-5 is refused although its numbers
// ascend.
TEST(DepletionRanges, RefusesBadTextWithOneLine) {
    struct Case {
        const char* text;
        const char* problem;
    } const cases[] = {
        {"", "--depletion-ranges takes RISE,PLATEAU, each VMIN:VMAX in volts"},
        {"5:40", "--depletion-ranges takes RISE,PLATEAU"},
        {"5..40:60..200", "--depletion-ranges takes RISE,PLATEAU"},
        {"5:40,60:200,300:400", "--depletion-ranges takes RISE,PLATEAU"},
        {"5-40,60:200", "the rise range \"5-40\" is not VMIN:VMAX"},
        {"5:40,60:200:300", "the plateau range \"60:200:300\" is not VMIN:VMAX"},
        {"5:x,60:200", "the rise range \"5:x\" needs two finite numbers"},
        {"5:40,60:inf", "the plateau range \"60:inf\" needs two finite numbers"},
        {"40:5,60:200", "the rise range \"40:5\" needs VMIN below VMAX"},
        {"5:70,60:200", "the rise and the plateau overlap"},
        {"-5:40,60:200", "a range crosses 0 V"},
        {"5:40,-200:-60", "opposite sides of 0 V"},
        {"60:200,5:40", "the rise comes first and lies nearer 0 V"},
        {"-200:-60,-40:-5", "the rise comes first and lies nearer 0 V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        EXPECT_FALSE(parseDepletionRanges(c.text, problem));
        // Matched as a part of the message, so the wording around it may change.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace junction::analysis
