/*
 * Checks the reading of decimal text into a long double: which texts are accepted, the exact value
 * they give, the message for those refused, and the floating-point flags afterwards. Several cases
 * sit at the limits of the extended range, where the digits or the power of ten alone could
 * overflow although the result fits. parseNumber throws on a bad text, while the flag test uses
 * tryParseNumber to go on past one.
 */
#include "platform/numbers/number_parsing.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>

#include "platform/exceptions.h"

namespace junction {
namespace {

// The expected value is a long double, since a double would already have rounded a value such as
// 0.1L.
struct ParseCase {
    const char* name;
    const char* text;
    long double expected;
};

TEST(NumberParsing, AcceptsTheGrammar) {
    const ParseCase cases[] = {
        {"blanks around a negative", " -6 ", -6.0L},
        {"sign and leading separator", "+.5", 0.5L},
        {"trailing separator", "5.", 5.0L},
        {"lone separator", ".", 0.0L},
        {"exponent with plus", "1E+3", 1000.0L},
        {"negative exponent", "1e-3", 1e-3L},
        {"exponent letter without digits", "1e", 1.0L},
        {"exponent sign without digits", "2e-", 2.0L},
        {"leading zeros", "007", 7.0L},
        {"leading zeros of the exponent", "1e0499", 1e499L},
        {"tenth", "0.1", 0.1L},
        {"worked example density", "1e16", 1e16L},
        {"worked example permittivity", "11.9", 11.9L},
        {"nineteen digits exact", "1234567890123456789", 1234567890123456789.0L},
        {"underflow accepted as zero", "1e-4999", 0.0L},
        // k = -36 scales by 10^4, then by 10^32, each quotient rounded.
        {"two scaling factors", "0.000000000000000000000000000000000001", 1.0L / 1e4L / 1e32L},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Exact equality, so the scaling must round just as the expected expression does.
        EXPECT_EQ(parseNumber(c.text, "."), c.expected);
    }
}

TEST(NumberParsing, KeepsTheSignOfZeroAndTheExtendedRange) {
    const long double negativeZero = parseNumber("-0", ".");
    EXPECT_EQ(negativeZero, 0.0L);
    // -0 == 0 holds, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(negativeZero));

    // 1.79769313486232E308 is the number text of the largest double, and lies above it.
    for (const char* text : {"1e499", "1e500", "-1e4000", "1.79769313486232E308"}) {
        SCOPED_TRACE(text);
        // Each of these would turn into infinity if the value passed through a double on the way.
        const long double value = parseNumber(text, ".");
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_GT(std::fabs(value), static_cast<long double>(DBL_MAX));
    }
}

TEST(NumberParsing, ReturnsTheExtendedValueUnrounded) {
    // 2^53 + 1 needs more bits than a double has.
    EXPECT_EQ(parseNumber("9007199254740993", "."), 9007199254740993.0L);
}

TEST(NumberParsing, RejectsWhatIsNotANumberQuotingTheWholeText) {
    // Only plain spaces at the ends are skipped: a tab or a full-width space is refused. A bare
    // exponent letter may end a number, as in 1e, but in 1e1e the second letter is left over.
    const char* const texts[] = {
        "",
        "   ",
        "+",
        "-",
        "e5",
        "1,5",
        "1.2.3",
        "1 e5",
        "0x10",
        "INF",
        "NAN",
        "\t1",
        "\xEF\xBC\x91" /* full-width 1 */,
        "1\xE3\x80\x80",
        "1e4999" /* beyond the extended range */,
        "1e5000" /* digit left over */,
        "--1",
        "1e+-5",
        "1-",
        "1e5e5",
        "1 000",
        "<b>x</b>",
        "1e1e",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            parseNumber(text, ".");
            // Records the failure without leaving the loop, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), std::string("'") + text + "' は浮動小数点数ではありません");
        }
    }
}

TEST(NumberParsing, RejectsAnAccumulatorBeyondTheExtendedRange) {
    // 5000 nines come to about 1e5000, beyond the extended maximum of about 1.2e4932, and are
    // refused. The next text is 1e-6001, too small to hold, and gives zero.
    EXPECT_THROW(parseNumber(std::string(5000, '9'), "."), EConvertError);
    EXPECT_EQ(parseNumber("0." + std::string(6000, '0') + "1", "."), 0.0L);
}

// A text of thousands of digits can need a division by 10^5120 or more, a power beyond the
// extended range: the value must still come out, not 0.
TEST(NumberParsing, DivisionByAPowerBeyondTheExtendedRange) {
    // 4932 ones are about 1.1e4931, just inside the extended range. With the 188 zeros there are
    // 5120 decimals, so the result is 1.1e4931 / 1e5120, about 1.1e-189.
    const std::string ones(4932, '1');
    const long double value = parseNumber("0." + std::string(188, '0') + ones, ".");
    // Dividing by the expected value makes the tolerance relative; an absolute 1e-15 would accept
    // 0 as well.
    EXPECT_NEAR(static_cast<double>(value) / 1.1111111111111111e-189, 1.0, 1e-15);
}

TEST(NumberParsing, UsesTheGivenSeparator) {
    EXPECT_EQ(parseNumber("1,5", ","), 1.5L);
    EXPECT_EQ(parseNumber(",5", ","), 0.5L);
    EXPECT_THROW(parseNumber("1.5", ","), EConvertError);
    EXPECT_EQ(parseNumber("2\u066B5", "\u066B"), 2.5L);
}

TEST(NumberParsing, LeavesTheStatusFlagsClear) {
    // A mix of inexact, underflowing, overflowing and malformed texts, plus one that fits a long
    // double but not a double.
    for (const char* text : {"0.1", "1e-4999", "1e4999", "1e400", "x"}) {
        SCOPED_TRACE(text);
        tryParseNumber(text, ".");
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    }
}

}  // namespace
}  // namespace junction
