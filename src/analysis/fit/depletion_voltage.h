#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/fit/depletion_ranges.h"
#include "analysis/fit/line_intersection.h"
#include "analysis/fit/sample.h"

namespace junction::analysis {

// How the kink of full depletion is found: two lines on 1/C^2 against |V|, or on log C against
// log |V|.
enum class DepletionMethod { InverseSquare, LogLog };
std::optional<DepletionMethod> depletionMethodNamed(std::string_view name);  // "inverse-square"
std::string_view depletionMethodName(DepletionMethod method);                // or "log-log"

// The carriers whose mobility turns the effective doping into a resistivity.
enum class Carrier { Electrons, Holes };
std::optional<Carrier> carrierNamed(std::string_view name);  // "electrons" or "holes"
std::string_view carrierName(Carrier carrier);
// Silicon's mobilities at 300 K in cm^2/(V s), not scaled with the temperature.
double defaultMobility_cm2_per_Vs(Carrier carrier);
// 1 / (q mu N) in kilohm centimetres.
double resistivity_kOhm_cm(double density_cm3, double mobility_cm2_per_Vs);

struct DepletionSettings {
    DepletionMethod method = DepletionMethod::InverseSquare;
    std::optional<DepletionRanges> ranges;  // none: chosen from the data
    Carrier carrier = Carrier::Holes;
    std::optional<double> mobility_cm2_per_Vs;  // none: the carrier's default
    // A plateau (or a gain layer) is flat where its line's slope is at most this fraction of the
    // steep line's, by an upper bound of two standard errors.
    double flatSlopeFraction = 0.1;
};

// A kink between a flatter and a steeper line: the full depletion voltage (the rise, then the
// plateau) or the gain layer's (the gain layer, then the steep drop of C).
struct DepletionKink {
    bool found = false;
    std::string reason;  // why there is none: "no plateau", "no knee", "too noisy to tell", ...
    // With the sign of the file; NaN where not found.
    double voltage_V = 0;
    double sigma_V = 0;
    // The points of the two lines, in the file's voltages: the one nearer 0 V first. Empty
    // (zero points) where no lines were fitted.
    BiasRange nearRange;
    BiasRange farRange;
    std::size_t nearPoints = 0;
    std::size_t farPoints = 0;
    // The two lines as fitted, for drawing them: 1/C^2 in F^-2 against |V|, or for full
    // depletion by log-log, ln(C / F) against ln(|V| / V). No points where none was fitted.
    CentredLine nearLine;
    CentredLine farLine;
    bool logLog = false;
    // The flatter line's slope over the steeper one's, with its standard error: the evidence.
    double flatSlopeRatio = 0;
    double flatSlopeRatioSigma = 0;
    bool rangesGiven = false;
};

struct SensorDepletion {
    DepletionMethod method = DepletionMethod::InverseSquare;
    bool negativeBias = false;  // reverse bias written as negative volts
    DepletionKink gainLayer;    // V_gl, found only for a gain layer (an LGAD)
    DepletionKink fullDepletion;
    // From the plateau, where full depletion is found; NaN otherwise.
    double plateauCapacitance_F = 0;
    double plateauCapacitanceSigma_F = 0;
    double thickness_um = 0;  // eps A / C_plateau
    double thicknessSigma_um = 0;
    double effectiveDoping_cm3 = 0;  // 2 eps (V_fd - V_gl) / (q d^2), V_gl = 0 without a gain layer
    double effectiveDopingSigma_cm3 = 0;
    Carrier carrier = Carrier::Holes;
    double mobility_cm2_per_Vs = 0;
    double resistivity_kOhm_cm = 0;  // 1 / (q mu N_eff)
    double resistivitySigma_kOhm_cm = 0;
    // Points left out (forward bias, 0 V in log-log) and doubts about ranges given by hand.
    std::vector<std::string> warnings;
};

// The depletion voltages of a sensor's C-V curve, in any order of voltage; reverse bias may be
// written as positive or negative volts (the side with the larger |V| is taken as reverse bias,
// the other side left out with a warning). The gain layer's kink is taken on 1/C^2, where both
// its lines are straight for an abrupt layer, whatever the method of full depletion.
SensorDepletion sensorDepletion(std::span<const double> voltage_V,
                                std::span<const double> capacitance_F, const Sample& sample,
                                const DepletionSettings& settings);

}  // namespace junction::analysis
