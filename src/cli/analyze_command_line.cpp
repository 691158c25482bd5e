#include "cli/analyze_command_line.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <tuple>

#include "analysis/number_field.h"
#include "analysis/units.h"
#include "cli/plot_options.h"

namespace junction {

const char* const kAnalyzeCommandUsage =
    "Usage: junction-analyze [OPTION]... --permittivity ER --area AREA FILE\n"
    "Fit the Mott-Schottky line 1/C^2 against V to a measured capacitance-voltage table and\n"
    "report the donor density, the built-in potential and the doping profile N(W) at every\n"
    "point. FILE is the table as an instrument or a spreadsheet writes it, or - for standard\n"
    "input.\n"
    "\n"
    "Options:\n"
    "  --permittivity ER        relative permittivity of the semiconductor (required)\n"
    "  --area AREA              contact area with its unit (required): mm2, cm2, m2 or um2,\n"
    "                           as in 0.785mm2, 1e-3cm2, 7.85e-7m2 or 2500um2\n"
    "  --format FORMAT          text (the default: a few lines to read), csv (the profile)\n"
    "                           or json (the fit and the profile)\n"
    "  --fit-range VMIN:VMAX    fit the points with VMIN <= V <= VMAX (volts); without it the\n"
    "                           widest run over which 1/C^2 is straight is chosen\n"
    "  --temperature KELVIN     temperature of the kT/q term of the built-in potential\n"
    "                           (default 300)\n"
    "  --columns V,C            the voltage and capacitance columns, by 1-based number\n"
    "                           (default 1,2) or by their names in a header line\n"
    "  --capacitance-unit UNIT  unit of the capacitance column: F (default), mF, uF, nF,\n"
    "                           pF or fF\n"
    "  --skip-bad-lines         skip data lines that cannot be read, and report how many,\n"
    "                           instead of stopping at the first\n"
    "  --profile-window N       points in the least-squares derivative of the profile: odd,\n"
    "                           at least 3 (default 5); 3 gives the central difference\n"
    "  --plot FILE              also draw the Mott-Schottky plot, the measured 1/C^2 points\n"
    "                           and the fitted line, into FILE: PNG or SVG by its extension\n"
    "  --size WxH               the plot's size in screen pixels (default 480x300); a PNG has\n"
    "                           twice as many pixels each way\n"
    "  --help                   display this help and exit\n"
    "  --version                output version information and exit\n"
    "\n"
    "Every option takes its value as --name VALUE or --name=VALUE; a value may begin with\n"
    "a minus sign (--fit-range -3:-1).\n"
    "\n"
    "In the table, # starts a comment and blank lines are skipped. Fields are separated by\n"
    "tabs, semicolons, commas or blanks, whichever the first data line has first in that\n"
    "order; where the separator is not a comma, a decimal comma is read as a point. Numbers\n"
    "read the same in every locale. By number, data start at the first line whose two\n"
    "columns are numbers. By name, data are the lines under a header line holding both names\n"
    "that have as many fields as the header; other lines (metadata, a repeated header) are\n"
    "not data. Points are sorted by voltage.\n"
    "\n"
    "The donor density is N = 2 / (q eps0 ER A^2 |slope|) with the exact SI constants\n"
    "q = 1.602176634e-19 C, k = 1.380649e-23 J/K and eps0 = 8.8541878128e-12 F/m. V_i is\n"
    "where the line meets 1/C^2 = 0; V_bi = V_i + kT/q where 1/C^2 falls with V, V_i - kT/q\n"
    "where it rises. The profile gives the depth W = eps0 ER A / C and N(W) from\n"
    "d(1/C^2)/dV.\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  bad input: one line on standard error names the file and the line, and nothing\n"
    "     is written to standard output\n"
    "  2  wrong command line\n";

namespace {

using analysis::ColumnChoice;

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<std::size_t> wholeNumber(std::string_view text) {
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!allDigits(text) || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> positiveNumber(std::string_view text) {
    const std::optional<double> value = analysis::parseNumberField(text, false);
    if (!value || !std::isfinite(*value) || !(*value > 0))
        return std::nullopt;
    return value;
}

std::optional<ColumnChoice> columnChoice(std::string_view text, std::string& problem) {
    const std::size_t comma = text.find(',');
    const std::string_view voltage = trimmed(text.substr(0, comma));
    const std::string_view capacitance =
        comma == std::string_view::npos ? std::string_view() : trimmed(text.substr(comma + 1));
    if (comma == std::string_view::npos || capacitance.find(',') != std::string_view::npos ||
        voltage.empty() || capacitance.empty()) {
        problem = "--columns takes two columns, V,C: numbers (1,2) or names (Vanode,Cp)";
        return std::nullopt;
    }
    ColumnChoice choice;
    if (allDigits(voltage) != allDigits(capacitance)) {
        problem = "--columns takes both columns by number or both by name";
        return std::nullopt;
    }
    if (allDigits(voltage)) {
        const std::optional<std::size_t> v = wholeNumber(voltage);
        const std::optional<std::size_t> c = wholeNumber(capacitance);
        if (!v || !c || *v == 0 || *c == 0) {
            problem = "--columns numbers count from 1";
            return std::nullopt;
        }
        choice.voltageNumber = *v;
        choice.capacitanceNumber = *c;
    } else {
        choice.byName = true;
        choice.voltageName = voltage;
        choice.capacitanceName = capacitance;
    }
    if (voltage == capacitance) {
        problem = "--columns names one column twice";
        return std::nullopt;
    }
    return choice;
}

std::optional<analysis::VoltageRange> voltageRange(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::optional<double> minimum = analysis::parseNumberField(text.substr(0, colon), false);
    const std::optional<double> maximum = analysis::parseNumberField(text.substr(colon + 1), false);
    if (!minimum || !maximum || !std::isfinite(*minimum) || !std::isfinite(*maximum) ||
        !(*minimum < *maximum))
        return std::nullopt;
    return analysis::VoltageRange{*minimum, *maximum};
}

// Applies one option and its value; false with problem set when the value is wrong.
bool applyOption(std::string_view name, std::string_view value, AnalyzeOptions& options,
                 std::string& problem) {
    if (name == "--format") {
        const auto format = analysis::outputFormatNamed(value);
        if (!format) {
            problem = "--format is text, csv or json";
            return false;
        }
        options.format = *format;
    } else if (name == "--fit-range") {
        const auto range = voltageRange(value);
        if (!range) {
            problem = "--fit-range takes VMIN:VMAX in volts with VMIN below VMAX, as in -3:-1";
            return false;
        }
        options.settings.fitRange = range;
    } else if (name == "--temperature") {
        const auto temperature = positiveNumber(value);
        if (!temperature) {
            problem = "--temperature takes a positive number of kelvins";
            return false;
        }
        options.settings.temperature_K = *temperature;
    } else if (name == "--columns") {
        const auto columns = columnChoice(value, problem);
        if (!columns)
            return false;
        options.table.columns = *columns;
    } else if (name == "--capacitance-unit") {
        const auto perFarad = analysis::unitsPerFarad(value);
        if (!perFarad) {
            problem =
                "--capacitance-unit is one of " + std::string(analysis::kCapacitanceUnitNames);
            return false;
        }
        options.table.unitsPerFarad = *perFarad;
    } else if (name == "--profile-window") {
        const auto window = wholeNumber(value);
        if (!window || *window < 3 || *window % 2 == 0) {
            problem = "--profile-window takes an odd number of points, at least 3";
            return false;
        }
        options.settings.profileWindow = *window;
    } else if (name == "--permittivity") {
        const auto permittivity = positiveNumber(value);
        if (!permittivity) {
            problem = "--permittivity takes a positive number (11.9 for silicon)";
            return false;
        }
        options.settings.sample.relativePermittivity = *permittivity;
    } else if (name == "--plot") {
        if (!isPlotFileName(value)) {
            problem = plotFileProblem(value);
            return false;
        }
        options.plotPath = std::string(value);
    } else if (name == "--size") {
        const auto size = parsePlotSize(value);
        if (!size) {
            problem = plotSizeProblem(value);
            return false;
        }
        std::tie(options.plotWidth, options.plotHeight) = *size;
    } else if (name == "--area") {
        const analysis::AreaReading area = analysis::readArea(value);
        if (!area.problem.empty()) {
            problem = "--area: " + area.problem;
            return false;
        }
        options.settings.sample.area_m2 = area.area_m2;
    }
    return true;
}

bool takesValue(std::string_view name) {
    for (std::string_view option :
         {"--format", "--fit-range", "--temperature", "--columns", "--capacitance-unit",
          "--profile-window", "--permittivity", "--area", "--plot", "--size"}) {
        if (name == option)
            return true;
    }
    return false;
}

AnalyzeCommandLine usage(std::string problem) {
    AnalyzeCommandLine line;
    line.action = AnalyzeCommandLine::Action::Usage;
    line.problem = std::move(problem);
    return line;
}

}  // namespace

AnalyzeCommandLine parseAnalyzeCommandLine(const std::vector<std::string>& args) {
    AnalyzeCommandLine line;
    AnalyzeOptions& options = line.options;
    std::vector<std::string> files;
    bool permittivity = false;
    bool area = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            line.action = AnalyzeCommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = AnalyzeCommandLine::Action::Version;
            return line;
        }
        if (arg == "--skip-bad-lines") {
            options.table.skipBadLines = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        if (name == "--skip-bad-lines")
            return usage("--skip-bad-lines takes no value");
        if (!arg.starts_with("--") || !takesValue(name))
            return usage("unknown option " + std::string(name));
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return usage(std::string(name) + " needs a value");
        }
        std::string problem;
        if (!applyOption(name, value, options, problem))
            return usage(problem);
        permittivity = permittivity || name == "--permittivity";
        area = area || name == "--area";
    }
    if (!permittivity)
        return usage("--permittivity ER is required");
    if (!area) {
        return usage("--area is required, with its unit (" + std::string(analysis::kAreaUnitNames) +
                     ")");
    }
    if (options.plotWidth > 0 && !options.plotPath)
        return usage("--size is for --plot");
    if (files.size() != 1)
        return usage(files.empty() ? "FILE is missing (- reads standard input)"
                                   : "only one FILE is analysed at a time");
    options.file = files.front();
    line.action = AnalyzeCommandLine::Action::Analyze;
    return line;
}

}  // namespace junction
