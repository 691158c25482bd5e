/*
 * Runs parseNumberField over single text fields and checks which are read as a number and which
 * come back empty. The flag beside the text says whether a comma may stand as the decimal mark.
 * Infinity and NaN count as read, which leaves refusing them to the caller. Results are compared
 * by their bits or against std::strtod, except NaN, which has a test of its own.
 */
#include "analysis/reading/number_field.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace junction::analysis {
namespace {

// expected is empty where the field must be refused. With a comma allowed, 1.234,5 is still
// refused rather than read as 1.2345 or 1234.5. Overflow is no refusal: it gives an infinity with
// the sign of the text.
TEST(NumberField, ReadsNumbersAndRefusesTheRest) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        const char* field;
        bool decimalComma;
        std::optional<double> expected;
    } const cases[] = {
        {"integer", "5", false, 5.0},
        {"negative fraction", "-0.5", false, -0.5},
        {"leading plus, as instruments write", "+1.000000E-12", false, 1e-12},
        {"no integer digits", ".25", false, 0.25},
        {"no fraction digits", "3.", false, 3.0},
        {"exponent", "1.5e-12", false, 1.5e-12},
        {"decimal comma where allowed", "0,5", true, 0.5},
        {"decimal comma and exponent", "-1,25E-12", true, -1.25e-12},
        {"point still read where a comma is allowed", "0.5", true, 0.5},
        {"decimal comma where the separator is a comma", "0,5", false, std::nullopt},
        {"two commas", "1,2,3", true, std::nullopt},
        {"comma and point: grouping", "1.234,5", true, std::nullopt},
        {"point and comma: grouping", "1,234.5", true, std::nullopt},
        {"empty", "", false, std::nullopt},
        {"lone sign", "-", false, std::nullopt},
        {"lone plus", "+", false, std::nullopt},
        {"plus then minus", "+-1", false, std::nullopt},
        {"double plus", "++1", false, std::nullopt},
        {"unit after the number", "1.5pF", false, std::nullopt},
        {"blank inside", "1 5", false, std::nullopt},
        {"untrimmed", " 1", false, std::nullopt},
        {"hexadecimal", "0x10", false, std::nullopt},
        {"exponent without digits", "1e", false, std::nullopt},
        {"text", "Cp", false, std::nullopt},
        {"infinity, for the caller to name", "inf", false, inf},
        {"negative infinity", "-inf", false, -inf},
        {"overflow reads as infinity", "1e400", false, inf},
        {"negative overflow", "-1e400", false, -inf},
        {"overflow without exponent",
         "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000",
         false, inf},
        {"underflow reads as zero", "1e-400", false, 0.0},
        {"smallest denormal still read", "5e-324", false, 5e-324},
        {"comma overflow", "1,5e400", true, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> value = parseNumberField(c.field, c.decimalComma);
        // Ends the test at the first case that is read when it should be refused, or the reverse;
        // past this line either both optionals hold a value or neither does.
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (value) {
            // Bits rather than ==, so that 1e-400 has to give 0 and not -0, which == would take as
            // equal.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*value),
                      std::bit_cast<std::uint64_t>(*c.expected));
        }
    }
}

TEST(NumberField, NanIsANumberForTheCallerToRefuse) {
    const std::optional<double> value = parseNumberField("nan", false);
    ASSERT_TRUE(value.has_value());
    // NaN is unequal even to itself, so a comparison with == could not confirm it.
    EXPECT_TRUE(std::isnan(*value));
}

// The shortest text of a double reads back to the same bits.
TEST(NumberField, ReadsEveryDoubleBackExactly) {
    for (const char* text : {"0.1", "1.1140509189440131e-13", "6.872409008493071e+25",
                             "2.2250738585072014e-308", "1.7976931348623157e+308"}) {
        SCOPED_TRACE(text);
        // An empty optional is unequal to any double, so a refused text fails here too. The last
        // two texts are the smallest normal and the largest finite double.
        EXPECT_EQ(parseNumberField(text, false), std::strtod(text, nullptr));
    }
}

}  // namespace
}  // namespace junction::analysis
