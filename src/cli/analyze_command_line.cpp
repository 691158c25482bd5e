/*
 * Turns the arguments into a checked set of options and an action, or into a usage problem in
 * words. One pass over the arguments sorts files from options and applies each option at once, the
 * analysis options through the shared table and the output options here. Only after that pass are
 * combinations checked, since options may come in any order. The first problem found ends the
 * parsing, so the user sees one at a time. Nothing is opened or printed here; the caller acts on
 * the result.
 */
#include "cli/analyze_command_line.h"

#include <algorithm>
#include <string_view>
#include <tuple>

#include "analysis/option_table.h"
#include "cli/plot_options.h"

namespace junction {

namespace {

// The help text before the list of options. Its three usage forms mirror the parser's checks: an
// analysis and --inspect need a FILE, while --window does without one.
constexpr std::string_view kUsageHead =
    "Usage: junction-analyze [OPTION]... --permittivity ER --area AREA FILE...\n"
    "  or:  junction-analyze --inspect [READER OPTION]... FILE\n"
    "  or:  junction-analyze --window [OPTION]... [FILE]...\n"
    "Fit the Mott-Schottky line 1/C^2 against V to a measured capacitance-voltage table and\n"
    "report the donor density, the built-in potential and the doping profile N(W) at every\n"
    "point. FILE is the table as an instrument or a spreadsheet writes it, or - for standard\n"
    "input.\n"
    "\n"
    "Several FILEs are analysed alike, in parallel on every processor, and reported in the\n"
    "order given: first a summary with a row per file (per group): N, V_i, V_bi, V_gl and\n"
    "V_fd where asked for, the fit range and its verdict, the warnings; then each file's\n"
    "report (text), only the summary rows with a first column file (csv), or\n"
    "{\"files\": [...]} holding each file's object, or its name and error (json). A file that\n"
    "cannot be read or analysed is a row with its error, and the others are still analysed.\n"
    "\n";

// The help text after the list of options. It states rules that the code keeps elsewhere, such as
// the exit statuses and how values are passed, so a change to those has to be made here as well.
constexpr std::string_view kUsageTail =
    "\n"
    "Every option takes its value as --name VALUE or --name=VALUE; a value may begin with\n"
    "a minus sign (--fit-range -3:-1).\n"
    "\n"
    "The table is text in UTF-8 or in UTF-16 with a byte-order mark, its lines ending in LF,\n"
    "CRLF or CR; a spreadsheet (.xlsx, .ods, .xls) is to be saved as CSV first.\n"
    "In the table, # starts a comment. Fields are separated by tabs, semicolons, commas or\n"
    "blanks, whichever a line has first in that order; where the separator is not a comma, a\n"
    "decimal comma is read as a point; a field in double quotes may hold the separator, and\n"
    "\"\" for a quote. Numbers read the same in every locale. A block is a\n"
    "run of lines whose two columns are numbers; a line of the block's shape with a number in\n"
    "only one of them is a bad line, a line that is only a comment is metadata among the\n"
    "rows, and any other line ends the block. Lines that are not rows are metadata: a header,\n"
    "a units row, settings; by number, a run of fewer than 3 rows among text lines is\n"
    "metadata too, and a first line of numbers only with one field fewer than the rows under\n"
    "it is their header (temperatures naming the capacitance columns). By name, rows belong\n"
    "to the nearest header line above them that holds both names (a comment line may be that\n"
    "header). A block with the same values as an earlier one is used once; a voltage that\n"
    "sweeps its range again is a warning. Points are sorted by voltage; points whose\n"
    "capacitance is zero, negative, infinite or NaN are kept in the profile without values\n"
    "and left out of the fit. The text output says what was read and with which settings.\n"
    "\n"
    "The donor density is N = 2 / (q eps0 ER A^2 |slope|) with the exact SI constants\n"
    "q = 1.602176634e-19 C, k = 1.380649e-23 J/K and eps0 = 8.8541878128e-12 F/m. V_i is\n"
    "where the line meets 1/C^2 = 0; V_bi = V_i + kT/q where 1/C^2 falls with V (reverse\n"
    "bias at negative V), -V_i + kT/q where it rises (2kT/q for --device pn).\n"
    "\n"
    "A range is straight when the parabola fitted to its 1/C^2 shows the slope changing\n"
    "from end to end by less than PERCENT with two standard errors to spare, none of 5\n"
    "segments of it is off N by more than PERCENT and three of its errors, and no point\n"
    "stands out (ten times the scatter of the others); bent when the change exceeds PERCENT\n"
    "by two errors; too noisy to tell otherwise. Without --fit-range all points are fitted\n"
    "when they are straight, else the widest straight run that holds no bend the data show;\n"
    "a run is left out as saturated when 1/C^2 changes by less than 10 % across it, its N\n"
    "is more than 5 times the median of the profile at lower |V|, or its V_i lies farther\n"
    "from it than its span. Without a straight run the usable points on the reverse side of\n"
    "V_i are fitted and a warning says so; the output says which rule decided. Warnings\n"
    "also name points that stand out and results no junction can give: a depth below 1 nm\n"
    "or above 10 mm, N above 5e22 cm^-3, V_bi outside 0 V to 5 V.\n"
    "\n"
    "The profile gives the depth W = eps0 ER A / C and N(W) from d(1/C^2)/dV, points at one\n"
    "voltage counting as one. Near the ends the derivative's window is cut to the voltages\n"
    "there are: at the first and the last voltage it is one-sided, (window+1)/2 voltages\n"
    "but at least 3; the text output says so and JSON gives that number as\n"
    "profile_window_at_ends.\n"
    "\n"
    "Exit status:\n"
    "  0  done (warnings go to standard error)\n"
    "  1  bad input: one line on standard error names the file and the line, and nothing\n"
    "     is written to standard output; for --window, no display to show it on; for\n"
    "     several FILEs, any of them not read or analysed (the others are reported)\n"
    "  2  wrong command line: one line on standard error says what is wrong\n";

}  // namespace

// The options' part comes from the table of options, as the window and Python take them.
const std::string kAnalyzeCommandUsage =
    std::string(kUsageHead) + analysis::optionHelp() + std::string(kUsageTail);

namespace {

// False for a flag and for an unknown name alike. The output options pass through this check too,
// so --format, --plot, --chart and --size have to stand in the table of options beside those of
// the analysis.
bool takesValue(std::string_view name) {
    const analysis::OptionEntry* entry = analysis::optionNamed(name);
    return entry && entry->kind != analysis::OptionKind::Flag;
}

// Starts from a fresh line, so that no option applied before the problem was met reaches the
// caller.
AnalyzeCommandLine usage(std::string problem) {
    AnalyzeCommandLine line;
    line.action = AnalyzeCommandLine::Action::Usage;
    line.problem = std::move(problem);
    return line;
}

// The program's own options; false with problem set when the value is wrong.
bool applyOutputOption(std::string_view name, std::string_view value, AnalyzeOptions& options,
                       std::string& problem) {
    // A name other than the four handled here changes nothing and returns true, so a new output
    // option needs a branch of its own. An option given twice keeps its last value.
    if (name == "--format") {
        const auto format = analysis::outputFormatNamed(value);
        if (!format) {
            problem = "--format is text, csv or json";
            return false;
        }
        options.format = *format;
    } else if (name == "--plot") {
        // Checked while parsing, so that an unusable name is reported before any file is read.
        if (!isPlotFileName(value)) {
            problem = plotFileProblem(value);
            return false;
        }
        options.plotPath = std::string(value);
    } else if (name == "--chart") {
        const auto chart = measuredChartNamed(value);
        if (!chart) {
            problem = "--chart is ms, cv, profile or all";
            return false;
        }
        options.plotChart = *chart;
        // Kept apart from the chart, whose default value cannot tell whether the option was given.
        options.plotChartGiven = true;
    } else if (name == "--size") {
        const auto size = parsePlotSize(value);
        if (!size) {
            problem = plotSizeProblem(value);
            return false;
        }
        // The checks after the loop read a width above 0 as "--size was given".
        std::tie(options.plotWidth, options.plotHeight) = *size;
    }
    return true;
}

}  // namespace

// Each return before the end is either a usage problem, help, version or the window. The views
// taken of an argument point into args, and what is to last is copied into strings.
AnalyzeCommandLine parseAnalyzeCommandLine(const std::vector<std::string>& args) {
    AnalyzeCommandLine line;
    AnalyzeOptions& options = line.options;
    std::vector<std::string> files;
    bool inspect = false;
    bool window = false;
    // Needed because text is the default: --window has to refuse even --format text.
    bool formatGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" is a file, and after "--" so is everything else, -x included. A "-" after
        // "--" is stored the same way and still stands for standard input. An empty argument
        // counts as a file too.
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Takes effect where it stands: --help --bogus shows the help, while --bogus --help is a
        // usage problem. Values already taken by an option are not looked at, so --plot --help is
        // no request for help.
        if (arg == "--help" || arg == "-h") {
            line.action = AnalyzeCommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = AnalyzeCommandLine::Action::Version;
            return line;
        }
        // Only the first = divides name from value: --plot=a=b gives the value a=b. Without one,
        // find returns npos and the name is the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        // Flags are dealt with first, because from here on an option takes a value and may use up
        // the next argument.
        if (name == "--inspect" || name == "--window" || analysis::isAnalysisFlag(name)) {
            if (equals != std::string_view::npos)
                return usage(std::string(name) + " takes no value");
            std::string problem;
            if (name == "--inspect")
                inspect = true;
            else if (name == "--window")
                window = true;
            else
                analysis::applyAnalysisOption(name, {}, options.analysis, problem);
            continue;
        }
        // A single dash followed by anything but h ends here, so a file name beginning with a dash
        // has to come after "--" or be written with ./ in front. The message names the option
        // without its value.
        if (!arg.starts_with("--") || !takesValue(name))
            return usage("unknown option " + std::string(name));
        std::string_view value;
        if (equals != std::string_view::npos) {
            // May be empty, as in --format=; whether that will do is for the option to decide.
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, which is what lets --fit-range
            // -3:-1 work. Advancing i keeps it from being read again as an option or a file.
            value = args[++i];
        } else {
            return usage(std::string(name) + " needs a value");
        }
        formatGiven = formatGiven || name == "--format";
        std::string problem;
        const bool applied =
            analysis::isAnalysisOption(name)
                ? analysis::applyAnalysisOption(name, value, options.analysis, problem)
                : applyOutputOption(name, value, options, problem);
        if (!applied)
            return usage(problem);
    }
    // Stands before the window's branch, so --window --chart cv gets this message.
    if (options.plotChartGiven && !options.plotPath)
        return usage("--chart is for --plot");
    // Returns before the check for missing analysis options, so --window alone is a valid command
    // line, and so is --window with several files.
    if (window) {
        // The window shows what it reads; the settings it needs and lacks, it asks for.
        if (inspect)
            return usage("--inspect and --window do not go together");
        if (formatGiven || options.plotPath || options.plotWidth > 0)
            return usage("--format, --plot and --size are not for --window");
        if (std::count(files.begin(), files.end(), "-") > 0)
            return usage("--window opens a FILE, not standard input");
        options.file = files.empty() ? std::string() : files.front();
        options.files = files;
        line.action = AnalyzeCommandLine::Action::Window;
        return line;
    }
    // Inspecting is excused from the options an analysis must have, as it only reads the table.
    // The format is tested by value here, so --format text is accepted.
    if (inspect) {
        if (options.format == analysis::OutputFormat::Csv)
            return usage("--inspect writes text or json");
        if (options.plotPath)
            return usage("--plot is for an analysis, not for --inspect");
    } else if (const std::string missing = analysis::missingAnalysisOption(options.analysis);
               !missing.empty()) {
        return usage(missing);
    }
    // The window has returned by now, so this covers an analysis and --inspect. For --inspect it
    // refuses any --size, since --plot was refused above.
    if (options.plotWidth > 0 && !options.plotPath)
        return usage("--size is for --plot");
    if (files.empty())
        return usage("FILE is missing (- reads standard input)");
    if (files.size() > 1) {
        if (inspect)
            return usage("--inspect looks at one FILE at a time");
        if (options.plotPath)
            return usage("--plot draws one FILE at a time");
        // The first "-" would use up the stream and leave nothing for a second. One among other
        // files is allowed.
        if (std::count(files.begin(), files.end(), "-") > 1)
            return usage("- (standard input) can be read only once");
    }
    // Copied before the list is moved from on the next line.
    options.file = files.front();
    options.files = std::move(files);
    line.action =
        inspect ? AnalyzeCommandLine::Action::Inspect : AnalyzeCommandLine::Action::Analyze;
    return line;
}

}  // namespace junction
