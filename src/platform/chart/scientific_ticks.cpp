#include "platform/chart/scientific_ticks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace junction {

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
// Multiples are counted with this slack (in steps), so that a tick on an end survives rounding.
constexpr double kSlack = 1e-9;
// Shown numbers from this magnitude up, or below the other, take a common factor.
constexpr double kLargeNumber = 1e4;
constexpr double kSmallNumber = 1e-2;
// Pixels between labels when an axis is too short for the wished gap.
constexpr double kSqueezedGap = 3;

// The double nearest to mantissa x 10^exponent, correctly rounded (so 2.5e-3 is the double a
// user types); infinite or zero beyond the double range.
double decimal(double mantissa, int exponent) {
    char text[48];
    const int length = std::snprintf(text, sizeof text, "%ge%d", mantissa, exponent);
    double value = 0;
    const auto result = std::from_chars(text, text + length, value);
    if (result.ec == std::errc::result_out_of_range)
        return exponent > 0 ? std::numeric_limits<double>::infinity() : 0;
    return value;
}

// The exponent of the power of ten at or below a positive finite value, settled by exact
// comparison where log10 lands either side of a power.
int decadeBelow(double value) {
    int exponent = static_cast<int>(std::floor(std::log10(value)));
    while (exponent > -330 && decimal(1, exponent) > value)
        --exponent;
    while (exponent < 310 && decimal(1, exponent + 1) <= value)
        ++exponent;
    return exponent;
}

// Fraction digits that show `step` exactly (up to 12).
int decimalsFor(double step) {
    for (int digits = 0; digits < 12; ++digits) {
        const double scaled = step * std::pow(10.0, digits);
        if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * scaled)
            return digits;
    }
    return 12;
}

std::string fixedText(double number, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, number);
    std::string out(text);
    // A tick on zero reads "0", never "-0".
    if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos)
        out.erase(0, 1);
    return out;
}

struct Candidate {
    double step = 0;
    double first = 0;  // in steps
    double last = 0;
    long count() const { return static_cast<long>(last - first) + 1; }
};

std::optional<Candidate> candidate(AxisRange range, double step) {
    const double first = std::ceil(range.min / step - kSlack);
    const double last = std::floor(range.max / step + kSlack);
    if (!std::isfinite(first) || !std::isfinite(last) || last < first || last - first > 1000)
        return std::nullopt;
    return Candidate{step, first, last};
}

AxisTicks labelled(const Candidate& c, AxisRange range, double scale) {
    AxisTicks ticks;
    // A tick within the slack of an end lies on it: 3 x 1e-15 is a little above 3e-15.
    for (double k = c.first; k <= c.last; ++k)
        ticks.values.push_back(std::clamp(k * c.step, range.min, range.max));
    const double largest =
        std::max(std::fabs(ticks.values.front()), std::fabs(ticks.values.back())) * scale;
    if (largest >= kLargeNumber || (largest > 0 && largest < kSmallNumber))
        ticks.exponent = decadeBelow(largest);
    const double divisor = decimal(1, ticks.exponent);
    const int decimals = decimalsFor(c.step * scale / divisor);
    for (const double value : ticks.values)
        ticks.labels.push_back(fixedText(value * scale / divisor, decimals));
    return ticks;
}

double widest(const AxisTicks& ticks, const LabelExtent& extent) {
    double most = 0;
    for (const std::string& label : ticks.labels)
        most = std::max(most, extent(label));
    return most;
}

// The smallest distance in pixels between neighbouring values along a map.
double smallestPitch(const std::vector<double>& values, const AxisMap& map) {
    double pitch = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < values.size(); ++i)
        pitch = std::min(pitch, std::fabs(map.position(values[i]) - map.position(values[i - 1])));
    return pitch;
}

bool isUsable(AxisRange range, double axisLength) {
    return std::isfinite(range.min) && std::isfinite(range.max) && range.min <= range.max &&
           axisLength > 0;
}

}  // namespace

AxisTicks linearTicks(AxisRange range, double axisLength, double scale, const LabelExtent& extent,
                      TickSpacing spacing) {
    if (!isUsable(range, axisLength))
        return {};
    const double span = range.max * 0.5 - range.min * 0.5;  // half, so that it cannot overflow
    if (!(span > 0)) {
        // One value: as it reads, to six digits.
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", range.min * scale);
        return {{range.min}, {text}, 0};
    }
    // From a step that gives more ticks than any axis takes, up through coarser ones.
    const int start = decadeBelow(span * 2 / (4 * kMostTicks));
    std::optional<AxisTicks> chosen, squeezed, coarsest;
    for (int exponent = start; exponent <= start + 3 && !chosen; ++exponent) {
        for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
            const double step = decimal(mantissa, exponent);
            const auto c = step > 0 && std::isfinite(step) ? candidate(range, step) : std::nullopt;
            if (!c || c->count() > kMostTicks)
                continue;
            AxisTicks ticks = labelled(*c, range, scale);
            const double pitch = (step * 0.5) / span * axisLength;
            const double room = widest(ticks, extent);
            if (c->count() >= 2)
                coarsest = ticks;
            if (pitch >= std::max(spacing.minimumPitch, room + spacing.labelGap)) {
                chosen = std::move(ticks);
                break;
            }
            // Squeezed: closer than wished, but the labels still stand a few pixels apart.
            if (c->count() >= kFewestTicks && pitch >= room + kSqueezedGap)
                squeezed = std::move(ticks);
        }
    }
    if (chosen && static_cast<int>(chosen->values.size()) < kFewestTicks && squeezed)
        return *squeezed;
    if (chosen)
        return *chosen;
    if (squeezed)
        return *squeezed;
    return coarsest.value_or(AxisTicks{});
}

