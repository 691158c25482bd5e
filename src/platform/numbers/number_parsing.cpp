#include "platform/numbers/number_parsing.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/exceptions.h"
#include "platform/numbers/floating_point.h"

namespace junction {

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must carry the 64-bit significand of the extended format");

namespace {

// The extended values nearest to the powers of ten that scaling multiplies or divides by. The
// compiler rounds each L literal correctly.
constexpr long double kPowersOfTenByOne[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr long double kPowersOfTenBy32[16] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L,
                                              1e192L, 1e224L, 1e256L, 1e288L, 1e320L, 1e352L,
                                              1e384L, 1e416L, 1e448L, 1e480L};
constexpr long double kPowersOfTenBy512[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                               1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

long double scale(long double value, std::int64_t k) {
    if (k == 0)
        return value;
    const std::uint64_t m =
        k < 0 ? static_cast<std::uint64_t>(-(k + 1)) + 1u : static_cast<std::uint64_t>(k);
    const auto apply = [&](long double factor) {
        if (factor != 1.0L)
            value = k > 0 ? value * factor : value / factor;
    };
    apply(kPowersOfTenByOne[m % 32]);
    apply(kPowersOfTenBy32[(m / 32) % 16]);
    // From 10^5120 on the third factor lies beyond the extended range; dividing by infinity would
    // give 0 for values well inside the range, so such a factor is applied as 10^4608 steps.
    // (Only a division can get here: the exponent stops below 5000.)
    std::uint64_t big = m / 512;
    while (big >= std::size(kPowersOfTenBy512) && value != 0) {
        apply(kPowersOfTenBy512[std::size(kPowersOfTenBy512) - 1]);
        big -= std::size(kPowersOfTenBy512) - 1;
    }
    if (big < std::size(kPowersOfTenBy512))
        apply(kPowersOfTenBy512[big]);
    return value;
}

std::optional<long double> parse(std::string_view text, std::string_view separator) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    long double accumulator = 0.0L;
    bool tookMantissa = false;
    while (i < n && isDigit(text[i])) {
        accumulator = accumulator * 10 + (text[i] - '0');
        tookMantissa = true;
        ++i;
    }
    std::int64_t fractionDigits = 0;
    if (!separator.empty() && text.substr(i).starts_with(separator)) {
        i += separator.size();
        tookMantissa = true;
        while (i < n && isDigit(text[i])) {
            accumulator = accumulator * 10 + (text[i] - '0');
            ++fractionDigits;
            ++i;
        }
    }
    if (!tookMantissa)
        return std::nullopt;

    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        // The digit that brings the exponent to 500 or more is the last one read; a digit after
        // it is left over and fails the text below.
        while (i < n && isDigit(text[i]) && exponent < 500) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return std::nullopt;
    if (!std::isfinite(accumulator))
        return std::nullopt;

    long double value = scale(accumulator, exponent - fractionDigits);
    if (!std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

std::string notANumberMessage(std::string_view text) {
    std::string message = "'";
    message += text;
    message += "' は浮動小数点数ではありません";
    return message;
}

std::optional<long double> tryParseNumber(std::string_view text, std::string_view separator) {
    const std::optional<long double> value = parse(text, separator);
    // Overflow, underflow and inexact results are answered above; the caller's flags stay clear.
    clearFloatingPointStatus();
    return value;
}

long double parseNumber(std::string_view text, std::string_view separator) {
    const std::optional<long double> value = tryParseNumber(text, separator);
    if (!value)
        throw EConvertError(notANumberMessage(text));
    return *value;
}

}  // namespace junction
