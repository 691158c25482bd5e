#include "analysis_window/measured_points.h"

#include <algorithm>
#include <cmath>

namespace junction {

namespace {

constexpr double kPicofaradsPerFarad = 1e12;

}  // namespace

CurvePoints measuredPoints(const analysis::MeasuredCurve& curve) {
    CurvePoints points;
    points.voltage_V.reserve(curve.size());
    points.capacitance_pF.reserve(curve.size());
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const double c = curve.capacitance_F[i] * kPicofaradsPerFarad;
        if (std::isfinite(c)) {
            points.voltage_V.push_back(curve.voltage_V[i]);
            points.capacitance_pF.push_back(c);
        }
    }
    const auto v = curve.usableVoltage();
    const auto y = curve.usableInverseSquare();
    points.usableVoltage_V.assign(v.begin(), v.end());
    points.inverseSquare_per_F2.assign(y.begin(), y.end());
    return points;
}

CurvePoints analysedPoints(const analysis::Analysis& analysis) {
    CurvePoints points = measuredPoints(analysis.curve);
    const analysis::DopingProfile& profile = analysis.profile;
    const analysis::MeasuredCurve& curve = analysis.curve;
    const std::size_t count = std::min(profile.depth_um.size(), profile.density_cm3.size());
    // The depth falls as the voltage rises on the usual curve: taken from the highest voltage
    // down, the points are mostly in depth order already.
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t i = count; i-- > 0;) {
        if (std::isfinite(profile.depth_um[i]) && std::isfinite(profile.density_cm3[i]) &&
            profile.density_cm3[i] > 0)
            order.push_back(i);
    }
    const auto shallower = [&](std::size_t a, std::size_t b) {
        return profile.depth_um[a] < profile.depth_um[b];
    };
    if (!std::is_sorted(order.begin(), order.end(), shallower))
        std::stable_sort(order.begin(), order.end(), shallower);
    points.depth_um.reserve(order.size());
    points.density_cm3.reserve(order.size());
    points.profileVoltage_V.reserve(order.size());
    for (const std::size_t i : order) {
        points.depth_um.push_back(profile.depth_um[i]);
        points.density_cm3.push_back(profile.density_cm3[i]);
        points.profileVoltage_V.push_back(curve.voltage_V[i]);
    }
    return points;
}

XYPoints profilePointsWithin(const CurvePoints& points, double minimum_V, double maximum_V) {
    XYPoints within;
    for (std::size_t i = 0; i < points.profileVoltage_V.size(); ++i) {
        const double v = points.profileVoltage_V[i];
        if (v >= minimum_V && v <= maximum_V) {
            within.x.push_back(points.depth_um[i]);
            within.y.push_back(points.density_cm3[i]);
        }
    }
    return within;
}

namespace {

// y = intercept + slope x.
std::optional<Segment> cutLine(double slope, double intercept, double xMin, double xMax,
                               double yMin, double yMax) {
    if (!std::isfinite(slope) || !std::isfinite(intercept) || !(xMin <= xMax) || !(yMin <= yMax))
        return std::nullopt;
    double from = xMin;
    double to = xMax;
    if (slope != 0) {
        const double atMin = (yMin - intercept) / slope;
        const double atMax = (yMax - intercept) / slope;
        from = std::max(from, std::min(atMin, atMax));
        to = std::min(to, std::max(atMin, atMax));
        if (!(from <= to))
            return std::nullopt;
    } else if (!(intercept >= yMin && intercept <= yMax)) {
        return std::nullopt;
    }
    // Rounding may put an end a hair outside the box; it stays on its edge.
    const auto y = [&](double x) { return std::clamp(intercept + slope * x, yMin, yMax); };
    return Segment{from, y(from), to, y(to)};
}

}  // namespace

std::optional<Segment> lineInBox(double slope, double xIntercept, double xMin, double xMax,
                                 double yMin, double yMax) {
    return cutLine(slope, -slope * xIntercept, xMin, xMax, yMin, yMax);
}

std::optional<Segment> fittedLineInBox(const analysis::MottSchottkyFit& fit,
                                       std::span<const double> voltage_V, double inverseSquareMin,
                                       double inverseSquareMax) {
    if (voltage_V.empty())
        return std::nullopt;
    return cutLine(fit.line.slope, fit.line.intercept, voltage_V.front(), voltage_V.back(),
                   inverseSquareMin, inverseSquareMax);
}

analysis::MottSchottkyFit previewedFit(const analysis::FitPreview& preview, double thermalTerm_V) {
    analysis::MottSchottkyFit fit;
    fit.voltageMin_V = preview.voltageMin_V;
    fit.voltageMax_V = preview.voltageMax_V;
    fit.line.points = preview.points;
    fit.line.slope = preview.slope_per_F2_V;
    fit.line.intercept = -preview.slope_per_F2_V * preview.interceptVoltage_V;
    fit.line.xIntercept = preview.interceptVoltage_V;
    fit.donorDensity_cm3 = preview.donorDensity_cm3;
    fit.thermalTerm_V = thermalTerm_V;
    fit.inverseSquareFalls = preview.slope_per_F2_V < 0;
    fit.builtInPotential_V = preview.builtInPotential_V;
    return fit;
}

XYPoints idealCurve(const analysis::MottSchottkyFit& fit, const analysis::Sample& sample,
                    double from_V, double to_V, std::size_t count, double capacitanceMin_pF,
                    double capacitanceMax_pF) {
    XYPoints curve;
    if (count < 2 || !(from_V <= to_V))
        return curve;
    curve.x.reserve(count);
    curve.y.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The last voltage exactly at the end of the range.
        const double v = i + 1 == count ? to_V
                                        : from_V + (to_V - from_V) * static_cast<double>(i) /
                                                       static_cast<double>(count - 1);
        const double c = analysis::idealCapacitance_F(fit, sample, v) * kPicofaradsPerFarad;
        if (c >= capacitanceMin_pF && c <= capacitanceMax_pF) {
            curve.x.push_back(v);
            curve.y.push_back(c);
        }
    }
    return curve;
}

std::optional<std::pair<double, double>> depthRangeWithin(const analysis::MeasuredCurve& curve,
                                                          const analysis::Sample& sample,
                                                          double minimum_V, double maximum_V) {
    const auto v = curve.usableVoltage();
    const auto c = curve.usableCapacitance();
    const std::size_t first =
        static_cast<std::size_t>(std::lower_bound(v.begin(), v.end(), minimum_V) - v.begin());
    const std::size_t end =
        static_cast<std::size_t>(std::upper_bound(v.begin(), v.end(), maximum_V) - v.begin());
    if (first >= end)
        return std::nullopt;
    const auto [smallest, largest] = std::minmax_element(c.begin() + first, c.begin() + end);
    // The smallest capacitance is the deepest edge of the depletion layer.
    return std::pair{analysis::depletionDepth_um(*largest, sample),
                     analysis::depletionDepth_um(*smallest, sample)};
}

std::vector<double> snapVoltages(const std::vector<const analysis::MeasuredCurve*>& curves) {
    std::vector<double> voltages;
    for (const analysis::MeasuredCurve* curve : curves) {
        const auto v = curve->usableVoltage();
        const std::size_t middle = voltages.size();
        voltages.insert(voltages.end(), v.begin(), v.end());
        std::inplace_merge(voltages.begin(), voltages.begin() + static_cast<std::ptrdiff_t>(middle),
                           voltages.end());
    }
    voltages.erase(std::unique(voltages.begin(), voltages.end()), voltages.end());
    return voltages;
}

}  // namespace junction