AxisTicks logarithmicTicks(AxisRange range, double axisLength, const LabelExtent& extent,
                           TickSpacing spacing) {
    if (!isUsable(range, axisLength) || !(range.min > 0))
        return {};
    if (range.min == range.max)
        return linearTicks(range, axisLength, 1, extent, spacing);
    const AxisMap map(range, 0, axisLength, AxisScale::Logarithmic);
    int low = decadeBelow(range.min);
    if (decimal(1, low) < range.min)
        ++low;
    const int high = decadeBelow(range.max);
    const double pixelsPerDecade = axisLength / (std::log10(range.max) - std::log10(range.min));

    AxisTicks powers;
    for (const int every : {1, 2, 3, 4, 5, 10, 20, 50, 100}) {
        powers = {};
        for (int k = low; k <= high; ++k) {
            if (k % every != 0)
                continue;
            powers.values.push_back(decimal(1, k));
            powers.labels.push_back(powerOfTenText(k));
        }
        const double pitch = every * pixelsPerDecade;
        if (static_cast<int>(powers.values.size()) <= kMostTicks &&
            pitch >= std::max(spacing.minimumPitch, widest(powers, extent) + spacing.labelGap))
            break;
    }
    if (static_cast<int>(powers.values.size()) >= kFewestTicks)
        return powers;

    AxisTicks multiples;
    for (int k = decadeBelow(range.min); k <= high; ++k) {
        for (const int mantissa : {1, 2, 5}) {
            const double value = decimal(mantissa, k);
            if (value < range.min || value > range.max)
                continue;
            multiples.values.push_back(value);
            multiples.labels.push_back(mantissa == 1
                                           ? powerOfTenText(k)
                                           : std::to_string(mantissa) + "×" + powerOfTenText(k));
        }
    }
    const int count = static_cast<int>(multiples.values.size());
    if (count >= kFewestTicks && count <= kMostTicks &&
        smallestPitch(multiples.values, map) >= widest(multiples, extent) + spacing.labelGap / 2)
        return multiples;

    // Less than a decade or so: nearly linear, labelled so, on the positive values.
    AxisTicks linear = linearTicks(range, axisLength, 1, extent, spacing);
    AxisTicks positive;
    positive.exponent = linear.exponent;
    for (std::size_t i = 0; i < linear.values.size(); ++i) {
        if (linear.values[i] > 0) {
            positive.values.push_back(linear.values[i]);
            positive.labels.push_back(linear.labels[i]);
        }
    }
    return positive.values.size() >= powers.values.size() ? positive : powers;
}

std::string superscriptText(int exponent) {
    static constexpr const char* kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string text = exponent < 0 ? "⁻" : "";
    for (const char digit : std::to_string(exponent < 0 ? -static_cast<long>(exponent) : exponent))
        text += kDigits[digit - '0'];
    return text;
}

std::string powerOfTenText(int exponent) {
    return "10" + superscriptText(exponent);
}

SiPrefix siPrefixFor(double largestMagnitude) {
    static constexpr SiPrefix kPrefixes[] = {{-15, "f"}, {-12, "p"}, {-9, "n"}, {-6, "µ"},
                                             {-3, "m"},  {0, ""},    {3, "k"},  {6, "M"},
                                             {9, "G"},   {12, "T"}};
    if (!(largestMagnitude > 0) || !std::isfinite(largestMagnitude))
        return {};
    const int decade = decadeBelow(largestMagnitude);
    SiPrefix chosen = kPrefixes[0];
    for (const SiPrefix& prefix : kPrefixes) {
        if (prefix.exponent <= decade)
            chosen = prefix;
    }
    return chosen;
}

AxisRange paddedRange(AxisRange range, double fraction, AxisScale scale) {
    if (!std::isfinite(range.min) || !std::isfinite(range.max) || range.min > range.max)
        return range;
    if (scale == AxisScale::Logarithmic) {
        if (!(range.min > 0))
            return range;
        double low = std::log10(range.min), high = std::log10(range.max);
        const double pad = high > low ? (high - low) * fraction : 0.5;
        low -= pad;
        high += pad;
        return {std::max(std::pow(10.0, low), std::numeric_limits<double>::denorm_min()),
                std::min(std::pow(10.0, high), kLargest)};
    }
    const double half = range.max * 0.5 - range.min * 0.5;
    double pad = half * 2 * fraction;
    if (!(half > 0))
        pad = range.min == 0 ? 1 : std::fabs(range.min) * 2 * fraction;
    if (!std::isfinite(pad))
        pad = half * fraction;
    return {std::max(range.min - pad, -kLargest), std::min(range.max + pad, kLargest)};
}

}  // namespace junction
