#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/reading/input_text.h"
#include "analysis/reading/measured_table.h"

namespace junction::analysis {

// Why an input gave no report, for every front end to present in its own way.
struct Failure {
    // The file at fault as messages name it: the input, or the open measurement of --open FILE.
    std::string name;
    bool inOpenMeasurement = false;
    std::size_t line = 0;  // 1-based; 0 for a fault of the file as a whole
    std::string message;   // without the name and the line
    // The file could not be read at all, with the errno behind it where there is one.
    bool unreadable = false;
    int errorNumber = 0;
    // The one line junction-analyze prints: "data.csv:17: message", control bytes escaped.
    std::string text;
};

// A fault at a line of the named file (line 0: of the file as a whole).
Failure failureAt(const std::string& name, std::size_t line, const std::string& message);

// What a caller on another thread shares with the analysis: whether it is still wanted, and how
// far the reading is. Either may be null.
struct AnalysisHooks {
    const std::atomic<bool>* cancel = nullptr;
    std::atomic<std::size_t>* bytesParsed = nullptr;
};

// A report, or the failure that stopped it.
struct AnalysisOutcome {
    std::optional<AnalysisReport> report;
    std::optional<Failure> failure;
};

// Reads the open measurement of --open FILE into options.settings, once for all the inputs
// analysed with these options, with the reading options of the measured file but as one curve
// (no groups, columns, block). Nothing when done or not asked for.
std::optional<Failure> loadOpenMeasurement(AnalysisOptions& options);

// The one way from an input to its report: reads the table (unless given one), reads the open
// measurement where the options name one that is not loaded yet, and analyses. name is the input
// as the user named it. Throws Cancelled once hooks.cancel is set; every fault of the input
// comes back as the failure.
AnalysisOutcome analyzeInput(std::string_view text, const std::string& name,
                             const AnalysisOptions& options, const AnalysisHooks& hooks = {});
// The same from a file read whole: a file that could not be read is the failure, and the text
// is released once the table is read, before the analysis grows.
AnalysisOutcome analyzeInput(InputText& input, const std::string& name,
                             const AnalysisOptions& options, const AnalysisHooks& hooks = {});
// The same from a table read before, whose rows the report takes.
AnalysisOutcome analyzeInput(MeasuredTable table, const std::string& name,
                             const AnalysisOptions& options, const AnalysisHooks& hooks = {});

}  // namespace junction::analysis
