/*
 * Checks how a double is written with at most fifteen significant digits: fixed from 1E-4 up to
 * below 1E15, scientific outside that, and words for NaN and infinity. Trailing zeros are dropped,
 * the separator comes from the caller, and the floating-point flags must be clear afterwards.
 */
#include "platform/numbers/number_text.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace junction {
namespace {

struct TextCase {
    const char* name;
    double value;
    const char* expected;
};

TEST(NumberText, WritesFifteenDigitsInTheThreeLayouts) {
    // The extremes of the type check that exponents of three digits are written in full.
    const double minDenormal = std::numeric_limits<double>::denorm_min();
    const double maxDouble = std::numeric_limits<double>::max();
    // Passed with both signs: NaN loses its sign, as zero does, while infinity keeps it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The layout follows the rounded value. 999999999999999.5 is below 1E15 but rounds to it and
    // is written 1E15, and 9.999999999999999e-5 rounds up to the fixed 0.0001. In
    // 6.518227482598145 the sixteenth digit, 5, lifts the fifteenth from 4 to 5.
    const TextCase cases[] = {
        {"negative integer", -6, "-6"},
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "0"},
        {"half", 0.5, "0.5"},
        {"hundred", 100, "100"},
        {"tenth", 0.1, "0.1"},
        {"third", 1.0 / 3, "0.333333333333333"},
        {"two thirds", 2.0 / 3, "0.666666666666667"},
        {"fraction", 123.456, "123.456"},
        {"1E14 fixed", 1e14, "100000000000000"},
        {"rounded sixteenth digit", 123456789012345.6, "123456789012346"},
        {"rounds up into 1E15", 999999999999999.5, "1E15"},
        {"1E15 scientific", 1e15, "1E15"},
        {"sixteen digits", 1234567890123456.0, "1.23456789012346E15"},
        {"eighteen digits", 123456789012345678.0, "1.23456789012346E17"},
        {"large", 2.5e22, "2.5E22"},
        {"1E-4 fixed", 0.0001, "0.0001"},
        {"small fixed", 0.00012345, "0.00012345"},
        {"rounds up into 1E-4", 9.999999999999999e-5, "0.0001"},
        {"1E-5 scientific", 1e-5, "1E-5"},
        {"small scientific", 1.23456789012345678e-10, "1.23456789012346E-10"},
        {"permittivity constant", 8.854e-12, "8.854E-12"},
        {"cut by the sixteenth digit alone", 6.518227482598145, "6.51822748259815"},
        {"negative scientific", -1e-100, "-1E-100"},
        {"smallest denormal", minDenormal, "4.94065645841247E-324"},
        {"largest double", maxDouble, "1.79769313486232E308"},
        {"NaN", nan, "NAN"},
        {"negative NaN", -nan, "NAN"},
        {"infinity", inf, "INF"},
        {"negative infinity", -inf, "-INF"},
        {"carry out of the first digit", 0.9999999999999999, "1"},
        {"carry into fixed layout", 99999.99999999999, "100000"},
        {"fifteen digits padded", 120000000000000.0, "120000000000000"},
        {"negative fixed below one", -0.00125, "-0.00125"},
        {"worked example capacitance", 1.1140509189440131e-13, "1.11405091894401E-13"},
        {"worked example inverse square", 6.872409008493071e+25, "6.87240900849307E25"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numberText(c.value, "."), c.expected);
    }
}

TEST(NumberText, UsesTheGivenSeparator) {
    // The separator appears only where digits follow it, so 42 stays bare.
    const TextCase cases[] = {
        {"half", 0.5, "0,5"},
        {"scientific", 1.5e-10, "1,5E-10"},
        {"fixed", -123.456, "-123,456"},
        {"integer has none", 42, "42"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numberText(c.value, ","), c.expected);
    }
    // A separator of two bytes goes in whole.
    EXPECT_EQ(numberText(2.5, "\u066B"), "2\u066B5");
}

TEST(NumberText, LeavesTheStatusFlagsClear) {
    // Raised beforehand so that the test also covers flags already standing at the call, not just
    // those the conversion of 1/3 raises.
    std::feraiseexcept(FE_INEXACT | FE_UNDERFLOW);
    numberText(1.0 / 3, ".");
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

}  // namespace
}  // namespace junction
