/*
 * Writes an analysis as one JSON object: the fit's numbers, a few counts, then an array with one
 * record per point of the curve. The text is put together by hand in the output buffer's string,
 * so each piece must bring its own quotes, commas and indentation, and the order of the statements
 * is the order of the output. All floating-point values go through appendJsonNumber, which keeps
 * the result valid JSON when a value is not finite.
 */
#include <cmath>
#include <string_view>

#include "analysis/output_buffer.h"
#include "analysis/output_formats.h"
#include "results/round_trip_text.h"

namespace junction::analysis {

namespace {

// JSON has no NaN or infinity.
void appendJsonNumber(std::string& text, double value) {
    // A NaN or infinite value keeps its key and gets null, so readers find the same members in
    // every report but must accept null for a number.
    if (std::isfinite(value)) {
        appendRoundTripText(text, value);
    } else {
        text += "null";
    }
}

// Counts are written as plain integers, without a detour through double.
void appendCount(std::string& text, std::size_t count) {
    text += std::to_string(count);
}

// The key goes in without escaping, so it must hold no quote, backslash or control character.
// `last` leaves out the comma, which JSON does not allow before a closing brace.
void appendMember(std::string& text, std::string_view indent, std::string_view key, double value,
                  bool last = false) {
    text += indent;
    text += '"';
    text += key;
    text += "\": ";
    appendJsonNumber(text, value);
    text += last ? "\n" : ",\n";
}

std::string_view fitRangeName(FitRangeChoice choice) {
    switch (choice) {
        case FitRangeChoice::Given:
            return "given";
        case FitRangeChoice::AllPoints:
            return "all points";
        case FitRangeChoice::WidestStraightRun:
            return "widest straight run";
    }
    return "";
}

}  // namespace

void writeJsonReport(const Analysis& analysis, std::ostream& out) {
    const MottSchottkyFit& fit = analysis.fit;
    OutputBuffer buffer(out);
    std::string& text = buffer.text();
    const std::string_view in = "    ";
    text += "{\n  \"fit\": {\n";
    appendMember(text, in, "voltage_min_V", fit.voltageMin_V);
    appendMember(text, in, "voltage_max_V", fit.voltageMax_V);
    // appendMember takes doubles only, so counts and strings are written out here with their own
    // quotes and commas.
    text += "    \"points\": ";
    appendCount(text, fit.line.points);
    text += ",\n    \"fit_range\": \"";
    text += fitRangeName(fit.range.choice);
    text += "\",\n";
    appendMember(text, in, "slope_per_F2_V", fit.line.slope);
    appendMember(text, in, "slope_sigma_per_F2_V", fit.line.slopeSigma);
    appendMember(text, in, "intercept_V", fit.line.xIntercept);
    appendMember(text, in, "intercept_sigma_V", fit.line.xInterceptSigma);
    appendMember(text, in, "donor_density_cm3", fit.donorDensity_cm3);
    appendMember(text, in, "donor_density_sigma_cm3", fit.donorDensitySigma_cm3);
    appendMember(text, in, "built_in_potential_V", fit.builtInPotential_V);
    text += "    \"inverse_square\": \"";
    text += fit.inverseSquareFalls ? "falls" : "rises";
    text += "\",\n";
    appendMember(text, in, "thermal_voltage_V", fit.thermalVoltage_V);
    appendMember(text, in, "temperature_K", fit.temperature_K);
    appendMember(text, in, "relative_permittivity", analysis.sample.relativePermittivity);
    appendMember(text, in, "area_m2", analysis.sample.area_m2);
    // The last member of "fit": one added after it must take over the `true`, or the comma between
    // them is missing.
    appendMember(text, in, "r_squared", fit.line.rSquared, true);
    text += "  },\n  \"skipped_lines\": ";
    appendCount(text, analysis.skippedLines);
    text += ",\n  \"profile_window\": ";
    appendCount(text, analysis.profile.window);
    text += ",\n  \"profile_points_without_density\": ";
    appendCount(text, analysis.profile.withoutDensity);
    text += ",\n  \"profile\": [";

    const MeasuredCurve& curve = analysis.curve;
    const DopingProfile& profile = analysis.profile;
    // The curve's size sets the number of records, so the profile's arrays must hold at least as
    // many values, in the same order of points.
    for (std::size_t i = 0; i < curve.size(); ++i) {
        // The comma stands before each record but the first, so none trails the last one, and a
        // curve without points still gives a valid empty array.
        text += i == 0 ? "\n    {\"voltage_V\": " : ",\n    {\"voltage_V\": ";
        appendJsonNumber(text, curve.voltage_V[i]);
        text += ", \"capacitance_F\": ";
        appendJsonNumber(text, curve.capacitance_F[i]);
        text += ", \"inverse_square_per_F2\": ";
        appendJsonNumber(text, curve.inverseSquare_per_F2[i]);
        text += ", \"depth_um\": ";
        appendJsonNumber(text, profile.depth_um[i]);
        text += ", \"density_cm3\": ";
        appendJsonNumber(text, profile.density_cm3[i]);
        text += '}';
        buffer.recordDone();
    }
    text += "\n  ]\n}\n";
}

}  // namespace junction::analysis
