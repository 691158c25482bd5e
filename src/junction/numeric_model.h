#pragma once

#include <cmath>
#include <limits>

namespace junction {

// long double is the extended format: a 64-bit significand with the 15-bit exponent, so no
// intermediate of the sweeps overflows or underflows before it is rounded to double.
static_assert(std::numeric_limits<long double>::digits == 64);
static_assert(std::numeric_limits<long double>::max_exponent == 16384);

// The three arithmetic faults are explicit checks here rather than hardware traps. The checks
// are inline: they sit in the sweeps' inner loop.

[[noreturn]] void throwInvalidOp();
[[noreturn]] void throwZeroDivide();
[[noreturn]] void throwOverflow();

// a / b in extended precision; EInvalidOp for 0/0 and inf/inf, EZeroDivide for x/0 with x
// non-zero and finite. A quiet NaN operand yields a NaN.
inline long double divide(long double a, long double b) {
    if (b == 0 && !std::isnan(a)) {
        if (a == 0)
            throwInvalidOp();
        if (!std::isinf(a))
            throwZeroDivide();
    } else if (std::isinf(a) && std::isinf(b)) {
        throwInvalidOp();
    }
    return a / b;
}

// Rounds to double (to nearest, ties to even); EOverflow when a finite value goes beyond the
// double range. Underflow gives a denormal or zero without error.
inline double narrow(long double x) {
    const double rounded = static_cast<double>(x);
    if (std::isinf(rounded) && std::isfinite(x))
        throwOverflow();
    return rounded;
}

// Ordered comparisons; EInvalidOp when either side is a NaN.
inline bool lessOrEqual(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b))
        throwInvalidOp();
    return a <= b;
}
inline bool greaterThan(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b))
        throwInvalidOp();
    return a > b;
}

}  // namespace junction
