/*
 * Checks the limit on how many voltages a sweep may visit, first on the counting function alone
 * and then through whole sweeps, where the transcript shows at which stage a sweep stopped. A
 * count of zero is an ordinary answer for a start above the end, while a refusal is a result that
 * tests false.
 */
#include "junction/sweep_bound.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sweep_recorder.h"
#include "support/worked_example.h"

namespace junction {
namespace {

using testing::recordSweep;
using testing::workedExample;

// The voltages step by 1 and an end that is hit counts: -6 to 0 gives 7, and 0.1 to 3 gives 0.1,
// 1.1 and 2.1.
TEST(SweepBound, CountsTheVoltagesOfTheSweep) {
    struct Case {
        double start, end;
        std::size_t count;
    } const cases[] = {
        {-6, 0, 7},  {1, 0, 0},           {-5.5, 0, 6},  {0, 0, 1},
        {0.1, 3, 3}, {-99999, 0, 100000}, {1e300, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " .. " + std::to_string(c.end));
        EXPECT_EQ(countSweepVoltages(c.start, c.end, kMaxSweepVoltages), c.count);
    }
    // Both ends count, so this range has 100001 voltages, one too many.
    EXPECT_FALSE(countSweepVoltages(-100000, 0, kMaxSweepVoltages));
    // Stalls at 2^53, where adding 1 no longer changes the voltage.
    EXPECT_FALSE(countSweepVoltages(9007199254740990.0, 9007199254741000.0, kMaxSweepVoltages));
}

// Refused after the fields are read, before the chart is cleared.
TEST(SweepBound, RefusesTooManyVoltagesOrAnEndlessSweep) {
    const std::string refused = "error 測定点が多すぎます（最大 100000 点）";
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        bool refusedExpected;
    } const cases[] = {
        {"exactly the bound", "-99999", "0", false},
        {"one above the bound", "-100000", "0", true},
        {"wide range", "-1e9", "0", true},
        {"start 2^53", "9007199254740992", "9007199254740992", true},
        {"start -2^53", "-9007199254740992", "-9007199254740990", true},
        {"huge start", "1e300", "1e301", true},
        {"stalls on the way", "9007199254740990", "9007199254741000", true},
        {"huge start above end", "1e300", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldTexts texts = workedExample();
        texts[kStart] = c.start;
        texts[kEnd] = c.end;
        // Lies far above the voltages of the accepted rows, so Vd - v stays positive there and no
        // domain error or zero division ends them.
        texts[kDiffusionPotential] = "1e301";
        const auto r = recordSweep(SweepKind::Capacitance, texts);
        if (c.refusedExpected) {
            EXPECT_EQ(r.Transcript(), std::vector<std::string>{refused});
        } else {
            // An accepted sweep can record up to 100000 points, so only its first and last entries
            // are checked.
            ASSERT_FALSE(r.Transcript().empty());
            EXPECT_EQ(r.Transcript().front(), "clear");
            EXPECT_NE(r.Transcript().back(), refused);
        }
    }
}

// A start of -1e9 is refused when the end is 0, but here the end text overflows before there is an
// end voltage to count up to.
TEST(SweepBound, EndVoltageOverflowStillClearsFirst) {
    FieldTexts texts = workedExample();
    texts[kStart] = "-1e9";
    texts[kEnd] = "1e400";
    EXPECT_EQ(recordSweep(SweepKind::InverseSquare, texts).Transcript(),
              (std::vector<std::string>{"clear", "error 浮動小数点数のオーバーフロー"}));
}

}  // namespace
}  // namespace junction
