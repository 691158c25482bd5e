#include "analysis/reading/number_field.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace junction::analysis {

namespace {

// A number beyond the double range reads as what the arithmetic would make of it (an infinity,
// or zero below the smallest denormal), so that the caller names the real fault: "capacitance
// is infinite" rather than "not a number". A negative exponent, or a fraction with no integer
// digits, is an underflow.
double outOfRangeValue(std::string_view text) {
    const bool negative = text.front() == '-';
    const std::size_t exponent = text.find_first_of("eE");
    const bool tiny = exponent != std::string_view::npos
                          ? text.substr(exponent + 1).starts_with('-')
                          : text.substr(negative ? 1 : 0).starts_with("0") ||
                                text.substr(negative ? 1 : 0).starts_with(".");
    const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
}

std::optional<double> parsePlain(const char* first, const char* last) {
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (end != last || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        return outOfRangeValue(std::string_view(first, static_cast<std::size_t>(last - first)));
    return value;
}

}  // namespace

std::optional<double> parseNumberField(std::string_view field, bool decimalComma) {
    // from_chars takes no leading "+", which instruments write ("+1.000E-12").
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
        if (field.empty() || field.front() == '-' || field.front() == '+')
            return std::nullopt;
    }
    if (field.empty())
        return std::nullopt;
    const std::size_t comma = decimalComma ? field.find(',') : std::string_view::npos;
    if (comma == std::string_view::npos)
        return parsePlain(field.data(), field.data() + field.size());
    if (field.find_first_of(",.", comma + 1) != std::string_view::npos ||
        field.find('.') != std::string_view::npos)
        return std::nullopt;
    // Numbers are short; a longer field is not one of ours.
    char buffer[128];
    if (field.size() > sizeof buffer)
        return std::nullopt;
    std::copy(field.begin(), field.end(), buffer);
    buffer[comma] = '.';
    return parsePlain(buffer, buffer + field.size());
}

}  // namespace junction::analysis
