#include "analysis/fit/doping_profile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/fit/windowed_slope.h"
#include "analysis/large_arrays.h"
#include "analysis/two_halves.h"

namespace junction::analysis {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// From this many points the densities and depths are worked out in two halves at once.
constexpr std::size_t kPointsForTwoThreads = 200000;

}  // namespace

std::vector<double> slopesByVoltage(const MeasuredCurve& curve, std::size_t window) {
    const std::size_t voltages = curve.voltageCount();
    if (voltages == curve.usableCount())
        return windowedSlopes(curve.usableVoltage(), curve.usableInverseSquare(), window);
    std::vector<double> x(voltages);
    std::vector<double> y(voltages);
    const std::span<const double> v = curve.usableVoltage();
    const std::span<const double> inverseSquare = curve.usableInverseSquare();
    for (std::size_t k = 0; k < voltages; ++k) {
        const std::size_t first = curve.voltageStart(k);
        const std::size_t end = curve.voltageStart(k + 1);
        long double sum = 0;
        for (std::size_t i = first; i < end; ++i)
            sum += inverseSquare[i];
        x[k] = v[first];
        y[k] = static_cast<double>(sum / static_cast<long double>(end - first));
    }
    return windowedSlopes(x, y, window);
}

DopingProfile dopingProfile(const MeasuredCurve& curve, const Sample& sample, std::size_t window,
                            double fittedSlope) {
    return dopingProfile(curve, sample, window, slopesByVoltage(curve, window), fittedSlope);
}

DopingProfile dopingProfile(const MeasuredCurve& curve, const Sample& sample, std::size_t window,
                            std::vector<double> slopes, double fittedSlope) {
    DopingProfile profile;
    const std::size_t voltages = curve.voltageCount();
    profile.window = std::min(window, voltages);
    profile.windowAtEnds = voltages > 0 ? slopeWindow(0, voltages, window).size() : 0;
    const bool falls = fittedSlope < 0;
    const SampleScales scales(sample);
    // The density of a slope of the fit's sign, NaN for the others (counted). Worked out for
    // every slope and then chosen: on noisy data the signs come in no order a branch could
    // foresee.
    const auto densityOf = [&](double slope, std::size_t& without) {
        const bool rightSign = (falls ? -slope : slope) > 0;
        const double density = scales.densityFromSlope_cm3(slope);
        const bool kept = rightSign && std::isfinite(density) && density > 0;
        without += !kept;
        return kept ? density : kNaN;
    };
    const std::span<const double> capacitance = curve.usableCapacitance();
    if (curve.voltageCount() == curve.size()) {
        // Every point usable at a voltage of its own: the slopes become the densities in place,
        // a large curve's in two halves at once.
        const std::size_t n = curve.size();
        resizeLarge(profile.depth_um, n);
        std::size_t without[2] = {0, 0};
        const auto fill = [&](std::size_t first, std::size_t end) {
            // Counted here, not in `without`, which both halves' threads would write to.
            std::size_t uncounted = 0;
            for (std::size_t i = first; i < end; ++i) {
                slopes[i] = densityOf(slopes[i], uncounted);
                profile.depth_um[i] = scales.depletionDepth_um(capacitance[i]);
            }
            without[first == 0 ? 0 : 1] = uncounted;
        };
        inTwoHalves(n, kPointsForTwoThreads, fill);
        profile.withoutDensity = without[0] + without[1];
        profile.density_cm3 = std::move(slopes);
        return profile;
    }
    profile.depth_um.assign(curve.size(), kNaN);
    profile.density_cm3.assign(curve.size(), kNaN);
    std::size_t voltage = 0;
    for (std::size_t i = 0; i < curve.usableCount(); ++i) {
        while (curve.voltageStart(voltage + 1) <= i)
            ++voltage;
        const std::size_t at = curve.curveIndex(i);
        profile.depth_um[at] = scales.depletionDepth_um(capacitance[i]);
        profile.density_cm3[at] = densityOf(slopes[voltage], profile.withoutDensity);
    }
    return profile;
}

}  // namespace junction::analysis
