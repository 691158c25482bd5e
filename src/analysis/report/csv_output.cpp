/*
 * Writes the measured curve and the doping profile as CSV, one line per point. One header serves
 * the whole report, and the analyses follow one another beneath it; in a grouped report a leading
 * column tells them apart. Groups without an analysis add no lines.
 */
#include "analysis/report/output_buffer.h"
#include "analysis/report/output_formats.h"
#include "analysis/report/report_text.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {

namespace {

// The curve's size bounds the loop, so the profile's depth and density must have an entry for each
// curve point. The prefix already ends in its comma, or is empty.
void appendRows(OutputBuffer& buffer, const Analysis& analysis, const std::string& prefix) {
    std::string& text = buffer.text();
    const MeasuredCurve& curve = analysis.curve;
    const DopingProfile& profile = analysis.profile;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        text += prefix;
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

}  // namespace

void writeCsvProfile(const AnalysisReport& report, std::ostream& out) {
    OutputBuffer buffer(out);
    std::string& text = buffer.text();
    if (report.grouped)
        text += csvField(report.input.groupColumnName) + ',';
    text += "voltage_V,capacitance_F,inverse_square_per_F2,depth_um,density_cm3\n";
    for (const GroupResult& group : report.groups) {
        if (!group.analysis)
            continue;
        // Built once per group, since quoting the same value again for each point would be wasted
        // work.
        const std::string prefix =
            report.grouped ? csvField(groupValueText(group.key)) + "," : std::string();
        appendRows(buffer, *group.analysis, prefix);
    }
}

}  // namespace junction::analysis
