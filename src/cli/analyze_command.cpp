/*
 * Carries out one parsed command line: it prints help or a usage error, opens the window, hands
 * several files to the batch, or inspects or analyses a single file itself. The open measurement
 * is loaded into the options before they are passed on, so the window, the batch and the single
 * file all work with it. Results go to out and complaints to err, and each path ends in the exit
 * status that main returns.
 */
#include "cli/analyze_command.h"

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/analyze_input.h"
#include "analysis/data_error.h"
#include "analysis/reading/input_text.h"
#include "analysis/reading/table_reader.h"
#include "analysis/report/output_formats.h"
#include "analysis/report/printable_text.h"
#include "analysis/report/report_text.h"
#include "cli/analyze_batch.h"
#include "cli/analyze_command_line.h"
#include "cli/plot_loader.h"
#include "cli/window_loader.h"

namespace junction {

namespace {

// The analysis drawn by the analysis window's charts, as the window shows it.
PlotRequest measuredPlot(const AnalyzeOptions& options, const analysis::AnalysisReport& report) {
    PlotRequest plot;
    plot.chart = PlotChart::MottSchottky;
    // Dereferenced without a check: the caller asks for a plot only when --plot was given.
    plot.path = *options.plotPath;
    // Width and height are both 0 when --size was not given.
    plot.width = options.plotWidth;
    plot.height = options.plotHeight;
    // Borrowed, not copied: the report has to outlive the request, which here lasts only for the
    // call of writePlot.
    plot.report = &report;
    plot.measured = options.plotChart;
    return plot;
}

// Writes what the command line asks for: the plot file first, standard output last, so that a
// failure on the way leaves standard output empty. Warnings go to standard error.
int writeResults(const AnalyzeOptions& options, const analysis::AnalysisReport& report,
                 const std::string& name, std::ostream& out, std::ostream& err) {
    if (options.plotPath) {
        // A value is the error text; an empty result means the plot was written.
        if (const auto failure = writePlot(measuredPlot(options, report))) {
            err << "junction-analyze: " << *failure << '\n';
            return kExitBadInput;
        }
    }
    for (const std::string& warning : report.warnings)
        err << name << ": warning: " << analysis::withoutControlBytes(warning) << '\n';
    analysis::writeReport(options.format, report, out);
    out.flush();
    // Tested after the flush, because a full disk may show only when the buffered bytes go out.
    if (!out) {
        err << "junction-analyze: cannot write the report to standard output\n";
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace

int runAnalyzeCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err) {
    AnalyzeCommandLine line = parseAnalyzeCommandLine(args);
    // Inspecting skips this step, as it stops at the table and computes nothing from it.
    if (line.action == AnalyzeCommandLine::Action::Analyze ||
        line.action == AnalyzeCommandLine::Action::Window) {
        // Once, before any input: every file of a batch is corrected by the same open.
        if (const auto failure = analysis::loadOpenMeasurement(line.options.analysis)) {
            err << failure->text << '\n';
            return kExitBadInput;
        }
    }
    switch (line.action) {
        case AnalyzeCommandLine::Action::Usage:
            // One line: the whole help would bury what is wrong.
            err << "junction-analyze: " << analysis::withoutControlBytes(line.problem)
                << "\njunction-analyze --help lists every option\n";
            return kExitUsage;
        case AnalyzeCommandLine::Action::Help:
            out << kAnalyzeCommandUsage;
            return kExitOk;
        case AnalyzeCommandLine::Action::Version:
            out << "junction-analyze " << kJunctionVersion << '\n';
            return kExitOk;
        case AnalyzeCommandLine::Action::Window:
            // Gets the whole list, which may be empty: the window can open without a file.
            return runAnalysisWindow(line.options.files, line.options.analysis, err);
        case AnalyzeCommandLine::Action::Analyze:
        case AnalyzeCommandLine::Action::Inspect:
            break;
    }
    // From here on there is at least one file, which the parser has made sure of.
    const AnalyzeOptions& options = line.options;
    // The parser refuses --inspect with several files, so a batch is an analysis in every case.
    if (options.files.size() > 1)
        return runAnalyzeBatch(options, in, out, err);
    const std::string name = analysis::inputName(options.file);
    analysis::InputText input(options.file, in);
    if (line.action == AnalyzeCommandLine::Action::Inspect) {
        // Inspection reads the text directly, so it has to look for a reading problem itself; the
        // analysis below gets the input as a whole and answers with a failure.
        if (!input.problem().empty()) {
            err << analysis::failureAt(name, 0, input.problem()).text << '\n';
            return kExitBadInput;
        }
        // A copy, because the parsed options are const here and only this reading is to be in
        // inspecting mode.
        analysis::TableReadOptions reading = options.analysis.reading;
        reading.inspecting = true;
        try {
            const analysis::MeasuredTable table =
                analysis::readMeasuredTable(input.text(), reading);
            analysis::writeInspection(options.format, table, name, out);
        } catch (const analysis::DataError& e) {
            err << analysis::failureAt(name, e.line(), e.message()).text << '\n';
            return kExitBadInput;
        }
        out.flush();
        return out ? kExitOk : kExitBadInput;
    }
    const analysis::AnalysisOutcome outcome = analysis::analyzeInput(input, name, options.analysis);
    // Has to come before the report is dereferenced below. Memory running out is not handled here
    // but in main.
    if (outcome.failure) {
        err << outcome.failure->text << '\n';
        return kExitBadInput;
    }
    return writeResults(options, *outcome.report, name, out, err);
}

}  // namespace junction
