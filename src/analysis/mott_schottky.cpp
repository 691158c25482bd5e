/*
 * Fits 1/C^2 against voltage over a range of the curve, then derives the donor density from the
 * slope and the built-in potential from the voltage intercept. The result keeps the line, so that
 * it can be evaluated later at other voltages.
 */
#include "analysis/mott_schottky.h"

#include <cmath>
#include <span>

namespace junction::analysis {

MottSchottkyFit fitMottSchottky(const MeasuredCurve& curve, const FitRange& range,
                                const Sample& sample, double temperature_K) {
    MottSchottkyFit fit;
    fit.range = range;
    // The curve ascends and range.end is one past the last point, so the range's two ends are its
    // extreme voltages. An empty range must not get here.
    fit.voltageMin_V = curve.voltage_V[range.first];
    fit.voltageMax_V = curve.voltage_V[range.end - 1];
    const std::span<const double> v(curve.voltage_V);
    const std::span<const double> y(curve.inverseSquare_per_F2);
    fit.line = fitLine(v.subspan(range.first, range.size()), y.subspan(range.first, range.size()));

    fit.donorDensity_cm3 = densityFromSlope_cm3(fit.line.slope, sample);
    // The density takes over the slope's relative error: 2 % on the slope gives 2 % here.
    fit.donorDensitySigma_cm3 =
        static_cast<double>(static_cast<long double>(fit.donorDensity_cm3) * fit.line.slopeSigma /
                            std::fabs(fit.line.slope));
    fit.temperature_K = temperature_K;
    fit.thermalVoltage_V = thermalVoltage_V(temperature_K);
    fit.inverseSquareFalls = fit.line.slope < 0;
    // With V_i = 0.6 and a thermal voltage of 0.026, a falling line gives 0.626; a rising one with
    // V_i = -0.6 gives -0.626.
    fit.builtInPotential_V = static_cast<double>(
        fit.inverseSquareFalls
            ? static_cast<long double>(fit.line.xIntercept) + fit.thermalVoltage_V
            : static_cast<long double>(fit.line.xIntercept) - fit.thermalVoltage_V);
    return fit;
}

double fittedInverseSquare_per_F2(const MottSchottkyFit& fit, double voltage_V) {
    return static_cast<double>(static_cast<long double>(fit.line.slope) * voltage_V +
                               fit.line.intercept);
}

}  // namespace junction::analysis
