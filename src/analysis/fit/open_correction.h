#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace junction::analysis {

// A capacitance with its unit, as "0.35pF", "350 fF" or "3.5e-13F": the open (stray)
// capacitance of the probe station. On bad text, nothing, with problem set to one line.
std::optional<double> parseOpenCapacitance_F(std::string_view text, std::string& problem);

// The capacitances less the open's. A constant open is taken from every point; an open
// measurement gives the value at each voltage, which it must hold exactly (never interpolated):
// a voltage it lacks, or holds twice with different values, is the problem, naming the voltage.
struct OpenCorrected {
    std::vector<double> capacitance_F;
    std::string problem;  // one line; empty when corrected
};
OpenCorrected subtractOpen(std::span<const double> voltage_V, std::span<const double> capacitance_F,
                           double open_F);
OpenCorrected subtractOpen(std::span<const double> voltage_V, std::span<const double> capacitance_F,
                           std::span<const double> openVoltage_V,
                           std::span<const double> openCapacitance_F);

}  // namespace junction::analysis
