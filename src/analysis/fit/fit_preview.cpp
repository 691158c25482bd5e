#include "analysis/fit/fit_preview.h"

#include <algorithm>
#include <cmath>

namespace junction::analysis {

namespace {

// Chunks of this many voltages: a preview sums at most two of them point by point.
constexpr std::size_t kVoltagesPerChunk = 512;

}  // namespace

FitPreviewer::FitPreviewer(const MeasuredCurve& curve, const Sample& sample, double temperature_K,
                           Device device)
    : curve_(curve),
      sample_(sample),
      thermalTerm_V_((device == Device::PN ? 2 : 1) * thermalVoltage_V(temperature_K)),
      sums_(curve, curve.voltageCount() / kVoltagesPerChunk + 1) {}

FitPreview FitPreviewer::preview(double minimum_V, double maximum_V) const {
    FitPreview preview;
    const std::span<const double> v = curve_.usableVoltage();
    const auto firstPoint = std::lower_bound(v.begin(), v.end(), minimum_V);
    const auto endPoint = std::upper_bound(firstPoint, v.end(), maximum_V);
    if (endPoint - firstPoint < 3)
        return preview;
    const std::size_t first = curve_.voltageOf(static_cast<std::size_t>(firstPoint - v.begin()));
    const std::size_t end =
        curve_.voltageOf(static_cast<std::size_t>(endPoint - v.begin()) - 1) + 1;
    const QuickLine line = lineOf(sums_.over(first, end));
    if (!line.valid || line.slope == 0)
        return preview;
    preview.valid = true;
    preview.voltageMin_V = *firstPoint;
    preview.voltageMax_V = *(endPoint - 1);
    preview.points = static_cast<std::size_t>(endPoint - firstPoint);
    const long double slope = sums_.slopeOf(line);
    preview.slope_per_F2_V = static_cast<double>(slope);
    preview.donorDensity_cm3 = densityFromSlope_cm3(preview.slope_per_F2_V, sample_);
    preview.interceptVoltage_V = static_cast<double>(
        preview.voltageMin_V - sums_.lineAt(line, preview.voltageMin_V) / slope);
    const bool falls = slope < 0;
    preview.builtInPotential_V =
        (falls ? preview.interceptVoltage_V : -preview.interceptVoltage_V) + thermalTerm_V_;
    return preview;
}

}  // namespace junction::analysis
