// Number text of arbitrary 64-bit patterns. The first eight bytes are the double's bits (missing
// bytes count as zero); bit 0 of the ninth chooses "," instead of "." and bit 1 leaves the
// caller's status flags set before the call.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "float_state.h"
#include "fuzz_check.h"
#include "platform/exceptions.h"
#include "platform/numbers/floating_point.h"
#include "platform/numbers/number_parsing.h"
#include "platform/numbers/number_text.h"

namespace {

bool allDigits(std::string_view s) {
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The layout of a finite non-zero number's text, read back on its own: a sign only for a negative
// value; "d[<sep>ddd]E[-]n" with n of 15 or more or -5 or less; "ddd[<sep>ddd]" with at most 15
// digits before the separator and none leading zero; or "0<sep>" with up to three zeros before
// the first significant digit. Never a trailing zero after the separator, never more than 15
// significant digits.
bool layoutIsRight(std::string_view text, char separator, bool negative) {
    if (negative != (!text.empty() && text[0] == '-'))
        return false;
    if (negative)
        text.remove_prefix(1);

    const std::size_t e = text.find('E');
    std::string_view mantissa = text.substr(0, e);
    const std::string_view exponent = e == std::string_view::npos ? "" : text.substr(e + 1);

    const std::size_t s = mantissa.find(separator);
    const std::string_view whole = mantissa.substr(0, s);
    const std::string_view fraction =
        s == std::string_view::npos ? std::string_view() : mantissa.substr(s + 1);
    if (whole.empty() || !allDigits(whole) || !allDigits(fraction))
        return false;
    if (s != std::string_view::npos && (fraction.empty() || fraction.back() == '0'))
        return false;

    if (e != std::string_view::npos) {
        if (whole.size() != 1 || whole[0] == '0')
            return false;
        if (1 + fraction.size() > 15)
            return false;
        std::string_view digits = exponent;
        const bool negativeExponent = !digits.empty() && digits[0] == '-';
        if (negativeExponent)
            digits.remove_prefix(1);
        if (digits.empty() || digits.size() > 3 || !allDigits(digits) || digits[0] == '0') {
            return false;
        }
        const int n = std::stoi(std::string(digits));
        return negativeExponent ? n >= 5 : n >= 15;
    }
    if (whole == "0") {
        const std::size_t firstSignificant = fraction.find_first_not_of('0');
        return firstSignificant != std::string_view::npos && firstSignificant <= 3 &&
               fraction.size() - firstSignificant <= 15;
    }
    return whole[0] != '0' && whole.size() + fraction.size() <= 15;
}

// A positive decimal as its significant digits without trailing zeros and the exponent of the
// first one: 0.00012345 is {"12345", -4}.
struct Digits {
    std::string significant;
    int exponent;
    bool operator==(const Digits&) const = default;
};

Digits trimmed(std::string digits, int exponent) {
    const std::size_t first = digits.find_first_not_of('0');
    digits.erase(0, first);
    exponent -= static_cast<int>(first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, exponent};
}

// The value rounded to 15 significant digits by the C library.
Digits fifteenDigits(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", std::fabs(value));
    const std::string text = buffer;  // d.ddddddddddddddde[+-]n
    return trimmed(text.substr(0, 1) + text.substr(2, 14), std::stoi(text.substr(17)));
}

// The digits a number text shows, read from its layout.
Digits writtenDigits(std::string_view text, char separator) {
    if (!text.empty() && text[0] == '-')
        text.remove_prefix(1);
    const std::size_t e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    const int shift = e == std::string_view::npos ? 0 : std::stoi(std::string(text.substr(e + 1)));
    const std::size_t s = mantissa.find(separator);
    const std::string_view whole = mantissa.substr(0, s);
    std::string digits(whole);
    if (s != std::string_view::npos)
        digits += mantissa.substr(s + 1);
    return trimmed(digits, static_cast<int>(whole.size()) - 1 + shift);
}

std::string numberTextChecked(double x, std::string_view separator, bool dirtyFlags) {
    if (dirtyFlags) {
        raiseAllStatusFlags();
    } else {
        junction::clearFloatingPointStatus();
    }
    const FloatState before = readFloatState();
    std::string text = junction::numberText(x, separator);
    const FloatState after = readFloatState();
    FUZZ_CHECK(statusFlagsClear(after), "the status flags are clear after number text");
    FUZZ_CHECK(sameControlSettings(before, after), "number text keeps the control settings");
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    junction::ensureFloatingPointModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 9)
        return -1;
    std::uint8_t bytes[9] = {};
    std::memcpy(bytes, data, size);
    std::uint64_t bits = 0;
    std::memcpy(&bits, bytes, sizeof bits);
    const double x = std::bit_cast<double>(bits);
    const char separatorChar = (bytes[8] & 1) ? ',' : '.';
    const std::string_view separator(&separatorChar, 1);
    const bool dirtyFlags = (bytes[8] & 2) != 0;

    const std::string text = numberTextChecked(x, separator, dirtyFlags);
    FUZZ_CHECK(text.size() <= 22, "a number text has at most 22 characters");

    if (std::isnan(x)) {
        FUZZ_CHECK(text == "NAN", "every NaN is NAN");
        return 0;
    }
    if (std::isinf(x)) {
        FUZZ_CHECK(text == (x > 0 ? "INF" : "-INF"), "the infinities are INF and -INF");
        return 0;
    }
    if (x == 0) {
        FUZZ_CHECK(text == "0", "both zeros are 0");
        return 0;
    }
    FUZZ_CHECK(layoutIsRight(text, separatorChar, x < 0), "the text has one of the three layouts");

    std::optional<long double> back;
    try {
        back = junction::parseNumber(text, separator);
    } catch (const junction::Exception&) {
        FUZZ_CHECK(false, "the text of a finite double parses back");
    }
    // Rounded once to 18 digits and then at the sixteenth: within half a unit of the fifteenth
    // digit plus half a unit of the eighteenth, relative to a leading digit of at least 1.
    const long double error = std::fabs(*back - static_cast<long double>(x));
    FUZZ_CHECK(error <= 5.01e-15L * std::fabs(static_cast<long double>(x)),
               "the text is the value to 15 significant digits");
    FUZZ_CHECK(fifteenDigits(*back) == writtenDigits(text, separatorChar),
               "the value read back rounds to the same 15 significant digits");
    // Near the largest double the text may lie beyond the double range.
    const double narrowed = static_cast<double>(*back);
    if (std::isfinite(narrowed)) {
        FUZZ_CHECK(numberTextChecked(narrowed, separator, false) == text,
                   "the double read back has the same text");
    }
    junction::clearFloatingPointStatus();
    return 0;
}
