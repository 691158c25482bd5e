#include "platform/chart/value_format.h"

#include <charconv>
#include <cmath>

#include "platform/numbers/number_text.h"

namespace junction {

namespace {

constexpr double kNumberTextFrom = 1e18;

// The fixed text of a magnitude below 1e18 with exactly `decimals` fraction digits, exact value
// correctly rounded (the C library's ties-to-even for exact ties).
std::string fixedText(double magnitude, int decimals) {
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// A double lies exactly halfway between two multiples of 0.001 only when it is an odd multiple
// of 1/16 (then its exact decimal form has four decimals ending in 5).
bool isExactThousandthTie(double magnitude) {
    const double sixteenths = magnitude * 16;  // exact: a power of two
    return sixteenths == std::floor(sixteenths) && std::fmod(sixteenths, 2.0) == 1.0;
}

// Adds one unit in the last digit of a digit string with one '.' in it.
void incrementLastDigit(std::string& text) {
    for (auto i = text.size(); i-- > 0;) {
        if (text[i] == '.')
            continue;
        if (text[i] != '9') {
            ++text[i];
            return;
        }
        text[i] = '0';
    }
    text.insert(text.begin(), '1');
}

// |value| rounded half away from zero to three decimals, as "I.FFF".
std::string roundedToThousandths(double magnitude) {
    if (!isExactThousandthTie(magnitude))
        return fixedText(magnitude, 3);
    std::string exact = fixedText(magnitude, 4);  // "I.FFF5", exact
    exact.pop_back();
    incrementLastDigit(exact);
    return exact;
}

}  // namespace

std::string formatValueLabel(double value, std::string_view decimalSeparator,
                             std::string_view thousandsSeparator) {
    if (std::isnan(value) || std::fabs(value) >= kNumberTextFrom)
        return numberText(value, decimalSeparator);

    const std::string rounded = roundedToThousandths(std::fabs(value));
    const auto point = rounded.find('.');
    const std::string_view integerDigits(rounded.data(), point);
    std::string_view fraction(rounded.data() + point + 1, rounded.size() - point - 1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);

    if (integerDigits == "0" && fraction.empty())
        return "0";

    std::string text;
    if (value < 0)
        text += '-';
    for (std::size_t i = 0; i < integerDigits.size(); ++i) {
        if (i > 0 && (integerDigits.size() - i) % 3 == 0)
            text += thousandsSeparator;
        text += integerDigits[i];
    }
    if (!fraction.empty()) {
        text += decimalSeparator;
        text += fraction;
    }
    return text;
}

}  // namespace junction
