/*
 * Fits the Mott-Schottky line over a range of usable points and derives the doping density,
 * built-in potential and depletion depths from it. fitMottSchottky does the work in order: line,
 * derived quantities, then the straightness test, which reuses the parabola and scratch array of
 * the line fit. For a large range the segment lines are fitted on a second thread in the meantime.
 * The functions after it evaluate a finished fit at a given voltage, and the small ones before it
 * translate names and the thermal term.
 */
#include "analysis/fit/mott_schottky.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <span>

#include "analysis/fit/physical_constants.h"
#include "analysis/fit/straightness.h"
#include "analysis/large_arrays.h"

namespace junction::analysis {

namespace {

// From this many points the segments' lines are fitted beside the range's own.
constexpr std::size_t kPointsForSegmentsBeside = 100000;

}  // namespace

// The match is exact and case-sensitive, and anything else gives nullopt. deviceName returns the
// same two spellings.
std::optional<Device> deviceNamed(std::string_view name) {
    if (name == "schottky")
        return Device::Schottky;
    if (name == "pn")
        return Device::PN;
    return std::nullopt;
}

std::string_view deviceName(Device device) {
    return device == Device::PN ? "pn" : "schottky";
}

std::string_view straightnessName(Straightness verdict) {
    // There is no default label, so a compiler can warn when a new verdict lacks a name here.
    switch (verdict) {
        case Straightness::Straight:
            return "straight";
        case Straightness::Bent:
            return "bent";
        case Straightness::TooNoisy:
            return "too noisy to tell";
        case Straightness::PointStandsOut:
            return "a point stands out";
        case Straightness::NotTested:
            break;
    }
    return "not tested";
}

double thermalTerm_V(double temperature_K, Device device) {
    // Twice a double is exact: the same bits however it is computed.
    return (device == Device::PN ? 2 : 1) * thermalVoltage_V(temperature_K);
}

MottSchottkyFit fitMottSchottky(const MeasuredCurve& curve, const FitRange& range,
                                const Sample& sample, double temperature_K, Device device,
                                double tolerance) {
    MottSchottkyFit fit;
    fit.range = range;
    const std::span<const double> v = curve.usableVoltage().subspan(range.first, range.size());
    const std::span<const double> y =
        curve.usableInverseSquare().subspan(range.first, range.size());
    const std::span<const double> c = curve.usableCapacitance().subspan(range.first, range.size());
    // The range must hold at least one point: front, back and range.end - 1 below have no meaning
    // for an empty one.
    fit.voltageMin_V = v.front();
    fit.voltageMax_V = v.back();
    // Voltages are counted, not points. With voltages 1, 1, 2 the range [0, 3) runs from voltage 0
    // to voltage 1, which makes 2.
    const std::size_t firstVoltage = curve.voltageOf(range.first);
    const std::size_t endVoltage = curve.voltageOf(range.end - 1) + 1;
    fit.voltages = endVoltage - firstVoltage;
    // The lines through the test's segments need nothing of the fit: a large range has them
    // fitted on a thread of their own meanwhile.
    std::future<std::vector<LineFit>> segmentsBeside;
    if (fit.voltages >= kVoltagesForStraightness && range.size() >= kPointsForSegmentsBeside) {
        // The curve is captured by reference. That holds because the future is either read at the
        // end or waits in its destructor, also when an exception leaves the function.
        segmentsBeside = std::async(std::launch::async, [&curve, firstVoltage, endVoltage] {
            return segmentLines(curve, firstVoltage, endVoltage);
        });
    }
    // The straightness test's parabola comes with the line, from the same passes.
    Parabola parabola;
    std::unique_ptr<double[]> sizes;
    if (fit.voltages >= kVoltagesForStraightness) {
        const std::size_t room = largeCapacity(range.size(), sizeof(double));
        // A plain new leaves the doubles unset, so the advice on huge pages comes before their
        // first use. The room may exceed the range; the spans cover only range.size() values. The
        // array must live until the straightness test has read it.
        sizes.reset(new double[room]);
        adviseHugePages(sizes.get(), room * sizeof(double));
        LineAndParabola both =
            fitLineAndParabola(v, y, std::span<double>(sizes.get(), range.size()));
        fit.line = both.line;
        parabola = both.parabola;
    } else {
        fit.line = fitLine(v, y);
    }

    fit.donorDensity_cm3 = densityFromSlope_cm3(fit.line.slope, sample);
    // The density goes as one over the slope, so both have the same relative error: a slope known
    // to 1 % gives a density known to 1 %.
    fit.donorDensitySigma_cm3 =
        static_cast<double>(static_cast<long double>(fit.donorDensity_cm3) * fit.line.slopeSigma /
                            std::fabs(fit.line.slope));
    fit.temperature_K = temperature_K;
    fit.thermalVoltage_V = thermalVoltage_V(temperature_K);
    fit.device = device;
    fit.thermalTerm_V = thermalTerm_V(temperature_K, device);
    fit.inverseSquareFalls = fit.line.slope < 0;
    // Reverse bias written as positive volts mirrors the line: V_i is then -(V_bi - term).
    const long double intercept = fit.line.xIntercept;
    // With a term of 0.026 V, a falling line crossing zero at 0.6 V gives 0.626 V, and its mirror
    // image crossing at -0.6 V gives the same.
    fit.builtInPotential_V =
        static_cast<double>((fit.inverseSquareFalls ? intercept : -intercept) + fit.thermalTerm_V);

    // Depth goes as one over capacitance, so the largest capacitance marks the shallowest point.
    const auto [smallest, largest] = std::minmax_element(c.begin(), c.end());
    fit.depthMin_um = depletionDepth_um(*largest, sample);
    fit.depthMax_um = depletionDepth_um(*smallest, sample);

    // Where no thread was started the segment list is empty, and without a parabola fit the span
    // is empty as well. Calling get() waits for the thread and passes on an exception thrown
    // there.
    testStraightness(curve, sample, tolerance, parabola,
                     std::span<const double>(sizes.get(), sizes ? range.size() : 0), fit,
                     segmentsBeside.valid() ? segmentsBeside.get() : std::vector<LineFit>());
    return fit;
}

double idealCapacitance_F(const MottSchottkyFit& fit, const Sample& sample, double voltage_V) {
    const long double reverse = fit.inverseSquareFalls ? -static_cast<long double>(voltage_V)
                                                       : static_cast<long double>(voltage_V);
    // The total potential across the depleted layer. A built-in potential of 0.626 V, a term of
    // 0.026 V and 5 V of reverse bias give 5.6 V; four times the potential halves the capacitance.
    const long double potential =
        static_cast<long double>(fit.builtInPotential_V) - fit.thermalTerm_V + reverse;
    // Written as a negation so that a NaN potential also ends here.
    if (!(potential > 0))
        return std::numeric_limits<double>::quiet_NaN();
    const long double density_m3 =
        static_cast<long double>(fit.donorDensity_cm3) * kPerCubicMetrePerPerCubicCentimetre;
    return static_cast<double>(
        sample.area_m2 * std::sqrt(kElementaryCharge_C * kVacuumPermittivity_F_per_m *
                                   sample.relativePermittivity * density_m3 / (2 * potential)));
}

// The line is not cut off where it crosses zero, so beyond that voltage the value is negative.
double fittedInverseSquare_per_F2(const MottSchottkyFit& fit, double voltage_V) {
    return static_cast<double>(static_cast<long double>(fit.line.slope) * voltage_V +
                               fit.line.intercept);
}

}  // namespace junction::analysis
