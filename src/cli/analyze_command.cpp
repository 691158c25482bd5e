#include "cli/analyze_command.h"

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/data_error.h"
#include "analysis/input_text.h"
#include "analysis/output_formats.h"
#include "analysis/printable_text.h"
#include "analysis/report_text.h"
#include "analysis/table_reader.h"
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
    plot.path = *options.plotPath;
    plot.width = options.plotWidth;
    plot.height = options.plotHeight;
    plot.report = &report;
    plot.measured = options.plotChart;
    return plot;
}

// Writes what the command line asks for: the plot file first, standard output last, so that a
// failure on the way leaves standard output empty. Warnings go to standard error.
int writeResults(const AnalyzeOptions& options, const analysis::AnalysisReport& report,
                 const std::string& name, std::ostream& out, std::ostream& err) {
    if (options.plotPath) {
        if (const auto failure = writePlot(measuredPlot(options, report))) {
            err << "junction-analyze: " << *failure << '\n';
            return kExitBadInput;
        }
    }
    for (const std::string& warning : report.warnings)
        err << name << ": warning: " << analysis::withoutControlBytes(warning) << '\n';
    analysis::writeReport(options.format, report, out);
    out.flush();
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
    if (line.action == AnalyzeCommandLine::Action::Analyze ||
        line.action == AnalyzeCommandLine::Action::Window) {
        if (const std::string problem = analysis::readOpenMeasurement(line.options.analysis);
            !problem.empty()) {
            err << problem << '\n';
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
            return runAnalysisWindow(line.options.files, line.options.analysis, err);
        case AnalyzeCommandLine::Action::Analyze:
        case AnalyzeCommandLine::Action::Inspect:
            break;
    }
    const AnalyzeOptions& options = line.options;
    if (options.files.size() > 1)
        return runAnalyzeBatch(options, in, out, err);
    const std::string name = analysis::inputName(options.file);
    analysis::InputText input(options.file, in);
    if (!input.problem().empty()) {
        err << name << ": " << input.problem() << '\n';
        return kExitBadInput;
    }
    try {
        if (line.action == AnalyzeCommandLine::Action::Inspect) {
            analysis::TableReadOptions reading = options.analysis.reading;
            reading.inspecting = true;
            const analysis::MeasuredTable table =
                analysis::readMeasuredTable(input.text(), reading);
            analysis::writeInspection(options.format, table, name, out);
            out.flush();
            return out ? kExitOk : kExitBadInput;
        }
        analysis::MeasuredTable table =
            analysis::readMeasuredTable(input.text(), options.analysis.reading);
        // The rows hold all that is needed now; the text can go before the analysis grows.
        input.release();
        const analysis::AnalysisReport report = analysis::analyzeTable(
            std::move(table), options.analysis.reading, options.analysis.settings, name);
        return writeResults(options, report, name, out, err);
    } catch (const analysis::DataError& e) {
        // Messages quote the file's text escaped already; this keeps any other control byte
        // away from the terminal too.
        err << name << ':' << e.line() << ": " << analysis::withoutControlBytes(e.message())
            << '\n';
        return kExitBadInput;
    }
}

}  // namespace junction
