#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/fit/fit_preview.h"
#include "analysis/reading/measured_table.h"
#include "analysis_window/file_text.h"
#include "analysis_window/measured_points.h"

namespace junction {

// One piece of work for the window, done away from its thread: read a file, read its table,
// analyse it and lay out the points for the charts, each step as far as needed.
struct AnalysisJob {
    // Not empty: the file is read first.
    std::string path;
    // A file still being written: only what precedes its last line end is read.
    bool completeLinesOnly = false;
    // Otherwise the text read before.
    std::shared_ptr<const analysis::InputText> text;
    // When set, this table (read from that text) is used as it is: nothing is read.
    std::shared_ptr<const analysis::MeasuredTable> table;
    analysis::AnalysisOptions options;
    // False while the sample is not known: the table is read and its points laid out, no fit.
    bool analyse = true;
    // How messages name the input: the path as the user gave it.
    std::string inputName;
};

struct AnalysisJobResult {
    bool cancelled = false;
    // Only complete lines were read, and the file ended in a line without its line end.
    bool lastLineOpen = false;
    // The line junction-analyze prints for the failure ("data.csv:17: column 2 ...");
    // empty when the job succeeded.
    std::string error;
    // The same failure without the file's name and line ("--columns Vbias,C: ..."): what the
    // window matches to the setting it is about.
    std::string problem;
    std::shared_ptr<const analysis::InputText> text;
    // The table as read, when it was not analysed (the sample is not known yet); an analysis
    // keeps what it needs of the table in the report's input.
    std::shared_ptr<const analysis::MeasuredTable> table;
    // When the table could not be read: what the reader sees in the text all the same (its
    // headers, for choosing the columns), if anything.
    std::shared_ptr<const analysis::MeasuredTable> inspected;
    // When analysed.
    std::shared_ptr<analysis::AnalysisReport> report;
    // Per group (one without --group-by): its name in a legend (empty without groups) and its
    // points; a group that could not be analysed has none.
    std::vector<std::string> titles;
    std::vector<CurvePoints> points;
    // What dragging the fit range of the report reads, per group (null where a group has no
    // analysis): the preview of a range's fit and where the range lies in depth; and the
    // voltages a dragged edge stops at. They refer to the report's curves.
    std::vector<std::unique_ptr<analysis::FitPreviewer>> previewers;
    std::vector<std::unique_ptr<analysis::DepthRanges>> depthRanges;
    std::vector<double> snapVoltages;
};

// Stops early with cancelled set once control.cancelled is: between reading pieces of the file,
// within the table's reading (per block of lines) and between the analysis's steps.
AnalysisJobResult runAnalysisJob(const AnalysisJob& job, ReadControl& control);

}  // namespace junction
