/*
 * Derives depth and doping density for the points of a curve: depth directly from the capacitance,
 * density from the local slope of 1/C^2 over a window of points. The slopes are first stored in
 * the density vector and then replaced in place.
 */
#include "analysis/doping_profile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/windowed_slope.h"

namespace junction::analysis {

DopingProfile dopingProfile(const MeasuredCurve& curve, const Sample& sample, std::size_t window,
                            double fittedSlope) {
    DopingProfile profile;
    profile.window = std::min(window, curve.size());
    profile.depth_um.reserve(curve.size());
    for (const double capacitance : curve.capacitance_F)
        profile.depth_um.push_back(depletionDepth_um(capacitance, sample));

    profile.density_cm3 = windowedSlopes(curve.voltage_V, curve.inverseSquare_per_F2, window);
    // The sign of the whole fit decides which local slopes count; a slope that is zero, NaN or of
    // the other sign ends as NaN and is counted in withoutDensity.
    const bool falls = fittedSlope < 0;
    for (double& value : profile.density_cm3) {
        const double slope = value;
        const bool rightSign = falls ? slope < 0 : slope > 0;
        const double density = rightSign ? densityFromSlope_cm3(slope, sample) : 0.0;
        if (rightSign && std::isfinite(density) && density > 0) {
            value = density;
        } else {
            value = std::numeric_limits<double>::quiet_NaN();
            ++profile.withoutDensity;
        }
    }
    return profile;
}

}  // namespace junction::analysis
