#pragma once

#include <optional>
#include <ostream>
#include <string_view>

#include "analysis/analysis.h"

namespace junction::analysis {

enum class OutputFormat { Text, Csv, Json };

std::optional<OutputFormat> outputFormatNamed(std::string_view name);

// What the reading did, for the text's line on skipped lines (shown when skipping was asked).
struct ReportOptions {
    bool skipBadLines = false;
};

// A few aligned lines for a person: fit range, N, V_i, V_bi, R^2, the profile's gaps.
void writeTextReport(const Analysis& analysis, const ReportOptions& options, std::ostream& out);

// The profile: voltage_V,capacitance_F,inverse_square_per_F2,depth_um,density_cm3 and one row
// per point, numbers in shortest round-trip form, "nan" where there is no density.
void writeCsvProfile(const Analysis& analysis, std::ostream& out);

// {"fit": {...}, "skipped_lines": n, ..., "profile": [{...}, ...]}, numbers in shortest
// round-trip form, null for NaN.
void writeJsonReport(const Analysis& analysis, std::ostream& out);

void writeReport(OutputFormat format, const Analysis& analysis, const ReportOptions& options,
                 std::ostream& out);

}  // namespace junction::analysis
