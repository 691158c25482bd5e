#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/reading/measured_table.h"

namespace junction::analysis {

// The settings of one analysis as junction-analyze's options give them: the same parsing for
// the command line and for the window's controls, so that both refuse a value with the same
// words.
struct AnalysisOptions {
    TableReadOptions reading;
    AnalysisSettings settings;
    // As the user wrote them, to write the options out again.
    std::optional<std::string> permittivityText;
    std::optional<std::string> areaText;
    std::optional<std::string> temperatureText;
    std::optional<std::string> fitRangeText;
    std::optional<std::string> straightnessText;
    std::optional<std::string> columnsText;
    std::optional<std::string> depletionRangesText;
    std::optional<std::string> mobilityText;
    std::optional<std::string> openText;
    std::optional<std::string> frequencyText;
    // --open FILE: the open measurement's file, for the front end to read into
    // settings.openMeasurement (readOpenMeasurement).
    std::optional<std::string> openFile;
};

// Whether --name is one of the analysis's options that take a value (--columns, --where, ...).
bool isAnalysisOption(std::string_view name);
// Whether --name is one of the analysis's flags (--skip-bad-lines).
bool isAnalysisFlag(std::string_view name);

// Applies one option and its value (for a flag, the value is ignored). False, with problem set
// to the message junction-analyze prints, when the value is wrong; options are then unchanged.
bool applyAnalysisOption(std::string_view name, std::string_view value, AnalysisOptions& options,
                         std::string& problem);

// The same options given as values rather than text (from Python): the same checks and
// messages; the text kept to write the option out is the value's shortest round-trip form.
// setNumberOption takes the options of numbers and the area in square metres.
bool setNumberOption(std::string_view name, double value, AnalysisOptions& options,
                     std::string& problem);
bool setWholeNumberOption(std::string_view name, long long value, AnalysisOptions& options,
                          std::string& problem);
bool setFitRange(double minimum_V, double maximum_V, AnalysisOptions& options,
                 std::string& problem);
bool setDepletionRanges(BiasRange rise, BiasRange plateau, AnalysisOptions& options,
                        std::string& problem);

// --open FILE, whatever the file's name looks like (a capacitance's text included).
void setOpenMeasurementFile(std::string path, AnalysisOptions& options);

// What is missing for an analysis (the permittivity, the area), as the command line says it;
// empty when nothing is.
std::string missingAnalysisOption(const AnalysisOptions& options);

// The options that give these settings, each an argument ("--area=0.785mm2"), in a fixed
// order; options at their defaults are left out.
std::vector<std::string> analysisArguments(const AnalysisOptions& options);

// Reads the open measurement of --open FILE into the settings, with the reading options of the
// measured file but one curve (no groups, columns, block); "" when done or not asked for, else
// the line that says why not, naming the file (and the line).
std::string readOpenMeasurement(AnalysisOptions& options);

// One argument quoted for a POSIX shell where it needs it.
std::string shellQuoted(std::string_view argument);

}  // namespace junction::analysis
