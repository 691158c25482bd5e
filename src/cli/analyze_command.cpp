#include "cli/analyze_command.h"

#include "analysis/analysis.h"
#include "analysis/data_error.h"
#include "analysis/output_formats.h"
#include "analysis/table_reader.h"
#include "cli/analyze_command_line.h"
#include "cli/input_text.h"

namespace junction {

namespace {

// Runs the analysis; DataError leaves it, naming the line.
analysis::Analysis analyzeInput(const AnalyzeOptions& options, InputText& input) {
    analysis::MeasuredTable table = analysis::readMeasuredTable(input.text(), options.table);
    // The rows hold all that is needed now; the text can go before the analysis grows.
    input.release();
    return analysis::analyzeTable(table, options.settings);
}

// Writes what the command line asks for. Files named by options come first, standard output
// last, so that a failure on the way leaves standard output empty; a plot file would be drawn
// here from analysis.curve (the measured V and 1/C^2) and analysis::fittedLineOverCurve.
int writeResults(const AnalyzeOptions& options, const analysis::Analysis& analysis,
                 std::ostream& out, std::ostream& err) {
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
