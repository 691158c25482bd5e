// Number parsing on arbitrary texts with either separator. The first byte chooses the separator
// (bit 0: "," instead of ".") and whether the caller's status flags are left set (bit 1), so the
// seeds start with "0" to "3"; the rest is the field's text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "float_state.h"
#include "fuzz_check.h"
#include "number_grammar.h"
#include "platform/exceptions.h"
#include "platform/numbers/floating_point.h"
#include "platform/numbers/number_parsing.h"

namespace {

struct Outcome {
    std::optional<long double> value;
    std::string message;  // of the EConvertError, when the text was rejected
};

// Runs one conversion and checks what it leaves in the floating-point environment.
template <typename Conversion>
Outcome convertChecked(bool dirtyFlags, Conversion conversion) {
    if (dirtyFlags) {
        raiseAllStatusFlags();
    } else {
        junction::clearFloatingPointStatus();
    }
    const FloatState before = readFloatState();
    Outcome outcome;
    try {
        outcome.value = conversion();
    } catch (const junction::EConvertError& e) {
        outcome.message = e.message();
    }
    const FloatState after = readFloatState();
    FUZZ_CHECK(statusFlagsClear(after), "the status flags are clear after the parse");
    FUZZ_CHECK(sameControlSettings(before, after), "the parse keeps the caller's control settings");
    return outcome;
}

bool sameValue(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    junction::ensureFloatingPointModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return -1;
    const char separatorChar = (data[0] & 1) ? ',' : '.';
    const std::string_view separator(&separatorChar, 1);
    const bool dirtyFlags = (data[0] & 2) != 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const GrammarMatch grammar = matchNumberGrammar(text, separatorChar);
    const RangeVerdict range = grammar.matches ? rangeVerdict(grammar) : RangeVerdict::Exceeds;
    const long double reference = grammar.matches ? libraryValue(grammar) : 0.0L;

    const Outcome parsed = convertChecked(dirtyFlags, [&] {
        return std::optional<long double>(junction::parseNumber(text, separator));
    });
    const Outcome tried =
        convertChecked(dirtyFlags, [&] { return junction::tryParseNumber(text, separator); });

    if (!parsed.value) {
        FUZZ_CHECK(!grammar.matches || range != RangeVerdict::Fits,
                   "a text of the grammar within the extended range is accepted");
        FUZZ_CHECK(parsed.message == "'" + text + "' は浮動小数点数ではありません",
                   "a rejected text is quoted whole in the message");
        FUZZ_CHECK(!tried.value, "both entries reject alike");
        return 0;
    }

    const long double value = *parsed.value;
    FUZZ_CHECK(grammar.matches, "an accepted text follows the grammar");
    FUZZ_CHECK(range != RangeVerdict::Exceeds, "a value beyond the extended range is rejected");
    FUZZ_CHECK(std::isfinite(value), "an accepted value is finite");
    FUZZ_CHECK(std::signbit(value) == grammar.negative, "the value carries the text's sign");
    FUZZ_CHECK(tried.value && sameValue(*tried.value, value), "both entries give the same value");

    const DecimalMagnitude dm = decimalMagnitude(grammar);
    if (dm.significantDigits == 0) {
        FUZZ_CHECK(value == 0, "a text of zeros is zero");
    } else if (dm.magnitude - 1 >= -4900) {
        // Each digit costs at most two roundings of the accumulator and the scaling six more,
        // 2^-64 each, and a division by 10^5120 or more one more per 10^4608 step; the library's
        // value is correctly rounded.
        const long double steps =
            static_cast<long double>((grammar.fractionDigits - grammar.exponent) / 4608 + 1);
        const long double tolerance = static_cast<long double>(dm.significantDigits + 8 + steps) *
                                      0x1p-63L * std::fabs(reference);
        FUZZ_CHECK(std::fabs(value - reference) <= tolerance,
                   "the value agrees with the C library's within the rounding of the steps");
    }
    junction::clearFloatingPointStatus();
    return 0;
}
