/*
 * Turns a double into display text in two roundings: first to 18 decimal digits, then to 15 by
 * looking at one digit. NaN, infinities and zeros return early, so the digit code sees only finite
 * nonzero magnitudes and the sign is added separately. The trimmed digits and their decimal
 * exponent then choose the layout.
 */
#include "platform/numbers/number_text.h"

#include "platform/numbers/floating_point.h"

#include <charconv>
#include <cmath>

namespace junction {

namespace {

constexpr int kRoundedDigits = 18;
constexpr int kShownDigits = 15;

// |x| as 0.D1...D18 x 10^exponent, rounded to 18 significant digits (ties to even); exact.
struct EighteenDigits {
    char digits[kRoundedDigits];
    int exponent;
};

EighteenDigits eighteenDigits(double magnitude) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, kRoundedDigits - 1);
    // buffer holds "D.DDDDDDDDDDDDDDDDDe+XX"
    EighteenDigits out{};
    out.digits[0] = buffer[0];
    for (int i = 1; i < kRoundedDigits; ++i)
        out.digits[i] = buffer[i + 1];
    // Index 19: one digit, the point and 17 decimals come before it.
    const char* e = buffer + kRoundedDigits + 1;  // the 'e'
    int scientificExponent = 0;
    // Starts after the exponent's sign, because from_chars rejects a leading '+'.
    std::from_chars(e + 2, result.ptr, scientificExponent);
    if (e[1] == '-')
        scientificExponent = -scientificExponent;
    // The point moves in front of the first digit: 5.0e+00 becomes 0.5 x 10^1, so exponent is 1.
    out.exponent = scientificExponent + 1;
    return out;
}

}  // namespace

void appendNumberTextKeepingFlags(std::string& out, double x, std::string_view separator) {
    if (std::isnan(x)) {
        out += "NAN";
        return;
    }
    if (std::isinf(x)) {
        out += x > 0 ? "INF" : "-INF";
        return;
    }
    if (x == 0) {
        out += '0';
        return;
    }

    EighteenDigits form = eighteenDigits(std::fabs(x));
    char* d = form.digits;
    int exponent = form.exponent;

    // Cut to 15 digits by the sixteenth alone; the seventeenth and eighteenth play no part.
    if (d[kShownDigits] >= '5') {
        int i = kShownDigits - 1;
        while (i >= 0 && d[i] == '9') {
            d[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d[i];
        } else {
            // Fifteen nines carried over leave all zeros; the value is now 0.1 x 10^(exponent +
            // 1).
            d[0] = '1';
            ++exponent;
        }
    }
    int count = kShownDigits;
    while (count > 1 && d[count - 1] == '0')
        --count;

    if (x < 0)
        out += '-';
    // 1e14 has exponent 15 and stays fixed; 1e15 has 16 and becomes "1E15".
    if (exponent > 15 || exponent < -3) {
        out += d[0];
        if (count > 1) {
            out += separator;
            out.append(d + 1, count - 1);
        }
        out += 'E';
        char buffer[8];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, exponent - 1);
        out.append(buffer, result.ptr);
    } else if (exponent >= 1) {
        // 1200 has digits "12" and exponent 4, so two zeros follow; 1234.5 splits after four
        // digits.
        if (count <= exponent) {
            out.append(d, count);
            out.append(exponent - count, '0');
        } else {
            out.append(d, exponent);
            out += separator;
            out.append(d + exponent, count - exponent);
        }
    } else {
        out += '0';
        out += separator;
        // 0.00012 is 0.12 x 10^-3, giving three zeros before "12".
        out.append(-exponent, '0');
        out.append(d, count);
    }
}

void appendNumberText(std::string& out, double x, std::string_view separator) {
    appendNumberTextKeepingFlags(out, x, separator);
    clearFloatingPointStatus();
}

std::string numberText(double x, std::string_view separator) {
    std::string text;
    appendNumberText(text, x, separator);
    return text;
}

}  // namespace junction
