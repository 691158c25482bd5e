/*
 * Checks the text formatValueLabel gives a chart value: at most three decimals without trailing
 * zeros, grouped thousands, and number text with an exponent from 1e18 on. Tables of cases run
 * through one helper with one separator pair per table, so a case holds just a value and its text.
 * A last test calls the function directly with a separator longer than one byte.
 */
#include "platform/chart/value_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace junction {
namespace {

struct FormatCase {
    const char* name;
    double value;
    const char* expected;
};

// The decimal separator comes before the thousands separator, as in formatValueLabel. Both are
// plain strings, so a swapped pair still compiles and shows up as labels like 1.234,568 for
// 1,234.568.
void expectFormats(const FormatCase* cases, std::size_t count, const char* decimal,
                   const char* thousands) {
    for (std::size_t i = 0; i < count; ++i) {
        // A failed EXPECT_EQ lets the loop go on, so the trace tells which case failed.
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(formatValueLabel(cases[i].value, decimal, thousands), cases[i].expected);
    }
}

TEST(ValueLabelFormat, CommaThousandsDotDecimals) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The texts need rounding before grouping: 999.9995 becomes 1000 first, then 1,000 with its
    // zero decimals dropped. Ties are judged on the stored double, so the exact 0.0625 goes up to
    // 0.063, while 1.0005 is stored slightly low and gives 1.
    const FormatCase cases[] = {
        // Grouping and fraction digits.
        {"rounded to three decimals and grouped", 1234.5678, "1,234.568"},
        {"negative grouped", -1234.5678, "-1,234.568"},
        {"integer", 100, "100"},
        {"one group", 1000, "1,000"},
        {"two groups", -1000000, "-1,000,000"},
        {"seven digits with a fraction", 1234567.1, "1,234,567.1"},
        {"no trailing zeros", 0.5, "0.5"},
        {"two fraction digits", 0.12, "0.12"},
        {"one tenth", 0.1, "0.1"},
        {"capacitance in pF", 0.11140509189440131, "0.111"},
        // Zero and what rounds to it: no sign.
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "0"},
        {"below half a thousandth", 0.0004, "0"},
        {"negative below half a thousandth", -0.0004, "0"},
        {"tiny", 1e-300, "0"},
        {"subnormal", -4.9e-324, "0"},
        // Half away from zero, on the exact value of the double.
        {"0.0005 lies just above the tie", 0.0005, "0.001"},
        {"-0.0005 lies just below the tie", -0.0005, "-0.001"},
        {"1.0005 lies just below the tie", 1.0005, "1"},
        {"exact tie 1/16 rounds up", 0.0625, "0.063"},
        {"exact negative tie rounds away from zero", -0.0625, "-0.063"},
        {"exact tie 3/16", 0.1875, "0.188"},
        {"exact tie 2.0625", 2.0625, "2.063"},
        {"just above a half carries into the integer", 999.9995, "1,000"},
        {"exact tie 0.9375 (15/16)", 0.9375, "0.938"},
        {"carry across a group", 999999.9999, "1,000,000"},
        // From 1e18 on, and NaN: number text.
        {"largest double below 1e18", 999999999999999872.0, "999,999,999,999,999,872"},
        {"1e18", 1e18, "1E18"},
        {"-1e18", -1e18, "-1E18"},
        {"inverse-square value", 8.05730711340567e24, "8.05730711340567E24"},
        {"NaN", nan, "NAN"},
        {"infinity", inf, "INF"},
        {"negative infinity", -inf, "-INF"},
    };
    expectFormats(cases, std::size(cases), ".", ",");
}

TEST(ValueLabelFormat, DotThousandsCommaDecimals) {
    const FormatCase cases[] = {
        {"grouped with dots", 1234.5678, "1.234,568"},
        {"fraction after a comma", 0.5, "0,5"},
        {"zero", -0.0004, "0"},
        {"number text uses the decimal separator", 1.5e18, "1,5E18"},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    expectFormats(cases, std::size(cases), ",", ".");
}

// The value takes two group separators of three UTF-8 bytes each, so a formatter that inserts one
// char per group would break the label.
TEST(ValueLabelFormat, SeparatorsOfMoreThanOneByte) {
    // A thin no-break space (U+202F) groups thousands in some locales.
    EXPECT_EQ(formatValueLabel(-1234567.25, ",", "\u202F"), "-1\u202F234\u202F567,25");
}

}  // namespace
}  // namespace junction
