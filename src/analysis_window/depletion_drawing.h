#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit/depletion_voltage.h"
#include "analysis_window/band_limits.h"

namespace junction {

// A line of a depletion voltage's kink as the charts draw it, over the voltages it was fitted
// to: its capacitance (C-V chart) and its 1/C^2 (Mott-Schottky chart) at each voltage.
struct DepletionLine {
    std::vector<double> voltage_V;
    std::vector<double> capacitance_pF;
    std::vector<double> inverseSquare_per_F2;
};

// What the charts show of a sensor's depletion voltages.
struct DepletionDrawing {
    // The voltages found, with their names: "V_gl", "V_fd".
    struct Mark {
        std::string name;
        double voltage_V = 0;
    };
    std::vector<Mark> marks;
    // The gain layer's two lines (where it was found), then the rise and the plateau (where
    // they were fitted).
    std::vector<DepletionLine> gainLayerLines;
    std::vector<DepletionLine> fullDepletionLines;
    // The rise and plateau of full depletion, where lines were fitted to them: the ranges the
    // user drags.
    std::optional<VoltageBand> rise;
    std::optional<VoltageBand> plateau;
};

DepletionDrawing depletionDrawing(const analysis::SensorDepletion& depletion,
                                  std::size_t pointsPerLine);

// "V_fd = -67.8 V": three digits, the decimal separator given.
std::string voltageTitle(const std::string& name, double voltage_V,
                         const std::string& decimalSeparator);

}  // namespace junction
