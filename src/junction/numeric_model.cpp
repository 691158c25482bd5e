#include "junction/numeric_model.h"

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>

#include "platform/exceptions.h"

namespace junction {

long double divide(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return a / b;
    }
    if (b == 0) {
        if (a == 0) throw EInvalidOp();
        if (std::isinf(a)) return a / b;
        throw EZeroDivide();
    }
    if (std::isinf(a) && std::isinf(b)) throw EInvalidOp();
    return a / b;
}

double narrow(long double x) {
    const double rounded = static_cast<double>(x);
    if (std::isinf(rounded) && std::isfinite(x)) throw EOverflow();
    return rounded;
}

bool lessOrEqual(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) throw EInvalidOp();
    return a <= b;
}

bool greaterThan(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) throw EInvalidOp();
    return a > b;
}

std::string mathErrorText(const char* function, MathErrorKind kind) {
    static const char* const kWords[] = {"DOMAIN",    "SING",  "OVERFLOW",
                                         "UNDERFLOW", "TLOSS", "PLOSS"};
    const int index = static_cast<int>(kind) - 1;
    std::string text = function;
    text += ": ";
    text += (index >= 0 && index < 6) ? kWords[index] : "unknown";
    text += " error";
    return text;
}

double domainErrorResult() { return std::bit_cast<double>(std::uint64_t{0x7FF8002000000000}); }

long double squareRoot(double w, MathErrorReport& report) {
    if (std::signbit(w) && w != 0 && !std::isnan(w)) {
        report.reportMathError(mathErrorText("sqrt", MathErrorKind::Domain));
        return domainErrorResult();
    }
    return std::sqrt(static_cast<long double>(w));
}

void ensureFloatingPointModel() {
#if defined(__x86_64__) || defined(__i386__)
    // x87 control word: every fault masked, 64-bit significand, round to nearest.
    const std::uint16_t controlWord = 0x037F;
    asm volatile("fldcw %0" : : "m"(controlWord));
#endif
    fedisableexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace junction
