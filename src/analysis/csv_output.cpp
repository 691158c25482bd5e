/*
 * Writes an analysed curve as CSV text: a fixed header line, then one row per measured point with
 * the measured columns first and the profile's depth and density after them.
 */
#include "analysis/output_buffer.h"
#include "analysis/output_formats.h"
#include "results/round_trip_text.h"

namespace junction::analysis {

void writeCsvProfile(const Analysis& analysis, std::ostream& out) {
    const MeasuredCurve& curve = analysis.curve;
    const DopingProfile& profile = analysis.profile;
    OutputBuffer buffer(out);
    std::string& text = buffer.text();
    text += "voltage_V,capacitance_F,inverse_square_per_F2,depth_um,density_cm3\n";
    // One index serves both structures, so the depth and density vectors must hold an entry for
    // each point of the curve.
    for (std::size_t i = 0; i < curve.size(); ++i) {
        appendRoundTripText(text, curve.voltage_V[i]);
        text += ',';
        appendRoundTripText(text, curve.capacitance_F[i]);
        text += ',';
        appendRoundTripText(text, curve.inverseSquare_per_F2[i]);
        text += ',';
        appendRoundTripText(text, profile.depth_um[i]);
        text += ',';
        appendRoundTripText(text, profile.density_cm3[i]);
        text += '\n';
        buffer.recordDone();
    }
}

}  // namespace junction::analysis
