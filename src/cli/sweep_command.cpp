#include "cli/sweep_command.h"

#include <optional>

#include "junction/sweeps.h"
#include "platform/exceptions.h"
#include "platform/report_text.h"
#include "results/result_line.h"
#include "results/round_trip_text.h"

namespace junction {

const char* const kSweepCommandUsage =
    "Usage: junction-sweep [--csv] cv|inverse ND E VD AREA START END\n"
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
    "  --help     show this text and exit\n"
    "  --version  print the program's name and version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  the sweep ended with an error\n"
    "  2  wrong command line\n";

namespace {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool csv = false;
    SweepKind kind = SweepKind::Capacitance;
    FieldTexts fields;
};

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            return line;
        }
        if (arg == "--version") {
            line.version = true;
            return line;
        }
        if (arg == "--csv") {
            line.csv = true;
        } else if (arg == "--") {
            ++i;
            break;
        } else if (arg.starts_with("-")) {
            return std::nullopt;
        } else {
            break;
        }
    }
    if (args.size() - i != 7)
        return std::nullopt;
    if (args[i] == "cv") {
        line.kind = SweepKind::Capacitance;
    } else if (args[i] == "inverse") {
        line.kind = SweepKind::InverseSquare;
    } else {
        return std::nullopt;
    }
    for (std::size_t f = 0; f < line.fields.size(); ++f)
        line.fields[f] = args[i + 1 + f];
    return line;
}

// Writes the sweep's output as the command line shows it; stdout is flushed before every
// message on stderr so that a terminal shows both in the sweep's order.
class CommandOutput final : public SweepOutput {
public:
    CommandOutput(bool csv, std::string_view separator, std::ostream& out, std::ostream& err)
        : csv_(csv), separator_(separator), out_(out), err_(err) {}

    // What was computed stays in the output, also when an error ends the sweep.
    ~CommandOutput() { flush(); }

    void clearPoints() override {}

    void addPoint(double x, double y) override {
        (void)x;
        plotted_ = y;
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
        if (buffer_.size() >= kFlushSize)
            flush();
    }

    void reportMathError(const std::string& text) override { message(text); }

    void message(const std::string& text) {
        flush();
        out_.flush();
        err_ << text << '\n';
        err_.flush();
    }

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
};

}  // namespace

int runSweepCommand(const std::vector<std::string>& args, std::string_view separator,
                    std::ostream& out, std::ostream& err) {
    const std::optional<CommandLine> line = parseCommandLine(args);
    if (!line) {
        err << kSweepCommandUsage;
        return kExitUsage;
    }
    if (line->help) {
        out << kSweepCommandUsage;
        return kExitOk;
    }
    if (line->version) {
        out << "junction-sweep " << kJunctionVersion << '\n';
        return kExitOk;
    }
    CommandOutput output(line->csv, separator, out, err);
    try {
        runSweep(line->kind, line->fields, separator, output);
    } catch (const EAbort&) {
        return kExitSweepError;
    } catch (const Exception& e) {
        output.message(reportText(e.message()));
        return kExitSweepError;
    }
    return kExitOk;
}

}  // namespace junction
