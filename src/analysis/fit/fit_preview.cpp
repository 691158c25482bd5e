/*
 * Answers questions about a dragged voltage range from summaries built once per curve, so that a
 * query need not walk every point. FitPreviewer takes the line from prepared sums and derives
 * density, intercept and built-in potential from it; previewedFit repacks that result as a fit.
 * DepthRanges does the same for depths, from the extremes of capacitance per chunk. Both find
 * their points by binary search, which relies on the usable voltages ascending.
 */
#include "analysis/fit/fit_preview.h"

#include <algorithm>
#include <cmath>

namespace junction::analysis {

namespace {

// Chunks of this many voltages: a preview sums at most two of them point by point.
constexpr std::size_t kVoltagesPerChunk = 512;

}  // namespace

// The added 1 rounds the partial chunk up and keeps the count above zero: 1300 voltages give 3,
// 100 give 1.
FitPreviewer::FitPreviewer(const MeasuredCurve& curve, const Sample& sample, double temperature_K,
                           Device device)
    : curve_(curve),
      sample_(sample),
      thermalTerm_V_(thermalTerm_V(temperature_K, device)),
      sums_(curve, curve.voltageCount() / kVoltagesPerChunk + 1) {}

FitPreview FitPreviewer::preview(double minimum_V, double maximum_V) const {
    FitPreview preview;
    const std::span<const double> v = curve_.usableVoltage();
    const auto firstPoint = std::lower_bound(v.begin(), v.end(), minimum_V);
    const auto endPoint = std::upper_bound(firstPoint, v.end(), maximum_V);
    // Searching from firstPoint makes a reversed range empty, so it ends here too.
    if (endPoint - firstPoint < 3)
        return preview;
    // The sums run over distinct voltages, not points. Equal voltages fall on the same side of
    // both limits, so no voltage is split.
    const std::size_t first = curve_.voltageOf(static_cast<std::size_t>(firstPoint - v.begin()));
    const std::size_t end =
        curve_.voltageOf(static_cast<std::size_t>(endPoint - v.begin()) - 1) + 1;
    const QuickLine line = lineOf(sums_.over(first, end));
    // Three points may still share one voltage, and a zero slope would be divided by below.
    if (!line.valid || line.slope == 0)
        return preview;
    preview.valid = true;
    preview.voltageMin_V = *firstPoint;
    preview.voltageMax_V = *(endPoint - 1);
    preview.points = static_cast<std::size_t>(endPoint - firstPoint);
    const long double slope = sums_.slopeOf(line);
    preview.slope_per_F2_V = static_cast<double>(slope);
    preview.donorDensity_cm3 = densityFromSlope_cm3(preview.slope_per_F2_V, sample_);
    // Where the line reaches zero: with 1/C^2 = 6 at -1 V and slope -2, -1 - 6 / -2 = 2 V.
    preview.interceptVoltage_V = static_cast<double>(
        preview.voltageMin_V - sums_.lineAt(line, preview.voltageMin_V) / slope);
    const bool falls = slope < 0;
    preview.builtInPotential_V =
        (falls ? preview.interceptVoltage_V : -preview.interceptVoltage_V) + thermalTerm_V_;
    return preview;
}

// Does not look at preview.valid, so the caller must; fields not set here keep their defaults.
MottSchottkyFit previewedFit(const FitPreview& preview, double thermalTerm_V) {
    MottSchottkyFit fit;
    fit.voltageMin_V = preview.voltageMin_V;
    fit.voltageMax_V = preview.voltageMax_V;
    fit.line.points = preview.points;
    fit.line.slope = preview.slope_per_F2_V;
    // The line's value at 0 V: slope -2 crossing zero at 2 V gives 4.
    fit.line.intercept = -preview.slope_per_F2_V * preview.interceptVoltage_V;
    fit.line.xIntercept = preview.interceptVoltage_V;
    fit.donorDensity_cm3 = preview.donorDensity_cm3;
    fit.thermalTerm_V = thermalTerm_V;
    fit.inverseSquareFalls = preview.slope_per_F2_V < 0;
    fit.builtInPotential_V = preview.builtInPotential_V;
    return fit;
}

namespace {

// The usable points with minimum_V <= V <= maximum_V: [first, end) of the usable arrays.
std::pair<std::size_t, std::size_t> usableWithin(const MeasuredCurve& curve, double minimum_V,
                                                 double maximum_V) {
    const auto v = curve.usableVoltage();
    return {static_cast<std::size_t>(std::lower_bound(v.begin(), v.end(), minimum_V) - v.begin()),
            static_cast<std::size_t>(std::upper_bound(v.begin(), v.end(), maximum_V) - v.begin())};
}

}  // namespace

DepthRanges::DepthRanges(const MeasuredCurve& curve, const Sample& sample)
    : curve_(curve), sample_(sample) {
    const auto c = curve.usableCapacitance();
    for (std::size_t first = 0; first < c.size(); first += kChunk) {
        const auto [smallest, largest] =
            std::minmax_element(c.begin() + first, c.begin() + std::min(first + kChunk, c.size()));
        chunkMinimum_.push_back(*smallest);
        chunkMaximum_.push_back(*largest);
    }
}

std::optional<std::pair<double, double>> DepthRanges::within(double minimum_V,
                                                             double maximum_V) const {
    const auto c = curve_.usableCapacitance();
    const auto [first, end] = usableWithin(curve_, minimum_V, maximum_V);
    // A reversed range can give first > end, hence not just a test for equality.
    if (first >= end)
        return std::nullopt;
    double smallest = c[first];
    double largest = c[first];
    const auto take = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            smallest = std::min(smallest, c[i]);
            largest = std::max(largest, c[i]);
        }
    };
    // Whole chunks from their extremes, the parts at either end point by point.
    const std::size_t firstWhole = (first + kChunk - 1) / kChunk;
    // Starts round up and ends round down: points 1000 to 3500 use chunks 1 and 2 whole, plus
    // 1000-1023 and 3072-3499 singly.
    const std::size_t endWhole = end / kChunk;
    // Within one chunk, as for points 100 to 900, the split below would read outside the range.
    if (firstWhole >= endWhole) {
        take(first, end);
    } else {
        take(first, firstWhole * kChunk);
        for (std::size_t k = firstWhole; k < endWhole; ++k) {
            smallest = std::min(smallest, chunkMinimum_[k]);
            largest = std::max(largest, chunkMaximum_[k]);
        }
        take(endWhole * kChunk, end);
    }
    // Depth goes as 1/C, so the largest capacitance gives the shallowest depth.
    return std::pair{depletionDepth_um(largest, sample_), depletionDepth_um(smallest, sample_)};
}

}  // namespace junction::analysis
