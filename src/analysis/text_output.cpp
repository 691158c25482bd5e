/*
 * Writes an analysis as labelled lines for a person to read. writeTextReport gathers the report in
 * one string through line, with rounded shortening the numbers and fitRangeText wording how the
 * range was chosen, and sends it to the stream in a single write.
 */
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "analysis/output_formats.h"

namespace junction::analysis {

namespace {

// A value for reading, not for reading back: `digits` significant digits, "." always.
std::string rounded(double value, int digits) {
    // to_chars may write a NaN with a sign or a suffix; this keeps one spelling.
    if (std::isnan(value))
        return "nan";
    // Ample for the few digits asked for here, since the general form turns to an exponent for
    // large and small values: 1.2345678e16 at 6 digits becomes 1.23457e+16.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

// Zero takes the plural, as in "0 lines".
std::string plural(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

void line(std::string& text, std::string_view label, const std::string& value) {
    constexpr std::size_t kLabelWidth = 20;
    text += label;
    // Values line up at column 20, so "R^2" gets 17 spaces; a label of 20 characters or more still
    // gets one.
    text.append(kLabelWidth > label.size() ? kLabelWidth - label.size() : 1, ' ');
    text += value;
    text += '\n';
}

std::string fitRangeText(const Analysis& analysis) {
    const MottSchottkyFit& fit = analysis.fit;
    std::string text = rounded(fit.voltageMin_V, 6) + " V to " + rounded(fit.voltageMax_V, 6) +
                       " V, " + std::to_string(fit.line.points) + " of " +
                       plural(analysis.curve.size(), "point", "points");
    // Each listed choice returns with its reason; any other value falls through to the bare range.
    switch (fit.range.choice) {
        case FitRangeChoice::Given:
            return text + " (given)";
        case FitRangeChoice::AllPoints:
            return text + " (automatic: 1/C^2 is straight over all points)";
        case FitRangeChoice::WidestStraightRun:
            // The tolerance is a fraction, shown in percent: 0.05 would read as 5 %.
            return text + " (automatic: the widest run where the local density stays within " +
                   rounded(kStraightTolerance * 100, 3) + " %)";
    }
    return text;
}

}  // namespace

void writeTextReport(const Analysis& analysis, const ReportOptions& options, std::ostream& out) {
    const MottSchottkyFit& fit = analysis.fit;
    std::string text;
    line(text, "fit range", fitRangeText(analysis));
    line(text, "donor density N",
         rounded(fit.donorDensity_cm3, 6) + " +/- " + rounded(fit.donorDensitySigma_cm3, 2) +
             " cm^-3");
    line(text, "intercept V_i",
         rounded(fit.line.xIntercept, 6) + " +/- " + rounded(fit.line.xInterceptSigma, 2) + " V");
    // Only states the relation, so the sign here must agree with how builtInPotential_V was
    // computed.
    line(text, "built-in V_bi",
         rounded(fit.builtInPotential_V, 6) + " V = V_i " + (fit.inverseSquareFalls ? "+" : "-") +
             " kT/q (1/C^2 " + (fit.inverseSquareFalls ? "falls" : "rises") + " with V); kT/q = " +
             rounded(fit.thermalVoltage_V, 6) + " V at " + rounded(fit.temperature_K, 6) + " K");
    line(text, "R^2", rounded(fit.line.rSquared, 8));
    line(text, "profile",
         plural(analysis.curve.size(), "point", "points") + ", " +
             std::to_string(analysis.profile.withoutDensity) + " without a density (window " +
             std::to_string(analysis.profile.window) + ")");
    // The line appears even when nothing was skipped, which tells the reader that skipping was on.
    if (options.skipBadLines) {
        std::string skipped = plural(analysis.skippedLines, "line", "lines");
        if (analysis.skippedLines > 0)
            skipped += ", the first at line " + std::to_string(analysis.firstSkippedLine);
        line(text, "skipped", skipped);
    }
    // An unformatted write, so a width or fill set on the stream does not alter the report.
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace junction::analysis
