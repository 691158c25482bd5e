/*
 * Checks that a double is written with the fewest digits that read back to the same value, and
 * that the form for fields differs only for negative zero.
 */
#include "platform/numbers/round_trip_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace junction {
namespace {

TEST(RoundTripText, ShortestFormThatReadsBack) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // The digit count varies with the value: one digit is enough for the smallest denormal, while
    // the largest double needs seventeen.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {-6, "-6"},
        {-0.0, "-0"},
        {1.1140509189440131e-13, "1.1140509189440131e-13"},
        {8.05730711340567e+25, "8.05730711340567e+25"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(roundTripText(c.value), c.text);
    }
    // Fields: the same but for the sign of zero.
    EXPECT_EQ(fieldText(-0.0), "0");
    EXPECT_EQ(fieldText(0.0), "0");
    // Only zero itself loses its sign; a negative value however small keeps it.
    EXPECT_EQ(fieldText(-1e-300), "-1e-300");
    EXPECT_EQ(fieldText(-2.5), "-2.5");
}

}  // namespace
}  // namespace junction
