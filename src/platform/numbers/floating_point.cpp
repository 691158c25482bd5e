/*
 * Builds math-error texts and manages the calling thread's floating-point environment. A domain
 * error is reported before its NaN is returned. The scope saves the environment before loading the
 * model's settings, so its destructor can bring back control settings and flags together.
 */
#include "platform/numbers/floating_point.h"

#include <bit>
#include <cfenv>
#include <cstdint>

namespace junction {

std::string mathErrorText(const char* function, MathErrorKind kind) {
    static const char* const kWords[] = {"DOMAIN",    "SING",  "OVERFLOW",
                                         "UNDERFLOW", "TLOSS", "PLOSS"};
    // Kinds count from 1: Domain (1) picks word 0, and a value outside 1 to 6 reads "unknown".
    const int index = static_cast<int>(kind) - 1;
    std::string text = function;
    text += ": ";
    text += (index >= 0 && index < 6) ? kWords[index] : "unknown";
    text += " error";
    return text;
}

double domainErrorResult() {
    return std::bit_cast<double>(std::uint64_t{0x7FF8002000000000});
}

long double reportDomainError(MathErrorReport& report) {
    report.reportMathError(mathErrorText("sqrt", MathErrorKind::Domain));
    return domainErrorResult();
}

void clearFloatingPointStatus() {
#if defined(__x86_64__)
    std::uint16_t x87Status;
    asm volatile("fnstsw %0" : "=m"(x87Status));
    if (x87Status & 0x3F)
        asm volatile("fnclex");
    std::uint32_t mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    if (mxcsr & 0x3F) {
        // Drops only the six sticky exception flags; the mask and rounding bits go back as they
        // were read.
        mxcsr &= ~std::uint32_t{0x3F};
        asm volatile("ldmxcsr %0" : : "m"(mxcsr));
    }
#else
    std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

void ensureFloatingPointModel() {
#if defined(__x86_64__) || defined(__i386__)
    // x87 control word: every fault masked, 64-bit significand, round to nearest.
    const std::uint16_t controlWord = 0x037F;
    asm volatile("fldcw %0" : : "m"(controlWord));
#endif
    // The control word above governs x87 only; on x86-64 these calls set the SSE masks and
    // rounding too.
    fedisableexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
}

FloatingPointModelScope::FloatingPointModelScope() {
    std::fegetenv(&saved_);
    ensureFloatingPointModel();
}

FloatingPointModelScope::~FloatingPointModelScope() {
    std::fesetenv(&saved_);
}

}  // namespace junction
