#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/fit/fit_preview.h"

namespace junction {

// The points a window draws of one curve, ready for the charts' series: each chart's X
// ascending.
struct CurvePoints {
    // C-V: every measured point whose capacitance is a finite number, C in picofarads.
    std::vector<double> voltage_V;
    std::vector<double> capacitance_pF;
    // Mott-Schottky: the usable points.
    std::vector<double> usableVoltage_V;
    std::vector<double> inverseSquare_per_F2;
    // The profile: the analysis it belongs to and the indices of its points that have a density,
    // by ascending depth (the analysis's own arrays are not copied).
    std::shared_ptr<const analysis::Analysis> analysis;
    std::vector<std::uint32_t> profileOrder;
    // Those points apart: inside the fit range, and outside it.
    struct {
        std::vector<double> x;
        std::vector<double> y;
    } inFitRange, outsideFitRange;
};

// The measured points alone, for a curve not analysed (the sample is not known yet).
CurvePoints measuredPoints(const analysis::MeasuredCurve& curve);
// The profile's points that have a density, in depth order.
void addProfileOrder(std::shared_ptr<const analysis::Analysis> analysis, CurvePoints& points);
// Both (the profile on a second thread), and the profile's points apart inside and outside the
// fit range.
CurvePoints analysedPoints(std::shared_ptr<const analysis::Analysis> analysis);

// The k-th point of the profile in depth order.
struct ProfilePoint {
    double depth_um = 0;
    double density_cm3 = 0;
    double voltage_V = 0;
};
ProfilePoint profilePoint(const CurvePoints& points, std::size_t k);

// The profile points whose voltage lies in [minimum_V, maximum_V] (a fit range), and the others,
// each by ascending depth. A range with minimum_V > maximum_V holds none.
using XYPoints = decltype(CurvePoints::inFitRange);
void splitProfile(const CurvePoints& points, double minimum_V, double maximum_V, XYPoints& inside,
                  XYPoints& outside);

// A segment from (x0, y0) to (x1, y1).
struct Segment {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};

// The line y = slope (x - xIntercept) between x = xMin and x = xMax, cut to the part with
// yMin <= y <= yMax: a fitted line drawn over the points without widening the chart's ranges.
// Nothing when no part of it lies in the box.
std::optional<Segment> lineInBox(double slope, double xIntercept, double xMin, double xMax,
                                 double yMin, double yMax);

// The fitted line of 1/C^2 over the usable points' voltages, cut to their 1/C^2 range.
std::optional<Segment> fittedLineInBox(const analysis::MottSchottkyFit& fit,
                                       std::span<const double> voltage_V, double inverseSquareMin,
                                       double inverseSquareMax);

// The ideal C-V curve of a fit (picofarads) at `count` voltages evenly over [from_V, to_V],
// leaving out the voltages where the junction is not depleted or C falls outside
// [capacitanceMin_pF, capacitanceMax_pF]: the theory over the fit range, drawn within the
// measured points' range.
XYPoints idealCurve(const analysis::MottSchottkyFit& fit, const analysis::Sample& sample,
                    double from_V, double to_V, std::size_t count, double capacitanceMin_pF,
                    double capacitanceMax_pF);

// The distinct voltages of the usable points of all curves, ascending: where a dragged edge of
// the fit range may stop.
std::vector<double> snapVoltages(const std::vector<const analysis::MeasuredCurve*>& curves);

}  // namespace junction
