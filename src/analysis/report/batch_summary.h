#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"

namespace junction::analysis {

// One row of the summary of a lot of files: a file, or one group (a wide table's column) of it.
// Numbers are NaN where there are none: a failed file or group, a voltage not asked for or not
// found.
struct SummaryRow {
    std::string file;   // as the user named it
    std::string group;  // the group's value; empty for a file without groups
    bool analysed = false;
    double donorDensity_cm3;
    double donorDensitySigma_cm3;
    double intercept_V;
    double builtIn_V;
    double gainLayer_V;
    double gainLayerSigma_V;
    double fullDepletion_V;
    double fullDepletionSigma_V;
    double fitMin_V;
    double fitMax_V;
    std::size_t fitPoints = 0;
    std::string fitRange;      // how the range was chosen: "given", "all points", ...
    std::string straightness;  // the range's verdict
    std::size_t warnings = 0;
    std::string firstWarning;
    // Why there is no analysis: the line (0 when the file could not be read) and the message.
    std::size_t errorLine = 0;
    std::string error;
};

// The rows of one analysed file: one, or one per group.
std::vector<SummaryRow> summaryRows(const AnalysisReport& report);
// The row of a file that could not be read (line 0) or analysed.
SummaryRow failedFileRow(std::string file, std::size_t line, std::string error);

// The error as the text outputs write it: "line 3: message", or the message alone.
std::string summaryErrorText(const SummaryRow& row);

// The summary as aligned text: a line counting the files, then a table with a row per file
// or group. The V_gl and V_fd columns only where depletion voltages were asked for.
void appendTextSummary(std::string& text, const std::vector<SummaryRow>& rows, std::size_t files,
                       bool depletion);

// The CSV summary: a header naming the columns, file first, then one line per row.
void appendCsvSummaryHeader(std::string& text);
void appendCsvSummaryRow(std::string& text, const SummaryRow& row);

// One member of {"files": [...]}: the file's JSON object (writeJsonReport's text) with its name
// first, indented to sit in the list.
void appendJsonFileEntry(std::string& text, std::string_view file, std::string_view reportJson);
// The member of a file that failed: {"file": ..., "error": {"line": n, "message": ...}}, "line"
// left out when the file could not be read.
void appendJsonFailedFile(std::string& text, std::string_view file, std::size_t line,
                          std::string_view error);

}  // namespace junction::analysis
