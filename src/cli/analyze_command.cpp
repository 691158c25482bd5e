#include "cli/analyze_command.h"

#include "analysis/analysis.h"
#include "analysis/data_error.h"
#include "analysis/output_formats.h"
#include "analysis/table_reader.h"
#include "cli/analyze_command_line.h"
#include "cli/input_text.h"
#include "cli/plot_loader.h"

namespace junction {

namespace {

// Runs the analysis; DataError leaves it, naming the line.
analysis::Analysis analyzeInput(const AnalyzeOptions& options, InputText& input) {
    analysis::MeasuredTable table = analysis::readMeasuredTable(input.text(), options.table);
    // The rows hold all that is needed now; the text can go before the analysis grows.
    input.release();
    return analysis::analyzeTable(table, options.settings);
}

// The measured 1/C^2 points and the fitted line over the whole voltage range.
PlotRequest mottSchottkyPlot(const AnalyzeOptions& options, const analysis::Analysis& analysis) {
    PlotRequest plot;
    plot.chart = PlotChart::MottSchottky;
    plot.path = *options.plotPath;
    plot.width = options.plotWidth;
    plot.height = options.plotHeight;
    plot.x = analysis.curve.voltage_V;
    plot.y = analysis.curve.inverseSquare_per_F2;
    const analysis::LineSegment line = analysis::fittedLineOverCurve(analysis);
    plot.lineX = {line.x0, line.x1};
    plot.lineY = {line.y0, line.y1};
    return plot;
}

// Writes what the command line asks for: the plot file first, standard output last, so that a
// failure on the way leaves standard output empty.
int writeResults(const AnalyzeOptions& options, const analysis::Analysis& analysis,
                 std::ostream& out, std::ostream& err) {
    if (options.plotPath) {
        if (const auto failure = writePlot(mottSchottkyPlot(options, analysis))) {
            err << "junction-analyze: " << *failure << '\n';
            return kExitBadInput;
        }
    }
    analysis::writeReport(options.format, analysis, {options.table.skipBadLines}, out);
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
    const AnalyzeCommandLine line = parseAnalyzeCommandLine(args);
    switch (line.action) {
        case AnalyzeCommandLine::Action::Usage:
            err << "junction-analyze: " << line.problem << "\n\n" << kAnalyzeCommandUsage;
            return kExitUsage;
        case AnalyzeCommandLine::Action::Help:
            out << kAnalyzeCommandUsage;
            return kExitOk;
        case AnalyzeCommandLine::Action::Version:
            out << "junction-analyze " << kJunctionVersion << '\n';
            return kExitOk;
        case AnalyzeCommandLine::Action::Analyze:
            break;
    }
    const AnalyzeOptions& options = line.options;
    const std::string name = inputName(options.file);
    InputText input(options.file, in);
    if (!input.problem().empty()) {
        err << name << ": " << input.problem() << '\n';
        return kExitBadInput;
    }
    try {
        const analysis::Analysis analysis = analyzeInput(options, input);
        return writeResults(options, analysis, out, err);
    } catch (const analysis::DataError& e) {
        err << name << ':' << e.line() << ": " << e.message() << '\n';
        return kExitBadInput;
    }
}

}  // namespace junction
