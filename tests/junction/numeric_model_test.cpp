/*
 * Checks the arithmetic helpers that turn floating-point faults into exceptions: division,
 * narrowing from long double to double, and ordered comparison. Operands such as 1e-4000L lie
 * outside the double range, so the tests rely on long double being wider than double.
 */
#include "junction/numeric_model.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/exceptions.h"

namespace junction {
namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

TEST(NumericModel, DivisionFaults) {
    EXPECT_THROW(divide(0.0L, 0.0L), EInvalidOp);
    EXPECT_THROW(divide(-0.0L, 0.0L), EInvalidOp);
    EXPECT_THROW(divide(1.0L, 0.0L), EZeroDivide);
    // The dividend is tiny but not zero, so this counts as a division by zero and not as 0/0.
    // Neither operand's sign changes the kind of fault.
    EXPECT_THROW(divide(-1e-4000L, -0.0L), EZeroDivide);
    // A NaN operand passes through quietly, even over a zero divisor.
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

}  // namespace
}  // namespace junction
