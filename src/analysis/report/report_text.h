#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/reading/measured_table.h"

namespace junction::analysis {

// Pieces of text the outputs share. Values for reading, not for reading back: `digits`
// significant digits, "." always, "nan" for NaN.
std::string rounded(double value, int digits);

// One line of the text outputs: the label padded to a column of its own, then the value.
void appendLabelled(std::string& text, std::string_view label, const std::string& value);

// "1 point", "2 points".
std::string plural(std::size_t count, std::string_view one, std::string_view many);

// "151-1151", or "151" for one line.
std::string linesText(const LineRange& range);
std::string linesText(const std::vector<LineRange>& ranges);

// "tab", "semicolon", "comma" or "blanks".
std::string_view separatorName(FieldSeparator separator);

// The columns as the user chose them: "Vbias,Cp" or "1,2".
std::string columnsText(const ColumnChoice& columns);

// What was read, in one line: "1001 rows in block 1 (lines 151-1151); block 2 (lines
// 1409-2409) repeats block 1; 148 metadata lines".
std::string readText(const MeasuredTable& table);

// The settings in one line: "permittivity 11.9, area 7.85e-07 m^2, temperature 300 K, ...".
std::string settingsText(const AnalysisReport& report);

// The name of the fit range's choice, as JSON gives it: "given", "all points", ...
std::string_view fitRangeName(FitRangeChoice choice);

// The text lines of one group's analysis: fit range, spread, N, V_i, V_bi, R^2, depths,
// profile, unphysical points.
struct ReportLine {
    std::string label;
    std::string value;
};
std::vector<ReportLine> analysisLines(const Analysis& analysis);

// A CSV field: quoted where it holds a separator, a quote or a line end.
std::string csvField(std::string_view text);

// A group's value as the outputs write it: the number, or the text.
std::string groupValueText(const GroupKey& key);

// How outputs, warnings, legends and previews name a group: "Freq=1000", the column's name and
// a text value escaped as a terminal may show them.
std::string groupLabel(const MeasuredTable& table, const GroupKey& key);

}  // namespace junction::analysis
