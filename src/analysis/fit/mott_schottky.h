#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "analysis/fit/fit_range.h"
#include "analysis/fit/line_fit.h"
#include "analysis/fit/measured_curve.h"
#include "analysis/fit/sample.h"

namespace junction::analysis {

// The kind of junction, for the thermal term of the built-in potential: kT/q for a Schottky
// barrier, 2kT/q for a one-sided abrupt p-n junction.
enum class Device { Schottky, PN };
std::optional<Device> deviceNamed(std::string_view name);  // "schottky" or "pn"
std::string_view deviceName(Device device);

// The density of one segment of the range, for information beside the straightness test.
struct DensitySegment {
    double voltageMin_V = 0;
    double voltageMax_V = 0;
    std::size_t points = 0;
    double donorDensity_cm3 = 0;  // NaN where the segment's line has no density
    double donorDensitySigma_cm3 = 0;
    // Not clearly off the range's density (see segmentClearlyOff).
    bool within = false;
};

// The verdict of the straightness test over a range: straight only where the data show it with
// margin. The slope of 1/C^2 changes by `change` +/- `sigma` from one end to the other; within
// the tolerance t: straight when |change| + 2 sigma <= t, bent when |change| - 2 sigma > t, too
// noisy to tell between the two. A point far off the others' scatter keeps a range from being
// straight whatever the rest says.
enum class Straightness { NotTested, Straight, Bent, TooNoisy, PointStandsOut };
std::string_view straightnessName(Straightness verdict);

// The Mott-Schottky line 1/C^2 = a + b V over a fit range, and what it says about the junction.
struct MottSchottkyFit {
    FitRange range;
    double voltageMin_V = 0;
    double voltageMax_V = 0;
    std::size_t voltages = 0;  // distinct voltages in the range
    LineFit line;              // slope in F^-2 V^-1, intercept in F^-2, xIntercept: V_i in volts
    double donorDensity_cm3 = 0;
    double donorDensitySigma_cm3 = 0;
    double temperature_K = 0;
    double thermalVoltage_V = 0;  // kT/q
    Device device = Device::Schottky;
    double thermalTerm_V = 0;  // kT/q for a Schottky barrier, 2kT/q for a p-n junction
    // 1/C^2 falls with V (reverse bias at negative V): V_bi = V_i + term; where it rises
    // (reverse bias written as positive volts): V_bi = -V_i + term.
    bool inverseSquareFalls = true;
    double builtInPotential_V = 0;
    // The depletion depth over the range's points, in micrometres.
    double depthMin_um = 0;
    double depthMax_um = 0;

    // The straightness test over the range (not made when it has too few voltages).
    double tolerance = 0;
    Straightness straightness = Straightness::NotTested;
    double slopeChange = 0;  // NaN when not made
    double slopeChangeSigma = 0;
    std::vector<StandingOutPoint> standingOut;  // largest first
    bool straight = false;                      // straightness == Straight
    // For information: the densities of consecutive segments of the range.
    std::vector<DensitySegment> segments;
    double densitySpread = 0;  // largest over smallest segment density; NaN without segments
};

// Fits the range's points (at least three, two voltages; the line may be flat) and runs the
// straightness test over it.
MottSchottkyFit fitMottSchottky(const MeasuredCurve& curve, const FitRange& range,
                                const Sample& sample, double temperature_K, Device device,
                                double tolerance);

// The term V_bi adds to V_i: kT/q for a Schottky barrier, 2kT/q for a one-sided p-n junction.
double thermalTerm_V(double temperature_K, Device device);

// 1/C^2 on the fitted line at voltage V, in F^-2.
double fittedInverseSquare_per_F2(const MottSchottkyFit& fit, double voltage_V);

// The capacitance the depletion formula gives at voltage V for the fitted density and built-in
// potential, with the exact constants: A sqrt(q eps0 er N / (2 (V_bi - term - V))) for reverse
// bias at negative V, V mirrored where 1/C^2 rises. NaN where the junction is not depleted.
double idealCapacitance_F(const MottSchottkyFit& fit, const Sample& sample, double voltage_V);

}  // namespace junction::analysis
