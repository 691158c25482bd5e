#include "platform/chart/axis_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace junction {

namespace {

constexpr double kLabelsSeparation = 0.10;
constexpr double kSmallestStep = 1e-12;
constexpr int kSmallestStepExponent = -12;
constexpr int kLargestExponent = std::numeric_limits<double>::max_exponent10;
// Multiples are counted with this slack (in steps) so that a label on min or max survives the
// rounding of min / step.
constexpr double kMultipleSlack = 1e-9;

// The double nearest to digit x 10^exponent, by the correctly rounded decimal conversion (so 5e-2
// is the double 0.05, which 5 * 1e-2 need not be). Infinite beyond the double range.
double stepCandidate(char digit, int exponent) {
    char text[8] = {digit, 'e'};
    const auto end = std::to_chars(text + 2, text + sizeof text, exponent).ptr;
    double value = std::numeric_limits<double>::infinity();
    std::from_chars(text, end, value);
    return value;
}

double halfSpan(AxisRange range) {
    return range.max * 0.5 - range.min * 0.5;
}

}  // namespace

AxisRange automaticRange(const ValueRange& values) {
    if (values.empty())
        return {};
    constexpr double largest = std::numeric_limits<double>::max();
    return {std::clamp(values.min, -largest, largest), std::clamp(values.max, -largest, largest)};
}

AxisMap::AxisMap(AxisRange range, double startPixel, double endPixel, AxisScale scale)
    : scale_(scale) {
    const AxisRange axis =
        scale == AxisScale::Linear ? range : AxisRange{logOf(range.min), logOf(range.max)};
    halfMin_ = axis.min * 0.5;
    halfMax_ = axis.max * 0.5;
    const double half = halfSpan(axis);
    if (half > 0) {
        pixelsPerHalfUnit_ = (endPixel - startPixel) / half;
        origin_ = startPixel;
    } else {
        pixelsPerHalfUnit_ = 0;
        origin_ = (startPixel + endPixel) / 2;
    }
}

double AxisMap::logOf(double value) {
    // The decimal logarithm through the binary one, which the C library computes in less than
    // half the time: a million points of a logarithmic chart are mapped at every change.
    constexpr double kLog10Of2 = 0.301029995663981195213738894724493;
    return value > 0 ? std::log2(value) * kLog10Of2 : std::numeric_limits<double>::quiet_NaN();
}

double AxisMap::fromAxis(double axisValue) const {
    if (scale_ == AxisScale::Linear)
        return axisValue;
    // Held within the positive doubles, as a logarithmic range must be.
    return std::clamp(std::pow(10.0, axisValue), std::numeric_limits<double>::denorm_min(),
                      std::numeric_limits<double>::max());
}

int roundToPixel(double position) {
    const double held = std::clamp(position, -1e9, 1e9);
    return static_cast<int>(std::floor(held + 0.5));
}

int AxisMap::pixel(double value) const {
    return roundToPixel(position(value));
}

double AxisMap::axisValue(double position) const {
    if (pixelsPerHalfUnit_ == 0)
        return halfMin_ * 2;
    return ((position - origin_) / pixelsPerHalfUnit_ + halfMin_) * 2;
}

double labelRoom(double labelExtent) {
    // At least a pixel, so that an empty text cannot ask for a label at every multiple of 1e-12.
    return std::max(labelExtent * (1 + kLabelsSeparation), 1.0);
}

double labelStep(AxisRange range, double axisLength, double labelExtent) {
    const double room = labelRoom(labelExtent);
    const double half = halfSpan(range);
    if (!(axisLength >= room) || !(half > 0))
        return 0;
    // A step s fits when s / span * axisLength >= room.
    const double smallestFitting = half * (2 * room / axisLength);
    int exponent = half >= 0.5 ? 0 : kSmallestStepExponent;
    if (!std::isfinite(smallestFitting)) {
        exponent = kLargestExponent;
    } else if (smallestFitting > kSmallestStep) {
        // Start a decade below the estimate: log10 may land either side of a power of ten.
        exponent =
            std::max(exponent, static_cast<int>(std::floor(std::log10(smallestFitting))) - 1);
    }
    double largestTried = 0;
    for (; exponent <= kLargestExponent; ++exponent) {
        for (const char digit : {'1', '2', '5'}) {
            const double step = stepCandidate(digit, exponent);
            if (std::isinf(step))
                return largestTried;
            if ((step * 0.5) / half * axisLength >= room)
                return step;
            largestTried = step;
        }
    }
    return largestTried;
}

std::vector<double> labelValues(AxisRange range, double axisLength, double labelExtent) {
    const double room = labelRoom(labelExtent);
    if (!(axisLength >= room))
        return {};
    if (!(halfSpan(range) > 0))
        return {range.min};

    const double step = labelStep(range, axisLength, labelExtent);
    const double first = std::ceil(range.min / step - kMultipleSlack);
    const double last = std::floor(range.max / step + kMultipleSlack);
    if (!std::isfinite(first) || !std::isfinite(last) || last < first)
        return {};
    // Neighbouring labels are a room apart, so no more than this can be on the axis; the bound
    // also keeps the loop finite where first + i no longer counts exactly.
    const double most = std::floor(axisLength / room) + 2;
    const auto count = static_cast<std::size_t>(std::min(last - first + 1, most));
    std::vector<double> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        values.push_back((first + static_cast<double>(i)) * step);
    return values;
}

}  // namespace junction
