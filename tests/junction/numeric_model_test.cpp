#include "junction/numeric_model.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "junction/sweep_recorder.h"
#include "platform/exceptions.h"

namespace junction {
namespace {

using testing::bits;
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

TEST(NumericModel, DivisionFaults) {
    EXPECT_THROW(divide(0.0L, 0.0L), EInvalidOp);
    EXPECT_THROW(divide(-0.0L, 0.0L), EInvalidOp);
    EXPECT_THROW(divide(1.0L, 0.0L), EZeroDivide);
    EXPECT_THROW(divide(-1e-4000L, -0.0L), EZeroDivide);
    EXPECT_TRUE(std::isnan(divide(kNaN, 0.0L)));
    EXPECT_TRUE(std::isnan(divide(1.0L, kNaN)));
    EXPECT_EQ(divide(1.0L, 3.0L), 1.0L / 3.0L);
}

TEST(NumericModel, NarrowingOverflowsOnlyBeyondTheDoubleRange) {
    EXPECT_THROW(narrow(1e400L), EOverflow);
    EXPECT_THROW(narrow(-1e309L), EOverflow);
    // Rounds down to the largest double: not an overflow.
    EXPECT_EQ(narrow(static_cast<long double>(DBL_MAX) * (1.0L + 0x1p-60L)), DBL_MAX);
    EXPECT_EQ(narrow(1e-400L), 0.0);
    EXPECT_EQ(narrow(0x1p-1074L), std::numeric_limits<double>::denorm_min());
    EXPECT_TRUE(std::isnan(narrow(kNaN)));
    // Ties to even: 1 + 2^-53 lies halfway between 1 and the next double.
    EXPECT_EQ(narrow(1.0L + 0x1p-53L), 1.0);
}

TEST(NumericModel, OrderedComparisonWithNaNIsAnInvalidOperation) {
    EXPECT_THROW(lessOrEqual(kNaN, 0.0L), EInvalidOp);
    EXPECT_THROW(greaterThan(0.0L, kNaN), EInvalidOp);
    EXPECT_TRUE(lessOrEqual(-0.0L, 0.0L));
    EXPECT_FALSE(greaterThan(-0.0L, 0.0L));
}

struct BoxRecorder final : MathErrorReport {
    std::vector<std::string> boxes;
    void reportMathError(const std::string& text) override { boxes.push_back(text); }
};

TEST(NumericModel, SquareRoot) {
    BoxRecorder report;
    const long double root = squareRoot(2.0, report);
    EXPECT_EQ(root, std::sqrt(2.0L));
    EXPECT_NE(root, static_cast<long double>(static_cast<double>(root)));  // not rounded to double
    EXPECT_TRUE(std::signbit(squareRoot(-0.0, report)));
    EXPECT_EQ(squareRoot(-0.0, report), 0.0L);
    EXPECT_TRUE(report.boxes.empty());

    const long double negative = squareRoot(-4.0, report);
    EXPECT_EQ(report.boxes, std::vector<std::string>{"sqrt: DOMAIN error"});
    EXPECT_EQ(bits(static_cast<double>(negative)), 0x7FF8002000000000u);
}

TEST(NumericModel, MathErrorTextNamesTheKind) {
    EXPECT_EQ(mathErrorText("sqrt", MathErrorKind::Domain), "sqrt: DOMAIN error");
    EXPECT_EQ(mathErrorText("log", MathErrorKind::Singularity), "log: SING error");
    EXPECT_EQ(mathErrorText("exp", MathErrorKind::PartialLoss), "exp: PLOSS error");
}

}  // namespace
}  // namespace junction
