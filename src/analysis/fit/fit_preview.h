#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/fit/measured_curve.h"
#include "analysis/fit/mott_schottky.h"
#include "analysis/fit/run_sums.h"
#include "analysis/fit/sample.h"

namespace junction::analysis {

// The fit over a range as sums give it, in about a microsecond whatever the number of points:
// what a window draws while a range edge is dragged. Every number it shows or saves comes from
// the fit itself (analysis.h's refit) once the range stays.
struct FitPreview {
    bool valid = false;  // three usable points at two voltages at least
    double voltageMin_V = 0;
    double voltageMax_V = 0;
    std::size_t points = 0;
    double slope_per_F2_V = 0;
    double donorDensity_cm3 = 0;
    double interceptVoltage_V = 0;
    double builtInPotential_V = 0;

    // 1/C^2 on the previewed line at voltage V.
    double inverseSquareAt(double voltage_V) const {
        return slope_per_F2_V * (voltage_V - interceptVoltage_V);
    }
};

class FitPreviewer {
public:
    // Keeps a reference to the curve, which must outlive the previewer.
    FitPreviewer(const MeasuredCurve& curve, const Sample& sample, double temperature_K,
                 Device device);

    // The usable points with minimum_V <= V <= maximum_V.
    FitPreview preview(double minimum_V, double maximum_V) const;

private:
    const MeasuredCurve& curve_;
    Sample sample_;
    double thermalTerm_V_;
    RunSums sums_;
};

// The fit a preview stands for, as far as idealCapacitance_F reads it: to draw the theory of a
// range while it is dragged.
MottSchottkyFit previewedFit(const FitPreview& preview, double thermalTerm_V);

// The depletion depths the usable points with minimum_V <= V <= maximum_V reach, shallowest
// first; nothing when no point lies there. In microseconds whatever the points, from the
// extremes of the capacitance in chunks of the curve: what a window asks at every move of a
// dragged range.
class DepthRanges {
public:
    // Keeps a reference to the curve, which must outlive it.
    DepthRanges(const MeasuredCurve& curve, const Sample& sample);
    std::optional<std::pair<double, double>> within(double minimum_V, double maximum_V) const;

private:
    static constexpr std::size_t kChunk = 1024;
    const MeasuredCurve& curve_;
    Sample sample_;
    std::vector<double> chunkMinimum_;
    std::vector<double> chunkMaximum_;
};

}  // namespace junction::analysis
