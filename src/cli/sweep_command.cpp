/*
 * Runs one sweep from the command line. The arguments are parsed into a CommandLine; wrong ones
 * leave as a UsageError, which is printed with the usage. The sweep then calls back into
 * CommandOutput, which gathers text in a buffer for the output stream and, when a plot is wanted,
 * stores the chart points in a PlotRequest owned by runSweepCommand. The plot is written only
 * after the sweep has returned and its output object has flushed.
 */
#include "cli/sweep_command.h"

#include <optional>
#include <tuple>
#include <utility>

#include "cli/plot_loader.h"
#include "cli/plot_options.h"
#include "junction/sweeps.h"
#include "platform/exceptions.h"
#include "platform/numbers/round_trip_text.h"
#include "platform/report_text.h"
#include "results/result_line.h"

namespace junction {

const char* const kSweepCommandUsage =
    "Usage: junction-sweep [--csv] [--plot FILE [--size WxH]] cv|inverse ND E VD AREA START END\n"
    "\n"
    "Sweeps the voltage from START up to END in steps of 1 V and prints one result line per\n"
    "point, as the Junction window logs it.\n"
    "\n"
    "  cv         capacitance C (F) at each voltage\n"
    "  inverse    1/C^2 (F^-2) at each voltage\n"
    "\n"
    "The six numbers are the window's field texts, written with the locale's decimal\n"
    "separator:\n"
    "  ND         donor density (cm^-3)\n"
    "  E          relative permittivity\n"
    "  VD         diffusion potential (V)\n"
    "  AREA       contact area, in units of 1e-9 m^2 as in the window\n"
    "  START END  first voltage and upper bound of the sweep (V)\n"
    "\n"
    "Options:\n"
    "  --csv      print voltage,value,plotted per point instead (value: C or 1/C^2;\n"
    "             plotted: the chart's Y), numbers in shortest round-trip form with \".\"\n"
    "  --plot FILE\n"
    "             also draw the chart the window shows after the same click (cv: the\n"
    "             capacitance chart in pF, inverse: the 1/C^2 chart) into FILE, a PNG,\n"
    "             SVG or PDF file by its extension; after an error it holds the points so far\n"
    "  --size WxH\n"
    "             the chart's size in the window's pixels (default: the window's chart,\n"
    "             393x177 or 393x169); a PNG has twice as many pixels each way\n"
    "  --help     show this text and exit\n"
    "  --version  print the program's name and version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  the sweep ended with an error, or the plot could not be written\n"
    "  2  wrong command line\n";

namespace {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool csv = false;
    std::optional<std::string> plot;
    std::optional<std::pair<int, int>> size;
    SweepKind kind = SweepKind::Capacitance;
    FieldTexts fields;
};

// A wrong command line: what is wrong, shown before the usage.
struct UsageError {
    std::string problem;
};

// The value of an option given as "--name VALUE" or "--name=VALUE", if arg is that option.
std::optional<std::string> optionValue(const std::vector<std::string>& args, std::size_t& i,
                                       std::string_view name) {
    const std::string& arg = args[i];
    if (arg == name) {
        if (i + 1 >= args.size())
            throw UsageError{std::string(name) + " needs a value"};
        // Moves i onto the value, so the caller's loop then steps past both arguments. The value
        // is taken as it is, even when it starts with a dash.
        return args[++i];
    }
    // The equals sign must follow the name directly: --plot=a.png gives a.png, while
    // --plotter=a.png is not this option.
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=')
        return arg.substr(name.size() + 1);
    return std::nullopt;
}

// Options come first, then the mode and six numbers. The first word that is not an option ends the
// option loop, so a negative voltage such as -5 after the mode is read as a number and not as an
// option.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Returns at once, so the mode and numbers may be absent; an error in an earlier
            // option is still thrown first.
            line.help = true;
            return line;
        }
        if (arg == "--version") {
            line.version = true;
            return line;
        }
        if (arg == "--csv") {
            line.csv = true;
        } else if (auto plot = optionValue(args, i, "--plot")) {
            if (!isPlotFileName(*plot))
                throw UsageError{plotFileProblem(*plot)};
            line.plot = std::move(plot);
        } else if (auto size = optionValue(args, i, "--size")) {
            line.size = parsePlotSize(*size);
            if (!line.size)
                throw UsageError{plotSizeProblem(*size)};
        } else if (arg == "--") {
            ++i;
            break;
        } else if (arg.starts_with("-")) {
            throw UsageError{"unknown option '" + arg + "'"};
        } else {
            break;
        }
    }
    // Checked after the loop because --size may come before --plot.
    if (line.size && !line.plot)
        throw UsageError{"--size is for --plot"};
    // The mode and the six field texts must be left. The empty problem makes the caller show the
    // usage alone.
    if (args.size() - i != 7)
        throw UsageError{};
    if (args[i] == "cv") {
        line.kind = SweepKind::Capacitance;
    } else if (args[i] == "inverse") {
        line.kind = SweepKind::InverseSquare;
    } else {
        throw UsageError{};
    }
    // The argument order is that of the Field enum, by which the texts are indexed later. They are
    // not converted here, so a malformed number is not a usage error but ends the sweep itself.
    for (std::size_t f = 0; f < line.fields.size(); ++f)
        line.fields[f] = args[i + 1 + f];
    return line;
}

