#include "analysis_window/measured_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <iterator>

#include "analysis/large_arrays.h"

namespace junction {

namespace {

constexpr double kPicofaradsPerFarad = 1e12;

}  // namespace

CurvePoints measuredPoints(const analysis::MeasuredCurve& curve) {
    CurvePoints points;
    const std::size_t n = curve.size();
    std::size_t finite = 0;
    for (std::size_t i = 0; i < n; ++i)
        finite += std::isfinite(curve.capacitance_F[i] * kPicofaradsPerFarad) ? 1 : 0;
    analysis::resizeLarge(points.voltage_V, finite);
    analysis::resizeLarge(points.capacitance_pF, finite);
    if (finite == n) {
        // The common case, in loops the compiler can vectorise.
        std::copy(curve.voltage_V.begin(), curve.voltage_V.begin() + static_cast<std::ptrdiff_t>(n),
                  points.voltage_V.begin());
        for (std::size_t i = 0; i < n; ++i)
            points.capacitance_pF[i] = curve.capacitance_F[i] * kPicofaradsPerFarad;
    } else {
        std::size_t k = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double c = curve.capacitance_F[i] * kPicofaradsPerFarad;
            if (std::isfinite(c)) {
                points.voltage_V[k] = curve.voltage_V[i];
                points.capacitance_pF[k++] = c;
            }
        }
    }
    const auto v = curve.usableVoltage();
    const auto y = curve.usableInverseSquare();
    analysis::reserveLarge(points.usableVoltage_V, v.size());
    analysis::reserveLarge(points.inverseSquare_per_F2, y.size());
    points.usableVoltage_V.assign(v.begin(), v.end());
    points.inverseSquare_per_F2.assign(y.begin(), y.end());
    return points;
}

namespace {

// Ascending depth. Each point is sorted first by its depth rounded to float (rounding keeps the
// order, and positive floats order as their bits) with its index in the low half of one 64-bit
// key: a radix sort of sixteen bits a pass, two passes at most, passes in which every key has
// the same digit left out. Runs of equal float keys are then put in the exact order. Linear in
// the count, where comparisons would take n log n: a million depths are put in order on every
// analysis.
std::vector<std::uint32_t> depthOrder(const analysis::DopingProfile& profile, std::size_t count) {
    std::vector<std::uint64_t> keys;
    analysis::reserveLarge(keys, count);
    for (std::size_t i = 0; i < count; ++i) {
        const double depth = profile.depth_um[i];
        const double density = profile.density_cm3[i];
        if (std::isfinite(depth) && depth > 0 && std::isfinite(density) && density > 0) {
            const float rounded = static_cast<float>(depth);
            std::uint32_t bits;
            std::memcpy(&bits, &rounded, sizeof bits);
            keys.push_back(std::uint64_t{bits} << 32 | static_cast<std::uint32_t>(i));
        }
    }
    const std::size_t n = keys.size();
    if (n > 1) {
        std::vector<std::uint64_t> next;
        analysis::resizeLarge(next, n);
        std::vector<std::uint32_t> counts(1 << 16);
        for (const int shift : {32, 48}) {
            std::fill(counts.begin(), counts.end(), 0);
            for (const std::uint64_t key : keys)
                ++counts[(key >> shift) & 0xFFFF];
            if (counts[(keys.front() >> shift) & 0xFFFF] == n)
                continue;
            std::uint32_t start = 0;
            for (std::uint32_t& c : counts) {
                const std::uint32_t here = c;
                c = start;
                start += here;
            }
            for (const std::uint64_t key : keys)
                next[counts[(key >> shift) & 0xFFFF]++] = key;
            keys.swap(next);
        }
    }
    std::vector<std::uint32_t> order;
    analysis::reserveLarge(order, n);
    for (const std::uint64_t key : keys)
        order.push_back(static_cast<std::uint32_t>(key));
    // Depths that round to one float: their exact order, equal depths by index as before.
    const auto depthBefore = [&](std::uint32_t a, std::uint32_t b) {
        return profile.depth_um[a] < profile.depth_um[b];
    };
    for (std::size_t k = 0; k < n;) {
        std::size_t end = k + 1;
        while (end < n && keys[end] >> 32 == keys[k] >> 32)
            ++end;
        if (end - k > 1)
            std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(k),
                             order.begin() + static_cast<std::ptrdiff_t>(end), depthBefore);
        k = end;
    }
    return order;
}

}  // namespace

CurvePoints analysedPoints(std::shared_ptr<const analysis::Analysis> analysis) {
    // The profile, put in depth order and apart at the fit range, on a second thread beside the
    // measured points.
    auto profile = std::async(std::launch::async, [analysis] {
        CurvePoints points;
        addProfileOrder(analysis, points);
        splitProfile(points, analysis->fit.voltageMin_V, analysis->fit.voltageMax_V,
                     points.inFitRange, points.outsideFitRange);
        return points;
    });
    CurvePoints points = measuredPoints(analysis->curve);
    CurvePoints fromProfile = profile.get();
    points.analysis = std::move(fromProfile.analysis);
    points.profileOrder = std::move(fromProfile.profileOrder);
    points.inFitRange = std::move(fromProfile.inFitRange);
    points.outsideFitRange = std::move(fromProfile.outsideFitRange);
    return points;
}

void addProfileOrder(std::shared_ptr<const analysis::Analysis> analysis, CurvePoints& points) {
    const analysis::DopingProfile& profile = analysis->profile;
    const std::size_t count = std::min(
        {profile.depth_um.size(), profile.density_cm3.size(), analysis->curve.voltage_V.size()});
    points.profileOrder = depthOrder(profile, count);
    points.analysis = std::move(analysis);
}

ProfilePoint profilePoint(const CurvePoints& points, std::size_t k) {
    const std::uint32_t i = points.profileOrder[k];
    return {points.analysis->profile.depth_um[i], points.analysis->profile.density_cm3[i],
            points.analysis->curve.voltage_V[i]};
}

void splitProfile(const CurvePoints& points, double minimum_V, double maximum_V, XYPoints& inside,
                  XYPoints& outside) {
    inside = {};
    outside = {};
    if (!points.analysis)
        return;
    const std::vector<double>& voltage = points.analysis->curve.voltage_V;
    const std::vector<double>& depth = points.analysis->profile.depth_um;
    const std::vector<double>& density = points.analysis->profile.density_cm3;
    const std::vector<std::uint32_t>& order = points.profileOrder;
    std::size_t within = 0;
    for (const std::uint32_t i : order)
        within += voltage[i] >= minimum_V && voltage[i] <= maximum_V ? 1 : 0;
    analysis::reserveLarge(inside.x, within);
    analysis::reserveLarge(inside.y, within);
    analysis::reserveLarge(outside.x, order.size() - within);
    analysis::reserveLarge(outside.y, order.size() - within);
    for (const std::uint32_t i : order) {
        // A refit may have recomputed the profile: a point that lost its density is left out.
        if (!(density[i] > 0) || !std::isfinite(density[i]))
            continue;
        XYPoints& side = voltage[i] >= minimum_V && voltage[i] <= maximum_V ? inside : outside;
        side.x.push_back(depth[i]);
        side.y.push_back(density[i]);
    }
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

std::vector<double> snapVoltages(const std::vector<const analysis::MeasuredCurve*>& curves) {
    std::vector<double> voltages;
    if (curves.size() == 1) {
        // One curve (no groups): its voltages are in order already.
        const auto v = curves.front()->usableVoltage();
        analysis::reserveLarge(voltages, v.size());
        std::unique_copy(v.begin(), v.end(), std::back_inserter(voltages));
        return voltages;
    }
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
