#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace junction::analysis {

// What an LCR meter's column holds.
enum class ImpedanceQuantity {
    ParallelCapacitance,  // Cp, F
    SeriesCapacitance,    // Cs, F
    Dissipation,          // D, no unit
    Conductance,          // G (parallel), S
    ParallelResistance,   // Rp, ohm
    SeriesResistance,     // Rs or R, ohm
    Reactance,            // X (series), ohm
    Impedance,            // |Z|, ohm
    PhaseAngle,           // theta, radians once read
    Frequency,            // Hz
    Voltage,              // V, Vbias, V_detector, V
};

// A header recognised: the quantity, and the factor that takes the header's unit to the SI
// unit above (1e-12 for "Cp [pF]", pi/180 for "theta [deg]" and a bare theta).
struct ImpedanceColumn {
    ImpedanceQuantity quantity = ImpedanceQuantity::ParallelCapacitance;
    double toSi = 1;
};

// Reads a header name, case aside, with an optional unit in brackets or parentheses:
// "Cp [F]", "cs(pF)", "D", "G(S)", "Rs", "X", "Z", "theta", "θ [rad]", "Freq [kHz]",
// "V_detector". Nothing for a name of no such quantity; a known name with a unit of another
// quantity is a problem ("G [pF]": pF is no unit of a conductance).
struct ImpedanceHeader {
    std::optional<ImpedanceColumn> column;
    std::string problem;
};
ImpedanceHeader impedanceColumnNamed(std::string_view header);

// The capacitance the analysis reads: the parallel (Cp, the default) or the series model (Cs).
enum class CapacitanceModel { Parallel, Series };
std::optional<CapacitanceModel> capacitanceModelNamed(std::string_view name);  // parallel|series
std::string_view capacitanceModelName(CapacitanceModel model);

// The columns a file holds, in SI units, one value per row; an absent column is empty.
struct ImpedanceRows {
    std::span<const double> parallelCapacitance_F = {};
    std::span<const double> seriesCapacitance_F = {};
    std::span<const double> dissipation = {};
    std::span<const double> conductance_S = {};
    std::span<const double> parallelResistance_Ohm = {};
    std::span<const double> seriesResistance_Ohm = {};
    std::span<const double> reactance_Ohm = {};
    std::span<const double> impedance_Ohm = {};
    std::span<const double> phase_rad = {};
    std::span<const double> frequency_Hz = {};
};

// The model's capacitance of each row, and D where the columns give it. The two models are
// one impedance: Cp = Cs / (1 + D^2); D = G / (w Cp) = 1 / (w Cp Rp) = w Cs Rs = R / |X|;
// Cs = -1 / (w X); R = |Z| cos theta, X = |Z| sin theta; w = 2 pi f from the frequency column,
// else the frequency given.
struct ModelCapacitance {
    std::vector<double> capacitance_F;
    std::vector<double> dissipation;  // empty where no column gives D
    std::string source;               // the columns used, as "Cs, D"
    std::string problem;              // one line; empty when the capacitance is there
};
ModelCapacitance modelCapacitance(const ImpedanceRows& rows, CapacitanceModel model,
                                  std::optional<double> frequency_Hz);

// D above which the model matters: Cp and Cs then differ by more than 1 %.
inline constexpr double kDistortingDissipation = 0.1;

// A warning where D exceeds kDistortingDissipation at a voltage in [minimum, maximum] (the fit
// range), naming the largest; nothing otherwise.
std::optional<std::string> dissipationWarning(std::span<const double> voltage_V,
                                              std::span<const double> dissipation, double minimum_V,
                                              double maximum_V);

// With rows at several frequencies: the median D at each. Where it rises with the frequency
// a series resistance is the likely cause, where it falls a leakage (a parallel conductance);
// nothing for one frequency or no clear trend.
std::optional<std::string> dissipationTrend(std::span<const double> frequency_Hz,
                                            std::span<const double> dissipation);

}  // namespace junction::analysis
