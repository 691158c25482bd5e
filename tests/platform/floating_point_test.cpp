#include "platform/numbers/floating_point.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace junction {
namespace {

struct BoxRecorder final : MathErrorReport {
    std::vector<std::string> boxes;
    void reportMathError(const std::string& text) override { boxes.push_back(text); }
};

TEST(FloatingPoint, SquareRoot) {
    BoxRecorder report;
    const long double root = squareRoot(2.0, report);
    EXPECT_EQ(root, std::sqrt(2.0L));
    EXPECT_NE(root, static_cast<long double>(static_cast<double>(root)));  // not rounded to double
    EXPECT_TRUE(std::signbit(squareRoot(-0.0, report)));
    EXPECT_EQ(squareRoot(-0.0, report), 0.0L);
    EXPECT_TRUE(report.boxes.empty());

    const long double negative = squareRoot(-4.0, report);
    EXPECT_EQ(report.boxes, std::vector<std::string>{"sqrt: DOMAIN error"});
    EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(negative)), 0x7FF8002000000000u);
}

TEST(FloatingPoint, MathErrorTextNamesTheKind) {
    EXPECT_EQ(mathErrorText("sqrt", MathErrorKind::Domain), "sqrt: DOMAIN error");
    EXPECT_EQ(mathErrorText("log", MathErrorKind::Singularity), "log: SING error");
    EXPECT_EQ(mathErrorText("exp", MathErrorKind::PartialLoss), "exp: PLOSS error");
}

#if defined(__x86_64__)
// The thread's whole floating-point setting: x87 control and status words, MXCSR (SSE control
// and flags), and the rounding and trap settings as <cfenv> reports them.
struct FloatingPointState {
    std::uint16_t x87Control;
    std::uint16_t x87Flags;
    std::uint32_t mxcsr;
    int rounding;
    int traps;

    bool operator==(const FloatingPointState&) const = default;
};

FloatingPointState currentState() {
    FloatingPointState state{};
    std::uint16_t x87Status;
    asm volatile("fnstcw %0" : "=m"(state.x87Control));
    asm volatile("fnstsw %0" : "=m"(x87Status));
    asm volatile("stmxcsr %0" : "=m"(state.mxcsr));
    state.x87Flags = x87Status & 0x3F;
    state.rounding = std::fegetround();
    state.traps = fegetexcept();
    return state;
}

void PrintTo(const FloatingPointState& s, std::ostream* os) {
    *os << std::hex << "x87 control " << s.x87Control << ", x87 flags " << s.x87Flags << ", mxcsr "
        << s.mxcsr << ", rounding " << s.rounding << ", traps " << s.traps;
}

// A host that runs in double precision, rounds upward, traps overflow and has a pending inexact
// flag gets the model inside the scope and all of its own setting back after it.
TEST(FloatingPoint, ModelScopeRestoresTheHostsSetting) {
    std::fenv_t original;
    std::fegetenv(&original);
    const std::uint16_t doublePrecision = 0x027F;
    asm volatile("fldcw %0" : : "m"(doublePrecision));
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_INEXACT);
    feenableexcept(FE_OVERFLOW);
    const FloatingPointState host = currentState();

    FloatingPointState inside{};
    {
        FloatingPointModelScope scope;
        inside = currentState();
        volatile long double third = 1.0L;
        third = third / 3.0L;
        volatile double huge = 1e308;
        huge = huge * 10.0;  // masked inside: sets the overflow flag and gives infinity
        EXPECT_TRUE(std::isinf(huge));
        EXPECT_NE(third, static_cast<long double>(static_cast<double>(third)));
    }
    const FloatingPointState after = currentState();
    std::fesetenv(&original);

    EXPECT_EQ(inside.x87Control, 0x037F);
    EXPECT_EQ(inside.x87Flags, 0);
    EXPECT_EQ(inside.mxcsr & 0x3F, 0u);
    EXPECT_EQ(inside.rounding, FE_TONEAREST);
    EXPECT_EQ(inside.traps, 0);
    EXPECT_EQ(after, host);
    // The host's own setting did take, so the comparison above means something.
    EXPECT_EQ(host.x87Control & 0x0300, 0x0200);
    EXPECT_EQ(host.x87Flags, FE_INEXACT);
    EXPECT_EQ(host.rounding, FE_UPWARD);
    EXPECT_EQ(host.traps, FE_OVERFLOW);
}
#endif

}  // namespace
}  // namespace junction
