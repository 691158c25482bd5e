/*
 * Builds the plain-text form of a report in a single string and writes it to the stream once, at
 * the end. What was read and the settings come first, then for a grouped report a summary table,
 * then the detail lines group by group, and last the skipped lines and the warnings. A group
 * without an analysis shows its error and line number in both the table and the details. Labelled
 * lines share the column set by appendLabelled, while table rows do their own padding.
 */
#include <cmath>
#include <string>
#include <string_view>

#include "analysis/report/output_formats.h"
#include "analysis/report/printable_text.h"
#include "analysis/report/report_text.h"

namespace junction::analysis {

namespace {

void line(std::string& text, std::string_view label, const std::string& value) {
    appendLabelled(text, label, value);
}

// Adds at least one space even when the value fills its column, so neighbouring cells never run
// together. With width 14, a 9-character value gets 5 spaces and a 16-character one gets 1, which
// shifts the rest of that row.
std::string padded(std::string value, std::size_t width) {
    value.append(width > value.size() ? width - value.size() : 1, ' ');
    return value;
}

// One row per group: value, N, sigma, V_bi, R^2, the straightness verdict.
void groupTable(std::string& text, const AnalysisReport& report) {
    // The name comes from the input, so it is made printable once here and serves both the label
    // line and the table head.
    const std::string column = printableText(report.input.groupColumnName);
    line(text, "groups",
         report.reading.columns.wide()
             ? plural(report.groups.size(), "capacitance column", "capacitance columns")
             : plural(report.groups.size(), "value", "values") + " of " + column);
    constexpr std::size_t kWidth = 14;
    std::string head = padded(column, kWidth) + padded("N (cm^-3)", kWidth) +
                       padded("sigma", kWidth) + padded("V_bi (V)", kWidth) +
                       padded("R^2", kWidth) + "straightness";
    text += head + '\n';
    for (const GroupResult& group : report.groups) {
        std::string row = padded(printableText(groupValueText(group.key)), kWidth);
        // Without an analysis there is no fit to read, so the message takes the place of the
        // number columns.
        if (!group.analysis) {
            row += "line " + std::to_string(group.errorLine) + ": " + group.error;
        } else {
            const MottSchottkyFit& fit = group.analysis->fit;
            row += padded(rounded(fit.donorDensity_cm3, 6), kWidth) +
                   padded(rounded(fit.donorDensitySigma_cm3, 2), kWidth) +
                   padded(rounded(fit.builtInPotential_V, 6), kWidth) +
                   padded(rounded(fit.line.rSquared, 8), kWidth) +
                   std::string(straightnessName(fit.straightness));
        }
        text += row + '\n';
    }
}

}  // namespace

void writeTextReport(const AnalysisReport& report, std::ostream& out) {
    std::string text;
    if (!report.inputName.empty())
        line(text, "input", report.inputName);
    line(text, "read", readText(report.input));
    line(text, "settings", settingsText(report));
    // Only the table and the group headings depend on grouping; the loop below also writes the
    // results of an ungrouped report.
    if (report.grouped)
        groupTable(text, report);
    for (const GroupResult& group : report.groups) {
        if (report.grouped) {
            line(text, "group",
                 groupLabel(report.input, group.key) + " (" + plural(group.rows, "row", "rows") +
                     ")");
        }
        if (!group.analysis) {
            line(text, "error", "line " + std::to_string(group.errorLine) + ": " + group.error);
            // The analysis is empty here and must not be dereferenced below; the groups after it
            // are still written.
            continue;
        }
        for (const ReportLine& entry : analysisLines(*group.analysis))
            line(text, entry.label, entry.value);
    }
    // Shown whenever skipping was asked for, even with a count of zero. The first line number has
    // a meaning only once a line was skipped.
    if (report.reading.skipBadLines) {
        std::string skipped = plural(report.input.skippedLines, "line", "lines");
        if (report.input.skippedLines > 0)
            skipped += ", the first at line " + std::to_string(report.input.firstSkippedLine);
        line(text, "skipped", skipped);
    }
    for (const std::string& warning : report.warnings)
        line(text, "warning", warning);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace junction::analysis
