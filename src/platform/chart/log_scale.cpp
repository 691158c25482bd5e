#include "platform/chart/log_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace junction {

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kSmallest = std::numeric_limits<double>::denorm_min();
// Decimal exponents of the powers of ten that are doubles (10^-323 is the smallest normal-ish
// one that rounds to a nonzero denormal).
constexpr int kLowestExponent = -323;
constexpr int kHighestExponent = 308;

// The double nearest to mantissa x 10^exponent, by the correctly rounded decimal conversion, so
// that 1e-3 is the double a user types. Infinite or zero beyond the double range.
double decimal(int mantissa, int exponent) {
    char text[32];
    char* const limit = text + sizeof text;
    char* end = std::to_chars(text, limit - 16, mantissa).ptr;
    *end++ = 'e';
    end = std::to_chars(end, limit, exponent).ptr;
    double value = 0;
    const auto result = std::from_chars(text, end, value);
    if (result.ec == std::errc::result_out_of_range)
        return exponent > 0 ? std::numeric_limits<double>::infinity() : 0;
    return value;
}

// The exponent of the power of ten at or below a positive value.
int decadeBelow(double value) {
    int exponent = static_cast<int>(std::floor(std::log10(value)));
    // log10 may land either side of a power of ten: settle on the exact comparison.
    while (exponent > kLowestExponent && decimal(1, exponent) > value)
        --exponent;
    while (exponent < kHighestExponent && decimal(1, exponent + 1) <= value)
        ++exponent;
    return std::clamp(exponent, kLowestExponent, kHighestExponent);
}

bool isPositiveRange(AxisRange range) {
    return range.min > 0 && range.max >= range.min && std::isfinite(range.max);
}

// Every mantissa x 10^k within the range, in ascending order, for mantissas from the list.
std::vector<double> multiplesWithin(AxisRange range, const std::vector<int>& mantissas,
                                    int decadeStep, std::size_t most) {
    std::vector<double> values;
    const int first = decadeBelow(range.min), last = decadeBelow(range.max);
    for (int k = first; k <= last && values.size() <= most; ++k) {
        if (decadeStep > 1 && k % decadeStep != 0)
            continue;
        for (const int m : mantissas) {
            const double v = decimal(m, k);
            if (v >= range.min && v <= range.max)
                values.push_back(v);
        }
    }
    return values;
}

// Whether neighbouring values lie at least `room` pixels apart on the map.
bool spacedApart(const std::vector<double>& values, const AxisMap& map, double room) {
    for (std::size_t i = 1; i < values.size(); ++i)
        if (std::fabs(map.position(values[i]) - map.position(values[i - 1])) < room)
            return false;
    return true;
}

}  // namespace

AxisRange logAutomaticRange(const ValueRange& positiveValues) {
    if (positiveValues.empty() || !(positiveValues.max > 0))
        return {1, 10};
    const double low = std::clamp(positiveValues.min, kSmallest, kLargest);
    const double high = std::clamp(positiveValues.max, kSmallest, kLargest);
    int from = decadeBelow(low), to = decadeBelow(high);
    if (decimal(1, to) < high)
        ++to;
    if (from == to) {
        --from;
        ++to;
    }
    from = std::max(from, kLowestExponent);
    const double max = to > kHighestExponent ? kLargest : decimal(1, to);
    return {std::max(decimal(1, from), kSmallest), max};
}

std::vector<double> logLabelValues(AxisRange range, double axisLength, double labelExtent) {
    const double room = labelRoom(labelExtent);
    if (!(axisLength >= room) || !isPositiveRange(range))
        return {};
    if (range.min == range.max)
        return {range.min};

    const AxisMap map(range, 0, axisLength, AxisScale::Logarithmic);
    const double decades = std::log10(range.max) - std::log10(range.min);
    const double pixelsPerDecade = axisLength / decades;
    // Never more labels than fit, which also bounds the loops on a range of 600 decades.
    const auto most = static_cast<std::size_t>(std::floor(axisLength / room)) + 2;

    int decadeStep = 1;
    for (const int step : {1, 2, 5, 10, 20, 50, 100, 200, 500}) {
        decadeStep = step;
        if (step * pixelsPerDecade >= room)
            break;
    }
    const std::vector<double> powers = multiplesWithin(range, {1}, decadeStep, most);
    if (powers.size() >= 2)
        return powers;
    for (const std::vector<int>& mantissas :
         {std::vector<int>{1, 2, 5}, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}}) {
        const std::vector<double> values = multiplesWithin(range, mantissas, 1, most);
        if (values.size() >= 2 && spacedApart(values, map, room))
            return values;
    }
    // A range narrower than a factor of two or so: nearly linear, labelled as a linear axis,
    // keeping only labels that stand clear of the one before.
    std::vector<double> values;
    for (const double v : labelValues(range, axisLength, labelExtent)) {
        if (v > 0 && (values.empty() || map.position(v) - map.position(values.back()) >= room))
            values.push_back(v);
    }
    return values.size() >= powers.size() ? values : powers;
}

std::vector<double> logMinorTickValues(AxisRange range, double axisLength) {
    if (!isPositiveRange(range) || range.min == range.max)
        return {};
    const double decades = std::log10(range.max) - std::log10(range.min);
    if (!(axisLength / decades >= kMinorTickDecadeLength))
        return {};
    return multiplesWithin(range, {2, 3, 4, 5, 6, 7, 8, 9}, 1,
                           std::numeric_limits<std::size_t>::max());
}

std::string formatLogLabel(double value, std::string_view decimalSeparator) {
    char buffer[40];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const auto e = text.find('e');
    if (e == std::string_view::npos)
        return std::string(text);  // inf, nan
    std::string label;
    for (const char c : text.substr(0, e)) {
        if (c == '.')
            label += decimalSeparator;
        else
            label += c;
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);
    label += 'E';
    label += std::to_string(exponent);
    return label;
}

}  // namespace junction
