#pragma once

#include <cstddef>
#include <optional>

#include "analysis/doping_profile.h"
#include "analysis/measured_curve.h"
#include "analysis/measured_table.h"
#include "analysis/mott_schottky.h"
#include "analysis/sample.h"

namespace junction::analysis {

struct VoltageRange {
    double minimum_V;
    double maximum_V;
};

struct AnalysisSettings {
    Sample sample;
    double temperature_K = 300;
    std::optional<VoltageRange> fitRange;  // none: chosen from the data
    std::size_t profileWindow = 5;
};

// Everything the outputs show: the measured points (V, C, 1/C^2) in voltage order, the fit,
// the profile at each point, and how the table was read.
struct Analysis {
    Sample sample;
    MeasuredCurve curve;
    MottSchottkyFit fit;
    DopingProfile profile;
    std::size_t skippedLines = 0;
    std::size_t firstSkippedLine = 0;
};

// Sorts the table's rows (taking them), fits the Mott-Schottky line and computes the profile.
// Throws DataError, at the table's last line, when the data cannot give a fit: fewer than three
// points in the fit range, all of them at one voltage, or a flat 1/C^2.
Analysis analyzeTable(MeasuredTable& table, const AnalysisSettings& settings);

// The fitted line from the lowest to the highest measured voltage, to draw over the points.
struct LineSegment {
    double x0;
    double y0;
    double x1;
    double y1;
};
LineSegment fittedLineOverCurve(const Analysis& analysis);

}  // namespace junction::analysis
