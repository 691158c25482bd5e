#pragma once

#include <cfenv>
#include <cstdint>

// The floating-point environment as the targets check it: the control settings of both units
// and their six status flags (invalid, denormal, zero divide, overflow, underflow, inexact).
struct FloatState {
    std::uint16_t x87Control;
    std::uint16_t x87Status;
    std::uint32_t mxcsr;
};

inline FloatState readFloatState() {
    FloatState state{};
    asm volatile("fnstcw %0" : "=m"(state.x87Control));
    asm volatile("fnstsw %0" : "=m"(state.x87Status));
    asm volatile("stmxcsr %0" : "=m"(state.mxcsr));
    return state;
}

constexpr std::uint32_t kStatusFlags = 0x3F;

inline bool statusFlagsClear(const FloatState& state) {
    return (state.x87Status & kStatusFlags) == 0 && (state.mxcsr & kStatusFlags) == 0;
}

inline bool sameControlSettings(const FloatState& a, const FloatState& b) {
    return a.x87Control == b.x87Control && (a.mxcsr & ~kStatusFlags) == (b.mxcsr & ~kStatusFlags);
}

// Leaves every status flag set in both units, as a caller's earlier arithmetic might.
inline void raiseAllStatusFlags() {
    std::feraiseexcept(FE_ALL_EXCEPT);
    std::uint32_t mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    mxcsr |= kStatusFlags;
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}