// Writes the sweep's output as the command line shows it; stdout is flushed before every
// message on stderr so that a terminal shows both in the sweep's order.
class CommandOutput final : public SweepOutput {
public:
    // The separator is kept as a view, the streams as references and the plot as a pointer, so all
    // of them must outlive this object. A null plot means that no points are kept.
    CommandOutput(bool csv, std::string_view separator, std::ostream& out, std::ostream& err,
                  PlotRequest* plot)
        : csv_(csv), separator_(separator), out_(out), err_(err), plot_(plot) {}

    // What was computed stays in the output, also when an error ends the sweep.
    ~CommandOutput() { flush(); }

    // The chart's points, kept only for a plot.
    void clearPoints() override {
        if (plot_) {
            plot_->x.clear();
            plot_->y.clear();
        }
    }

    void addPoint(double x, double y) override {
        // Kept for the CSV row: the sweeps add the point before the result line of the same
        // voltage, so appendResultLine finds the matching Y here.
        plotted_ = y;
        if (plot_) {
            plot_->x.push_back(x);
            plot_->y.push_back(y);
        }
    }

    void appendResultLine(double voltage, double value) override {
        if (csv_) {
            appendRoundTripText(buffer_, voltage);
            buffer_ += ',';
            appendRoundTripText(buffer_, value);
            buffer_ += ',';
            appendRoundTripText(buffer_, plotted_);
        } else {
            junction::appendResultLine(buffer_, voltage, value, separator_);
        }
        buffer_ += '\n';
        // Text moves on in blocks of at least 65536 bytes, so a long sweep does not pile up its
        // whole output here.
        if (buffer_.size() >= kFlushSize)
            flush();
    }

    void reportMathError(const std::string& text) override { message(text); }

    void message(const std::string& text) {
        // The buffer must reach out_ before out_ is flushed; the other way round, earlier result
        // lines could appear after the message.
        flush();
        out_.flush();
        err_ << text << '\n';
        err_.flush();
    }

    // Hands the buffer to the stream but does not flush the stream; message() and runSweepCommand
    // do that where the order matters.
    void flush() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

private:
    static constexpr std::size_t kFlushSize = 1 << 16;

    bool csv_;
    std::string_view separator_;
    std::ostream& out_;
    std::ostream& err_;
    std::string buffer_;
    double plotted_ = 0;
    PlotRequest* plot_;
};

int sweep(const CommandLine& line, std::string_view separator, std::ostream& out, std::ostream& err,
          PlotRequest* plot) {
    // Declared outside the try so that the handlers can still use it: the error text goes through
    // message(), after the lines already computed.
    CommandOutput output(line.csv, separator, out, err, plot);
    try {
        runSweep(line.kind, line.fields, separator, output);
    } catch (const EAbort&) {
        // Ends with the failure status and adds no message here.
        return kExitFailed;
    } catch (const Exception& e) {
        output.message(reportText(e.message()));
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

int runSweepCommand(const std::vector<std::string>& args, std::string_view separator,
                    std::ostream& out, std::ostream& err) {
    CommandLine line;
    try {
        line = parseCommandLine(args);
    } catch (const UsageError& e) {
        if (!e.problem.empty())
            err << "junction-sweep: " << e.problem << '\n';
        err << kSweepCommandUsage;
        return kExitUsage;
    }
    if (line.help) {
        out << kSweepCommandUsage;
        return kExitOk;
    }
    if (line.version) {
        out << "junction-sweep " << kJunctionVersion << '\n';
        return kExitOk;
    }
    if (!line.plot)
        return sweep(line, separator, out, err, nullptr);

    // The chart holds what the window's chart would: the points so far after an error.
    PlotRequest plot;
    plot.chart =
        line.kind == SweepKind::Capacitance ? PlotChart::Capacitance : PlotChart::InverseSquare;
    plot.path = *line.plot;
    // Without --size the request keeps the width and height it was created with.
    if (line.size)
        std::tie(plot.width, plot.height) = *line.size;
    const int status = sweep(line, separator, out, err, &plot);
    out.flush();
    // Drawn whatever the sweep's status. A plot failure turns a good sweep into a failed one, and
    // a plot that succeeds does not hide the sweep's error.
    if (const std::optional<std::string> failure = writePlot(plot)) {
        err << "junction-sweep: " << *failure << '\n';
        return kExitFailed;
    }
    return status;
}

}  // namespace junction
