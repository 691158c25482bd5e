#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "analysis/analysis.h"

namespace junction::analysis {

enum class OutputFormat { Text, Csv, Json };

std::optional<OutputFormat> outputFormatNamed(std::string_view name);
// By a file name's extension (.txt, .csv, .json, in any case); text for any other.
OutputFormat outputFormatOfFile(std::string_view path);

// Aligned lines for a person: what was read and with which settings, then per group the fit
// range and how it was chosen, the straightness verdict and the density spread, N, V_i, V_bi, R^2,
// the depth range and the profile's gaps, then the warnings. ASCII only.
void writeTextReport(const AnalysisReport& report, std::ostream& out);

// The profile: voltage_V,capacitance_F,inverse_square_per_F2,depth_um,density_cm3 and one row
// per point, numbers in shortest round-trip form, "nan" where there is none; with groups, a
// first column named after the group column.
void writeCsvProfile(const AnalysisReport& report, std::ostream& out);

// {"fit": {...}, "skipped_lines": n, ..., "profile": [...], "input": {...}, ...}; with groups,
// "groups": [{"value": ..., "fit": {...}, "profile": [...]}] instead of fit and profile.
// Doubles in shortest round-trip form, with ".0" when whole (-17.0); counts as integers; null
// for NaN. Without profiles, each "profile" is [] (the Python module has the arrays).
void writeJsonReport(const AnalysisReport& report, std::ostream& out, bool withProfiles = true);

void writeReport(OutputFormat format, const AnalysisReport& report, std::ostream& out);

// The "fit" object of one analysis, as writeJsonReport writes it (indent: of its braces).
void appendJsonFit(std::string& text, const Analysis& analysis, std::string_view indent);

// What the reader sees in a table, for --inspect: separator and decimal mark, the blocks with
// their lines, headers and units, the metadata lines, the holds, and the values of the other
// columns. Text or JSON (CSV is not offered).
void writeInspection(OutputFormat format, const MeasuredTable& table, const std::string& inputName,
                     std::ostream& out);

}  // namespace junction::analysis
