/*
 * Turns the fitted depletion voltages of a sensor into marks, sampled lines and draggable ranges
 * for the charts. Each kink has a near and a far line, and both are sampled by the same helper,
 * which converts the fitted quantity to capacitance and 1/C^2. The gain layer is drawn only when
 * its voltage was found, while full depletion keeps its lines and ranges without one.
 */
#include "analysis_window/depletion_drawing.h"

#include <cmath>
#include <cstdio>

namespace junction {

namespace {

constexpr double kPicofaradsPerFarad = 1e12;

// The line at evenly spaced voltages of the range, in the file's sign; log-log has no value at
// 0 V, and a 1/C^2 at or below zero no capacitance: those voltages are left out.
DepletionLine drawnLine(const analysis::CentredLine& line, const analysis::BiasRange& range,
                        bool logLog, std::size_t points) {
    DepletionLine drawn;
    // Two points are the fewest that span a range; one would divide by zero in the step below.
    if (line.points == 0 || points < 2)
        return drawn;
    for (std::size_t i = 0; i < points; ++i) {
        const double v = range.minimum_V + (range.maximum_V - range.minimum_V) *
                                               static_cast<double>(i) /
                                               static_cast<double>(points - 1);
        const double magnitude = std::fabs(v);
        double capacitance = NAN;
        double inverseSquare = NAN;
        // A log-log line gives ln C over ln |V|, so 1/C^2 is exp(-2 ln C). The other kind gives
        // 1/C^2 over |V| directly, and C follows from its root.
        if (logLog) {
            if (!(magnitude > 0))
                continue;
            const double logC = line.at(std::log(magnitude));
            capacitance = std::exp(logC);
            inverseSquare = std::exp(-2 * logC);
        } else {
            inverseSquare = line.at(magnitude);
            if (!(inverseSquare > 0))
                continue;
            capacitance = 1 / std::sqrt(inverseSquare);
        }
        // The exponentials can overflow. Skipping the voltage before any push keeps the three
        // vectors equally long.
        if (!std::isfinite(capacitance) || !std::isfinite(inverseSquare))
            continue;
        drawn.voltage_V.push_back(v);
        drawn.capacitance_pF.push_back(capacitance * kPicofaradsPerFarad);
        drawn.inverseSquare_per_F2.push_back(inverseSquare);
    }
    return drawn;
}

// A kink is drawn with both of its lines or with none.
bool fitted(const analysis::DepletionKink& kink) {
    return kink.nearLine.points > 0 && kink.farLine.points > 0;
}

}  // namespace

DepletionDrawing depletionDrawing(const analysis::SensorDepletion& depletion,
                                  std::size_t pointsPerLine) {
    DepletionDrawing drawing;
    const analysis::DepletionKink& gain = depletion.gainLayer;
    const analysis::DepletionKink& full = depletion.fullDepletion;
    if (gain.found) {
        drawing.marks.push_back({"V_gl", gain.voltage_V});
        if (fitted(gain)) {
            drawing.gainLayerLines.push_back(
                drawnLine(gain.nearLine, gain.nearRange, gain.logLog, pointsPerLine));
            drawing.gainLayerLines.push_back(
                drawnLine(gain.farLine, gain.farRange, gain.logLog, pointsPerLine));
        }
    }
    if (full.found)
        drawing.marks.push_back({"V_fd", full.voltage_V});
    // A voltage not found still shows its lines and ranges: they are what the user moves.
    if (fitted(full)) {
        drawing.fullDepletionLines.push_back(
            drawnLine(full.nearLine, full.nearRange, full.logLog, pointsPerLine));
        drawing.fullDepletionLines.push_back(
            drawnLine(full.farLine, full.farRange, full.logLog, pointsPerLine));
    }
    // The ranges depend on the points counted in them, not on the voltage being found, and are set
    // together or not at all.
    if (full.nearPoints > 0 && full.farPoints > 0) {
        drawing.rise = VoltageBand{full.nearRange.minimum_V, full.nearRange.maximum_V};
        drawing.plateau = VoltageBand{full.farRange.minimum_V, full.farRange.maximum_V};
    }
    return drawing;
}

// Three significant digits, not decimals: -67.84 becomes -67.8, and 1234 becomes 1.23e+03.
std::string voltageTitle(const std::string& name, double voltage_V,
                         const std::string& decimalSeparator) {
    char number[32];
    std::snprintf(number, sizeof number, "%.3g", voltage_V);
    std::string text = number;
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return name + " = " + text + " V";
}

}  // namespace junction
