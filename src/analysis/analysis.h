#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit/capacitance_model.h"
#include "analysis/fit/depletion_voltage.h"
#include "analysis/fit/doping_profile.h"
#include "analysis/fit/measured_curve.h"
#include "analysis/fit/mott_schottky.h"
#include "analysis/fit/sample.h"
#include "analysis/reading/measured_table.h"

namespace junction::analysis {

struct VoltageRange {
    double minimum_V;
    double maximum_V;
};

struct AnalysisSettings {
    Sample sample;
    double temperature_K = 300;
    Device device = Device::Schottky;
    std::optional<VoltageRange> fitRange;  // none: chosen from the data
    double straightnessPercent = 10;
    std::size_t profileWindow = 5;
    // A sensor's depletion voltages, only where asked for.
    std::optional<DepletionSettings> depletion;
    // The open correction: the fixture's capacitance without a sensor, taken from every point
    // of the curve before the fit, the profile and the depletion voltages.
    double openCapacitance_F = 0;
    // An open measurement instead of a constant (and before it): the capacitance at each
    // voltage of the curve.
    struct OpenMeasurement {
        std::string name;  // the file, as messages name it
        std::vector<double> voltage_V;
        std::vector<double> capacitance_F;
    };
    std::optional<OpenMeasurement> openMeasurement;
    // The capacitance of the parallel or the series model, converted from the columns the file
    // carries; none: the capacitance column as it is.
    std::optional<CapacitanceModel> model;
    // The measurement frequency where no column gives it, for D from G or Rs.
    std::optional<double> frequency_Hz;
};

// The fit and the profile of one curve.
struct Analysis {
    Sample sample;
    MeasuredCurve curve;
    MottSchottkyFit fit;
    DopingProfile profile;
    std::optional<SensorDepletion> depletion;
    // The measurement frequency of the curve's rows, where the file's frequency column holds
    // one value for them (or --frequency gives it); the source says which.
    std::optional<double> frequency_Hz;
    std::string frequencySource;
    // The automatic range's, points that stand out, results that cannot be physical.
    std::vector<std::string> warnings;
};

// Where a fault of the data as a whole is reported, and how it names things.
struct ErrorContext {
    std::size_t line = 1;      // the line a fault of the data as a whole is reported at
    std::string voltageLabel;  // `column 1 (V_err)`; empty for points from memory
    // The columns a header offers, appended to a fault that suggests other columns were meant
    // (the voltage column holds one value; no capacitance is usable).
    std::string columnHint;
    // The unit the capacitances were read in, for a warning that suggests another.
    std::string capacitanceUnit = "F";
    double unitsPerFarad = 1;
    // Looked at between the steps of an analysis: set, the analysis throws Cancelled.
    const std::atomic<bool>* cancel = nullptr;
};

// Fits the Mott-Schottky line and computes the profile. Throws DataError when the curve cannot
// give a fit: fewer than three usable points in the fit range, all of them at one voltage, or a
// flat 1/C^2.
Analysis analyzeCurve(MeasuredCurve curve, const AnalysisSettings& settings,
                      const ErrorContext& context);

// Fits again with other settings of the fit (range, tolerance, temperature, device), keeping
// the curve, which stays corrected for the open it was analysed with: for a range dragged in a
// window. The profile is computed again only where the
// sign of the slope changes. Throws DataError as analyzeCurve, leaving the analysis as it was.
void refit(Analysis& analysis, const AnalysisSettings& settings, const ErrorContext& context);

// The fitted line from the lowest to the highest measured voltage, to draw over the points.
struct LineSegment {
    double x0;
    double y0;
    double x1;
    double y1;
};
LineSegment fittedLineOverCurve(const Analysis& analysis);

// The analysis of each group of a table: one group, with an empty key, without --group-by.
struct GroupResult {
    GroupKey key;
    std::size_t rows = 0;
    std::optional<Analysis> analysis;
    // When the group could not be analysed: where and why.
    std::size_t errorLine = 0;
    std::string error;
};

// Everything the outputs show: the settings, the account of the input's lines, and the
// analysis of each group. The one result that the command line, the window and the Python
// module present.
struct AnalysisReport {
    std::string inputName;  // the file as the user named it; empty for points from memory
    TableReadOptions reading;
    AnalysisSettings settings;
    MeasuredTable input;      // its rows are given to the groups' curves
    std::string modelSource;  // with --model: the columns its capacitance came from
    bool grouped = false;
    std::vector<GroupResult> groups;
    // The reader's and every group's warnings, in order, each one line.
    std::vector<std::string> warnings;
    // D was had for the rows (from the impedance columns): its warning is judged over the fit
    // range, so another range needs the table analysed again.
    bool dissipationJudged = false;
};

// Reads nothing: analyses the table already read. Without --group-by a fault of the data
// throws DataError; with it, a group that cannot be analysed is reported in its GroupResult
// and DataError is thrown only when no group can be.
AnalysisReport analyzeTable(MeasuredTable table, const TableReadOptions& reading,
                            const AnalysisSettings& settings, std::string inputName);

// Reads the text and analyses it.
AnalysisReport analyzeText(std::string_view text, const TableReadOptions& reading,
                           const AnalysisSettings& settings, std::string inputName);

// Points from memory, in any order: unphysical capacitances are kept and left out as in a
// file, and faults name the 1-based point number as their line.
Analysis analyzePoints(std::vector<double> voltage_V, std::vector<double> capacitance_F,
                       const AnalysisSettings& settings);

}  // namespace junction::analysis
