/*
 * Runs the analysis command with given arguments and input and compares its exit status, standard
 * output and standard error with exact texts or with numbers known in advance. Most tests call the
 * command inside the test process through runInProcess; those of AnalyzeCommandExecutable start
 * the built programs through runProgram. Much of the input is a synthetic table whose 1/C^2 is a
 * straight line with a known intercept, and the rest comes from fixture files or short texts
 * written in the cases. Numbers are picked out of the JSON output by their key. Many expected
 * messages hold line numbers and counts, so a change to a table's layout also changes the texts
 * expected here.
 */
#include "cli/analyze_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analyze_run.h"
#include "cli/analyze_command_line.h"
#include "support/program_run.h"

namespace junction {
namespace {

using testing::fixture;
using testing::runInProcess;
using testing::runProgram;
using testing::withSample;

using CommandRun = testing::ProgramRun;
using testing::readFile;
using testing::tempPath;
using testing::writeTempFile;

// The number after "key": in a JSON text.
std::optional<double> jsonNumber(const std::string& json, const std::string& key) {
    // The marker takes in both quotes, so a key that is part of a longer one does not match, and
    // the blank after the colon, because from_chars does not skip leading blanks.
    const std::string marker = "\"" + key + "\": ";
    // The first occurrence counts. Where a key appears more than once, as it may with several
    // groups, the later values are not seen.
    const std::size_t at = json.find(marker);
    if (at == std::string::npos)
        return std::nullopt;
    // Points just past the marker, at the first character of the value.
    const char* first = json.data() + at + marker.size();
    double value = 0;
    // from_chars stops by itself at the comma or line end after the number, and it does not depend
    // on the locale's decimal sign.
    const auto [end, ec] = std::from_chars(first, json.data() + json.size(), value);
    // A null or a string after the key is no number and gives an empty result, the same as a
    // missing key. EXPECT_EQ then fails cleanly, while a caller that dereferences the result needs
    // the key to be there.
    if (ec != std::errc())
        return std::nullopt;
    return value;
}

using testing::kSample;

// 1/C^2 = 1e24 (0.8 - V) at 21 voltages evenly spaced: a line with V_i = 0.8 V, enough
// voltages for the straightness test.
std::string straightTable(const char* separator = ",", bool decimalComma = false) {
    std::string text = "# V, C\n";
    for (int i = 0; i <= 20; ++i) {
        // Runs from -5 V at i = 0 to 0 V at i = 20. The largest voltage stays below 0.8 V, so the
        // square root is never taken of zero or less.
        const double v = -5 + 0.25 * i;
        char voltage[32];
        char capacitance[32];
        // Seventeen significant digits bring a double back unchanged, so the tests can ask for the
        // intercept to within 1e-12.
        std::snprintf(voltage, sizeof voltage, "%.17g", v);
        std::snprintf(capacitance, sizeof capacitance, "%.17g", 1e-12 / std::sqrt(0.8 - v));
        std::string row = std::string(voltage) + separator + capacitance + "\n";
        // Done on the finished row, so both numbers change and the header does not. The separator
        // must not be a comma here, or the fields could not be told apart: with ";" a row begins
        // like -4,75;4,2.
        if (decimalComma) {
            for (char& c : row)
                c = c == '.' ? ',' : c;
        }
        text += row;
    }
    return text;
}

// A wrong command line must be refused with one fixed message. The cases cover missing options,
// values out of range or without their unit, options that need another one, and options that
// exclude each other.
TEST(AnalyzeCommand, WrongCommandLines) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // The message alone; the program's name before it and the pointer to the help after it are
        // added in the comparison.
        std::string problem;
    } const cases[] = {
        {"nothing", {}, "--permittivity ER is required"},
        {"no area",
         {"--permittivity", "11.9", "-"},
         "--area is required, with its unit (mm2, cm2, m2 or um2)"},
        {"area as a bare number",
         {"--permittivity", "11.9", "--area", "0.785", "-"},
         "--area: the area needs its unit (mm2, cm2, m2 or um2), as in 0.785mm2"},
        {"area in an unknown unit",
         {"--permittivity", "11.9", "--area", "0.785mm", "-"},
         "--area: unknown area unit \"mm\": use mm2, cm2, m2 or um2"},
        {"no permittivity", {"--area", "1mm2", "-"}, "--permittivity ER is required"},
        {"permittivity not a number", withSample({"--permittivity", "Si", "-"}),
         "--permittivity takes a positive number (11.9 for silicon)"},
        {"permittivity zero", withSample({"--permittivity=0", "-"}),
         "--permittivity takes a positive number (11.9 for silicon)"},
        {"no file", kSample, "FILE is missing (- reads standard input)"},
        {"two files inspected",
         {"--inspect", "a.csv", "b.csv"},
         "--inspect looks at one FILE at a time"},
        {"two files plotted", withSample({"--plot", "x.png", "a.csv", "b.csv"}),
         "--plot draws one FILE at a time"},
        {"standard input twice", withSample({"-", "a.csv", "-"}),
         "- (standard input) can be read only once"},
        {"unknown option", withSample({"--bogus", "x.png", "-"}), "unknown option --bogus"},
        {"plot of another kind", withSample({"--plot", "x.gif", "-"}),
         "--plot: 'x.gif' is not a .png, .svg or .pdf file"},
        {"unknown chart", withSample({"--plot", "x.png", "--chart", "iv", "-"}),
         "--chart is ms, cv, profile or all"},
        {"chart without a plot", withSample({"--chart=all", "-"}), "--chart is for --plot"},
        {"plot size without sides", withSample({"--plot", "x.png", "--size", "400", "-"}),
         "--size: '400' is not WxH with sides from 50 to 4000"},
        {"size without a plot", withSample({"--size=400x300", "-"}), "--size is for --plot"},
        {"unknown short option", withSample({"-x", "-"}), "unknown option -x"},
        {"option without its value", withSample({"-", "--format"}), "--format needs a value"},
        {"unknown format", withSample({"--format", "xml", "-"}), "--format is text, csv or json"},
        {"fit range without colon", withSample({"--fit-range", "-3", "-"}),
         "--fit-range takes VMIN:VMAX in volts with VMIN below VMAX, as in -3:-1"},
        {"fit range reversed", withSample({"--fit-range=-1:-3", "-"}),
         "--fit-range takes VMIN:VMAX in volts with VMIN below VMAX, as in -3:-1"},
        {"fit range empty", withSample({"--fit-range=-1:-1", "-"}),
         "--fit-range takes VMIN:VMAX in volts with VMIN below VMAX, as in -3:-1"},
        {"fit range not numbers", withSample({"--fit-range=a:b", "-"}),
         "--fit-range takes VMIN:VMAX in volts with VMIN below VMAX, as in -3:-1"},
        {"temperature zero", withSample({"--temperature", "0", "-"}),
         "--temperature takes a positive number of kelvins"},
        {"temperature with unit", withSample({"--temperature", "300K", "-"}),
         "--temperature takes a positive number of kelvins"},
        {"one column", withSample({"--columns", "1", "-"}),
         "--columns takes the voltage column, then the capacitance column: numbers (1,2) or "
         "names (Vanode,Cp); for one group per column of a wide table, several (1,2-8) or all "
         "the others (V,*)"},
        {"a capacitance column twice", withSample({"--columns", "1,2,2", "-"}),
         "--columns names column 2 twice"},
        {"column zero", withSample({"--columns", "0,2", "-"}), "--columns numbers count from 1"},
        {"a quoted name not closed", withSample({"--columns", "V,\"Cp", "-"}),
         "--columns: a quoted name ends at its closing quote and then at a comma, as in "
         "V,\"Cp [F, 1kHz]\""},
        {"one column twice", withSample({"--columns", "2,2", "-"}),
         "--columns names one column twice"},
        {"one name twice", withSample({"--columns", "C,C", "-"}),
         "--columns names one column twice"},
        {"capacitance unit", withSample({"--capacitance-unit", "pf", "-"}),
         "--capacitance-unit is one of F, mF, uF, nF, pF or fF"},
        {"even window", withSample({"--profile-window", "4", "-"}),
         "--profile-window takes an odd number of points, at least 3"},
        {"window of one", withSample({"--profile-window", "1", "-"}),
         "--profile-window takes an odd number of points, at least 3"},
        {"window not a whole number", withSample({"--profile-window", "5.0", "-"}),
         "--profile-window takes an odd number of points, at least 3"},
        {"flag with a value", withSample({"--skip-bad-lines=yes", "-"}),
         "--skip-bad-lines takes no value"},
        {"where without a value", withSample({"--where", "Freq", "-"}),
         "--where takes COLUMN=VALUE, the column by number or header name, as in Freq=1e3"},
        {"where with an empty value", withSample({"--where", "Freq=", "-"}),
         "--where takes COLUMN=VALUE, the column by number or header name, as in Freq=1e3"},
        {"where in column zero", withSample({"--where", "0=1", "-"}),
         "--where takes COLUMN=VALUE, the column by number or header name, as in Freq=1e3"},
        {"group by nothing", withSample({"--group-by", " ", "-"}),
         "--group-by takes a column by number (from 1) or header name"},
        {"block zero", withSample({"--block", "0", "-"}),
         "--block takes the number of a block, from 1"},
        {"block not a number", withSample({"--block", "first", "-"}),
         "--block takes the number of a block, from 1"},
        {"unknown device", withSample({"--device", "mos", "-"}), "--device is schottky or pn"},
        {"unknown model", withSample({"--model", "cp", "-"}), "--model is parallel or series"},
        {"frequency zero", withSample({"--frequency", "0", "-"}),
         "--frequency takes a positive number of hertz (1e4 for 10 kHz)"},
        {"frequency with a unit", withSample({"--frequency", "10kHz", "-"}),
         "--frequency takes a positive number of hertz (1e4 for 10 kHz)"},
        {"straightness of a hundred", withSample({"--straightness", "100", "-"}),
         "--straightness takes a percentage above 0 and below 100 (default 10)"},
        {"straightness with a sign", withSample({"--straightness", "5%", "-"}),
         "--straightness takes a percentage above 0 and below 100 (default 10)"},
        {"inspect as csv", {"--inspect", "--format", "csv", "-"}, "--inspect writes text or json"},
        {"inspect with a plot",
         {"--inspect", "--plot", "x.png", "-"},
         "--plot is for an analysis, not for --inspect"},
        {"inspect with a value", {"--inspect=yes", "-"}, "--inspect takes no value"},
        {"window with a format",
         {"--window", "--format=json", "a.csv"},
         "--format, --plot and --size are not for --window"},
        {"window with a plot",
         {"--window", "--plot", "x.png", "a.csv"},
         "--format, --plot and --size are not for --window"},
        {"window and inspect",
         {"--inspect", "--window", "a.csv"},
         "--inspect and --window do not go together"},
        {"window on standard input",
         {"--window", "-"},
         "--window opens a FILE, not standard input"},
        {"window of a file and standard input",
         {"--window", "a.csv", "-"},
         "--window opens a FILE, not standard input"},
        {"window with a value", {"--window=yes", "a.csv"}, "--window takes no value"},
        {"window with a wrong area",
         {"--window", "--area", "1", "a.csv"},
         "--area: the area needs its unit (mm2, cm2, m2 or um2), as in 0.785mm2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good table waits on standard input, so a case that got past the command line would
        // succeed and show up by its status.
        const CommandRun run = runInProcess(c.args, straightTable());
        // Misuse has a status of its own, apart from kExitBadInput for a file that cannot be read
        // or analysed.
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_EQ(run.out, "");
        // The whole of standard error is compared, so a second message or a stray warning also
        // fails the case.
        EXPECT_EQ(run.err, "junction-analyze: " + c.problem +
                               "\njunction-analyze --help lists every option\n");
    }
}

// --window takes the same options as an analysis, parsed the same way; the sample and the files
// may be left to the window, which lists several.
TEST(AnalyzeCommand, TheWindowTakesTheOptionsOfAnAnalysis) {
    // These cases stop at the parsed command line. Neither the sample nor a file is required with
    // --window, unlike an analysis, which refuses a command line without them.
    const struct {
        const char* name;
        std::vector<std::string> args;
        // In the order given, wherever the options stand between them.
        std::vector<std::string> files;
        std::vector<std::string> options;  // as analysisArguments writes them back
    } cases[] = {
        {"nothing", {"--window"}, {}, {}},
        {"a file alone", {"--window", "cv.csv"}, {"cv.csv"}, {}},
        {"the sample",
         {"cv.csv", "--window", "--permittivity", "11.7", "--area=0.785mm2"},
         {"cv.csv"},
         {"--permittivity=11.7", "--area=0.785mm2"}},
        {"several files of a sensor",
         {"--window", "a.csv", "b.csv", "--depletion-method", "log-log", "c.csv"},
         {"a.csv", "b.csv", "c.csv"},
         {"--depletion-method=log-log"}},
        {"reading and fit",
         {"--window", "--columns", "Vbias,Cp", "--group-by", "Freq", "--fit-range=-3:-1",
          "--skip-bad-lines", "--", "-5V.csv"},
         {"-5V.csv"},
         {"--columns=Vbias,Cp", "--fit-range=-3:-1", "--group-by=Freq", "--skip-bad-lines"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The parser is called directly instead of the whole command, so the test looks at the
        // action chosen without carrying it out.
        const AnalyzeCommandLine line = parseAnalyzeCommandLine(c.args);
        // The parser's own message is printed when the command line was refused, which tells more
        // than the wrong action would.
        ASSERT_EQ(line.action, AnalyzeCommandLine::Action::Window) << line.problem;
        EXPECT_EQ(line.options.files, c.files);
        // The single file is the first of the list, or empty when there is none; the two members
        // have to agree.
        EXPECT_EQ(line.options.file, c.files.empty() ? std::string() : c.files.front());
        // The arguments come back in an order of their own, not the order typed: --fit-range was
        // given after --group-by in the last case and is written before it.
        EXPECT_EQ(analysis::analysisArguments(line.options.analysis), c.options);
    }
}

// A value such as -3:-1 looks like an option, yet after --fit-range it must be taken as that
// option's value, whether it follows a blank or an equals sign.
TEST(AnalyzeCommand, OptionValuesInBothFormsAndBeginningWithAMinus) {
    const std::string input = straightTable();
    const CommandRun separate =
        runInProcess(withSample({"--format", "json", "--fit-range", "-3:-1", "-"}), input);
    const CommandRun joined =
        runInProcess(withSample({"--format=json", "--fit-range=-3:-1", "-"}), input);
    ASSERT_EQ(separate.status, kExitOk) << separate.err;
    EXPECT_EQ(separate.out, joined.out);
    EXPECT_EQ(jsonNumber(separate.out, "voltage_min_V"), -3);
    EXPECT_EQ(jsonNumber(separate.out, "voltage_max_V"), -1);
    // Both ends of the range count: from -3 V to -1 V in steps of 0.25 V makes 2 / 0.25 + 1 = 9
    // points.
    EXPECT_EQ(jsonNumber(separate.out, "points"), 9);
    // "--" ends the options; what follows is the file, which the output names.
    const std::string path = writeTempFile("straight.csv", input);
    const CommandRun dashed =
        runInProcess(withSample({"--format=json", "--fit-range=-3:-1", "--", path}));
    EXPECT_EQ(dashed.status, kExitOk) << dashed.err;
    // The name of the input is the one difference allowed between the two runs, so it is replaced
    // before the comparison.
    const std::string fromStdin = "\"file\": \"(standard input)\"";
    std::string renamed = separate.out;
    // If the name were not in the output, find would give npos and replace would throw, so this
    // line also checks that standard input is named this way.
    renamed.replace(renamed.find(fromStdin), fromStdin.size(), "\"file\": \"" + path + "\"");
    EXPECT_EQ(dashed.out, renamed);
    // After "--" an option's spelling is a file too: two files, one of them not there.
    const CommandRun asFile = runInProcess(withSample({"--", "--format=json", path}));
    // The second file is a good one, but one file that cannot be opened is enough for the status
    // of bad input.
    EXPECT_EQ(asFile.status, kExitBadInput);
    EXPECT_TRUE(asFile.err.starts_with("--format=json: cannot open")) << asFile.err;
}

// Both requests are answered on standard output with a status of success and need neither sample
// nor file. The texts looked for in the help are a few landmarks, not its whole wording.
TEST(AnalyzeCommand, HelpAndVersion) {
    const CommandRun help = runInProcess({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_TRUE(help.out.starts_with("Usage: junction-analyze ")) << help.out;
    EXPECT_NE(help.out.find("\nThe sample:\n  --permittivity ER "), std::string::npos);
    EXPECT_NE(help.out.find("\n  --inspect "), std::string::npos);
    EXPECT_NE(help.out.find("truncated at the ends of the voltage range"), std::string::npos);
    EXPECT_NE(help.out.find("profile_window_at_ends"), std::string::npos);
    EXPECT_NE(help.out.find("\nExit status:\n  0  done (warnings go to standard error)\n"),
              std::string::npos);
    EXPECT_EQ(help.err, "");
    // Help wins over what follows it.
    EXPECT_EQ(runInProcess({"--help", "--bogus"}).status, kExitOk);
    // Asked for alone, and answered with exactly one line: the program's name and the version the
    // build defines.
    const CommandRun version = runInProcess({"--version"});
    EXPECT_EQ(version.status, kExitOk);
    EXPECT_EQ(version.out, std::string("junction-analyze ") + JUNCTION_VERSION + "\n");
    EXPECT_EQ(version.err, "");
}

// The same 21 points are written with different separators and decimal signs, and nothing on the
// command line says which is used. The reader has to find out from the text.
TEST(AnalyzeCommand, ReadsStandardInputAndEverySeparator) {
    struct Case {
        const char* name;
        std::string input;
    } const cases[] = {
        {"commas", straightTable(",")},
        {"decimal comma with semicolons", straightTable(";", true)},
        {"decimal comma with tabs", straightTable("\t", true)},
        {"blanks", straightTable("   ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = runInProcess(withSample({"--format", "json", "-"}), c.input);
        ASSERT_EQ(run.status, kExitOk) << run.err;
        // Working out the separator must not cause a warning.
        EXPECT_EQ(run.err, "");
        // The comment line at the top must not count as a point.
        EXPECT_EQ(jsonNumber(run.out, "points"), 21);
        // The points lie exactly on a line, so the tolerance leaves room for rounding alone. A
        // comma taken for the wrong thing would change the numbers far more than that.
        EXPECT_NEAR(*jsonNumber(run.out, "intercept_V"), 0.8, 1e-12);
    }
}

// Two records in one export, each with its own DataName line that names the columns. The tag at
// the start of a row is a field too, so Vanode and Cp are found by the names above them and not as
// columns 1 and 2.
TEST(AnalyzeCommand, ReadsAnInstrumentExportByColumnNames) {
    const std::string exportText =
        "SetupTitle, CV Sweep\n"
        "Dimension1, 4, 4\n"
        "DataName, Vanode, Cp, G\n"
        "DataValue, -3, 0.25, 1e-6\n"
        "DataValue, -2, 0.2, 1e-6\n"
        "AnalysisSetup, Cp\n"
        "Dimension1, 2, 2\n"
        "DataName, Vanode, Cp, G\n"
        "DataValue, -1, 0.5, 1e-6\n"
        "DataValue, 0, 1, 1e-6\n";
    // The profile window is lowered to 3 because the two records together hold just four points.
    const CommandRun run =
        runInProcess(withSample({"--columns", "Vanode,Cp", "--capacitance-unit", "pF", "--format",
                                 "csv", "--profile-window", "3", "-"}),
                     exportText);
    ASSERT_EQ(run.status, kExitOk) << run.err;
    std::istringstream rows(run.out);
    std::string row;
    std::vector<std::string> voltages;
    // The header is taken off first, so that the loop below collects voltages alone.
    std::getline(rows, row);
    EXPECT_EQ(row, "voltage_V,capacitance_F,inverse_square_per_F2,depth_um,density_cm3");
    while (std::getline(rows, row))
        voltages.push_back(row.substr(0, row.find(',')));
    // Two rows from each record, in the order of the file: the lines between the records end
    // neither the data nor the choice of columns.
    EXPECT_EQ(voltages, (std::vector<std::string>{"-3", "-2", "-1", "0"}));
    // Shows the unit at work: 0.5 pF is 5e-13 F, and 1 / (5e-13)^2 is 4e+24.
    EXPECT_TRUE(run.out.find("\n-1,5e-13,4e+24,") != std::string::npos) << run.out;
}

// The profile's windows are truncated at the ends of the voltage range; the text and the JSON
// say to how many voltages.
TEST(AnalyzeCommand, TheProfileSaysHowItsWindowsEnd) {
    // The truncated sizes follow from half a window and the point itself: (5 + 1) / 2 = 3 and (11
    // + 1) / 2 = 6. A window of 31 is first cut to the 21 points there are, then gives (21 + 1) /
    // 2 = 11. Window 3 would be left with 2 voltages, so it keeps 3 and is one-sided instead.
    struct Case {
        const char* name;
        // Added to the sample's options; empty in the first case, which therefore tests the
        // default.
        std::vector<std::string> window;
        std::string profileLine;
        double windowAtEnds;
    } const cases[] = {
        {"default window 5",
         {},
         "21 points, 0 without a density (window 5, truncated to 3 at the ends)",
         3},
        {"window 3: the first three voltages",
         {"--profile-window", "3"},
         "21 points, 0 without a density (window 3, one-sided at the ends)",
         3},
        {"window 11",
         {"--profile-window", "11"},
         "21 points, 0 without a density (window 11, truncated to 6 at the ends)",
         6},
        {"window wider than the data",
         {"--profile-window", "31"},
         "21 points, 0 without a density (window 21, truncated to 11 at the ends)",
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = withSample(c.window);
        // The file goes last, and the insertion further down counts on that.
        args.push_back("-");
        const CommandRun text = runInProcess(args, straightTable());
        ASSERT_EQ(text.status, kExitOk) << text.err;
        // The line is looked for with its label and both line ends, so a longer line that merely
        // contains the text does not match.
        EXPECT_NE(text.out.find("\nprofile             " + c.profileLine + "\n"), std::string::npos)
            << text.out;
        // Goes in just before the final "-", reusing the same arguments for the JSON run.
        args.insert(args.end() - 1, {"--format", "json"});
        const CommandRun json = runInProcess(args, straightTable());
        ASSERT_EQ(json.status, kExitOk) << json.err;
        EXPECT_EQ(jsonNumber(json.out, "profile_window_at_ends"), c.windowAtEnds);
    }
}

// The message names the input and the line at fault, and one line is all there is. Where the
// default columns were used and a header names others, it also lists those names, since a wrong
// choice of columns is the likely cause.
TEST(AnalyzeCommand, BadInputGivesOneLineAndNoOutput) {
    struct Case {
        const char* name;
        // The line numbers in the expected messages count from 1 and take in the header. With the
        // range -0.3:1 the generated table keeps -0.25 V and 0 V, so 2 points are left, and the
        // message points at the table's last line, 22.
        std::string input;
        // Options beyond the sample. With --columns given, a fault in the values is reported
        // without the list of header names; a name that no header holds still gets it.
        std::vector<std::string> extra;
        std::string err;
    } const cases[] = {
        {"empty", "", {}, "(standard input):1: the file is empty\n"},
        {"no numeric rows, with the default columns",
         "V,C\nmV,pF\n",
         {},
         "(standard input):2: no data rows: no line has numbers in columns 1 and 2; the header "
         "line 1 names the columns 1 V, 2 C: choose with --columns\n"},
        {"the default columns, a header naming more",
         "Time,Vbias,Cp\n1,-1,1e-12\n2,-0.5,2e-12\n3,0,3e-12\n",
         {},
         "(standard input):2: column 2 (capacitance) is negative: \"-1\"; only 0 usable points are "
         "left, a fit needs at least 3; the header line 1 names the columns 1 Time, 2 Vbias, 3 Cp: "
         "choose with --columns\n"},
        {"no numeric rows in the columns chosen",
         "V,C\n1,2\n",
         {"--columns", "2,3"},
         "(standard input):2: no data rows: no line has numbers in columns 2 and 3\n"},
        {"fewer than 3 points in the fit range",
         straightTable(),
         {"--fit-range", "-0.3:1"},
         "(standard input):22: only 2 points in the fit range -0.3 V to 1 V; a fit needs at least "
         "3\n"},
        {"a voltage column of one value, with the default columns",
         "Freq,C,V\n1e3,1e-12,-1\n1e3,2e-12,0\n1e3,3e-12,1\n",
         {},
         "(standard input):4: column 1 (Freq) holds 1000 in every row; the header line 1 names "
         "the columns 1 Freq, 2 C, 3 V: choose with --columns\n"},
        {"a number and a name are two names",
         "V,C\n-1,1e-12\n",
         {"--columns", "1,Cp"},
         "(standard input):2: no header line holds both \"1\" and \"Cp\"; the header line 1 "
         "names the columns 1 V, 2 C\n"},
        {"a short line ends the data",
         "-1,1e-12\n0\n",
         {},
         "(standard input):2: only 1 point of data; a fit needs at least 3\n"},
        {"not a number",
         "-1,1e-12\n0,1e-12x\n",
         {},
         "(standard input):2: column 2 (capacitance) is not a number: \"1e-12x\"\n"},
        {"zero, leaving too few",
         "-1,1e-12\n0,0\n",
         {},
         "(standard input):2: column 2 (capacitance) is zero; only 1 usable point is left, a fit "
         "needs at least 3\n"},
        {"negative, leaving none",
         "-1,-1e-12\n",
         {},
         "(standard input):1: column 2 (capacitance) is negative: \"-1e-12\"; only 0 usable "
         "points are left, a fit needs at least 3\n"},
        {"unphysical inside the fit range, leaving too few",
         "-3,1e-12\n-2,1e-12\n-1,2e-12\n0,inf\n1,3e-12\n",
         {"--fit-range", "-1.5:0.5"},
         "(standard input):4: column 2 (capacitance) is infinite; only 1 usable point is left in "
         "the fit range -1.5 V to 0.5 V, a fit needs at least 3\n"},
        {"one voltage",
         "1,1e-12\n1,2e-12\n1,3e-12\n",
         {},
         "(standard input):3: column 1 (voltage) holds 1 in every row\n"},
        {"one voltage, named by the header",
         "V_err,C\n0.1,1e-12\n0.1,2e-12\n0.1,3e-12\n",
         {"--columns", "1,2"},
         "(standard input):4: column 1 (V_err) holds 0.1 in every row\n"},
        {"header by name missing",
         straightTable(),
         {"--columns", "Vanode,Cp"},
         "(standard input):22: no header line holds both \"Vanode\" and \"Cp\"; the header line "
         "1 names the columns 1 V, 2 C\n"},
        {"no row where asked",
         "V,F,C\n-1,1e3,1e-12\n0,1e3,2e-12\n1,1e3,3e-12\n",
         {"--columns", "V,C", "--where", "F=1e4"},
         "(standard input):4: no row matches --where F=1e4; column 2 (F) holds 1000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = withSample(c.extra);
        args.push_back("-");
        // The fault has to read the same in all three formats; JSON in particular does not get an
        // error object for a single file.
        for (const char* format : {"text", "csv", "json"}) {
            // A copy for each format, so that the --format options do not pile up.
            std::vector<std::string> formatted = args;
            formatted.insert(formatted.begin(), {"--format", format});
            const CommandRun run = runInProcess(formatted, c.input);
            EXPECT_EQ(run.status, kExitBadInput);
            // No part of a report may be written before the fault is found, or a reader of the
            // output would take it for a result.
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, c.err);
        }
    }
}

// A bad line is an error unless skipped; an unphysical point is left out of the fit, kept in
// the profile without values, and reported.
TEST(AnalyzeCommand, SkippedLinesAndUnphysicalPointsAreReported) {
    // Two faulty rows are put into a good table: one holds no number and the other holds a zero
    // capacitance, and the two are treated differently.
    std::string input = straightTable();
    input.insert(input.find("\n-4") + 1, "-4.6,overflow\n-4.4,0\n");
    // Without the option the unreadable line stops the whole analysis, although 21 good points
    // remain.
    const CommandRun refused = runInProcess(withSample({"-"}), input);
    EXPECT_EQ(refused.status, kExitBadInput);
    EXPECT_EQ(
        refused.err,
        "(standard input):3: column 2 (capacitance) is not a number: \"overflow\"; the header "
        "line 1 names the columns 1 V, 2 C: choose with --columns\n");

    const CommandRun text = runInProcess(withSample({"--skip-bad-lines", "-"}), input);
    ASSERT_EQ(text.status, kExitOk) << text.err;
    EXPECT_NE(text.out.find("\nskipped             1 line, the first at line 3\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\nunphysical          1 point without 1/C^2 left out, the first at "
                            "line 4: column 2 (capacitance) is zero\n"),
              std::string::npos)
        << text.out;
    // Neither added row counts among the usable points, so the total stays at the 21 of the table.
    EXPECT_NE(text.out.find("21 of 21 usable points"), std::string::npos) << text.out;
    const CommandRun json =
        runInProcess(withSample({"--skip-bad-lines", "--format", "json", "-"}), input);
    // The JSON carries the same two counts as the text, each under its own key.
    EXPECT_EQ(jsonNumber(json.out, "skipped_lines"), 1);
    EXPECT_EQ(jsonNumber(json.out, "unphysical_points"), 1);
    EXPECT_EQ(jsonNumber(json.out, "points"), 21);
    // The zero itself is kept as measured, while everything derived from it is null: 1/C^2 has no
    // value at C = 0, nor do the depth and density.
    EXPECT_NE(json.out.find("{\"voltage_V\": -4.4, \"capacitance_F\": 0.0, "
                            "\"inverse_square_per_F2\": null, \"depth_um\": null, "
                            "\"density_cm3\": null}"),
              std::string::npos)
        << json.out;
}

// --inspect needs only the file and the reader's options, and shows what the reader sees:
// blocks with their lines, headers and units, the rows held at one voltage, the metadata and
// the values of the other columns.
TEST(AnalyzeCommand, InspectShowsWhatTheReaderSees) {
    // Neither permittivity nor area is given here, and the command must not ask for them.
    const CommandRun hold = runInProcess({"--inspect", fixture("ramp_then_hold.csv")});
    ASSERT_EQ(hold.status, kExitOk) << hold.err;
    EXPECT_EQ(hold.out, "input               " + fixture("ramp_then_hold.csv") +
                            "\n"
                            "lines               67: 66 rows in 1 block, 1 metadata line\n"
                            "block 1             lines 2-67, 66 rows, 2 fields, comma-separated, "
                            "decimal point\n"
                            "  header            line 1: 1 V, 2 C\n"
                            "  held              lines 27-67: 41 rows at 0 V\n"
                            "metadata            line 1\n");

    // A line of units under the header has to be recognised as such and matched to its columns,
    // not taken for a bad row.
    const CommandRun units =
        runInProcess({"--inspect", "--columns", "Vbias,Cp", fixture("header_then_units.txt")});
    EXPECT_NE(units.out.find("  units             line 2: 1 V, 2 F, 3 S\n"), std::string::npos)
        << units.out;
    // Column 3 was not chosen, so its value is listed with the number of rows that hold it, which
    // lets a user see what else varies in the file.
    EXPECT_NE(units.out.find("column 3 (G)        2.5e-06 (26 rows)\n"), std::string::npos)
        << units.out;

    const CommandRun repeated =
        runInProcess({"--inspect", "--format", "json", fixture("repeated_record.csv")});
    // The later copy of a record is still listed, but marked as not used and with the block it
    // repeats.
    EXPECT_NE(repeated.out.find("\"used\": false, \"repeats_block\": 1"), std::string::npos)
        << repeated.out;

    // A file without a single row still shows its lines rather than failing.
    const CommandRun none = runInProcess({"--inspect", "-"}, "Time,Vbias,Cp\nt0,-1,2e-12\n");
    EXPECT_EQ(none.status, kExitOk) << none.err;
    EXPECT_NE(none.out.find("lines               2: 0 rows in 0 blocks, 2 metadata lines\n"),
              std::string::npos)
        << none.out;
}

// Columns named by temperatures, names that hold commas, a header naming a column twice, a
// group column filled on its first row only: as a user meets them.
TEST(AnalyzeCommand, ChoosesColumnsByTheirNamesWhateverTheyHold) {
    // Its column names are themselves numbers, so 300 could mean a column number or a name.
    const std::string temperatures = fixture("temperature_names.csv");
    const std::vector<std::string> pF = {"--capacitance-unit", "pF"};
    std::vector<std::string> bare = withSample({"--columns", "Bias/Temp,300", temperatures});
    bare.insert(bare.begin(), pF.begin(), pF.end());
    // Quotes say outright that 300 is a name. The unquoted form must come to the same choice,
    // because the other column is given by a name.
    std::vector<std::string> quoted = withSample({"--columns", "Bias/Temp,\"300\"", temperatures});
    quoted.insert(quoted.begin(), pF.begin(), pF.end());
    const CommandRun byBare = runInProcess(bare);
    const CommandRun byQuoted = runInProcess(quoted);
    ASSERT_EQ(byBare.status, kExitOk) << byBare.err;
    // Equal to the last character, so the report does not depend on which way the column was
    // written.
    EXPECT_EQ(byBare.out, byQuoted.out);
    // The report writes the name in quotes even when it was typed without them, so that it cannot
    // be read as column number 300.
    EXPECT_NE(byBare.out.find(", columns Bias/Temp,\"300\", "), std::string::npos) << byBare.out;

    // The first line of temperatures above the rows is their header, not a row at 10 V.
    const CommandRun unnamed =
        runInProcess(withSample({"--capacitance-unit", "pF", fixture("temperature_header.csv")}));
    ASSERT_EQ(unnamed.status, kExitOk) << unnamed.err;
    // The header is recognised without any remark on standard error.
    EXPECT_EQ(unnamed.err, "");
    EXPECT_NE(unnamed.out.find("read                41 rows in block 1 (lines 2-42); 1 metadata "
                               "line\n"),
              std::string::npos)
        << unnamed.out;
    const CommandRun inspected =
        runInProcess({"--inspect", "--format", "json", fixture("temperature_header.csv")});
    // The voltage column has no name in this header, so its place is held by an empty string and
    // the temperatures stay with the right columns.
    EXPECT_NE(inspected.out.find("\"header_line\": 1, \"header_in_comment\": false, \"names\": "
                                 "[\"\", \"10\", \"30\", \"50\", \"100\", \"300\"]"),
              std::string::npos)
        << inspected.out;

    // The quotes keep the comma inside the name from splitting it into two columns.
    const CommandRun comma =
        runInProcess(withSample({"--columns", "V,\"Cp [F, 1kHz]\"", fixture("quoted_names.csv")}));
    EXPECT_EQ(comma.status, kExitOk) << comma.err;

    // Choices that cannot be settled are refused instead of guessed at, and the message says why:
    // which two columns share the name, or how many rows have no value to group by.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    } refused[] = {
        {"a name the header gives two columns",
         withSample({"--columns", "Vbias,Cp", fixture("duplicate_names.csv")}),
         fixture("duplicate_names.csv") +
             ":7: --columns Vbias,Cp: the header line 7 names columns 3 and 5 \"Cp\"\n"},
        {"a group column filled on the first row only",
         withSample({"--group-by", "Freq", fixture("settings_on_first_row.csv")}),
         fixture("settings_on_first_row.csv") +
             ":5: --group-by Freq: the column is empty in 50 of 51 rows (the first at line 5); "
             "it cannot group them\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const CommandRun run = runInProcess(c.args);
        EXPECT_EQ(run.status, kExitBadInput);
        // The refusal comes before any output, as for other bad input.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

// Rows of three frequencies are interleaved in one file. Grouping separates them without a
// warning; reading them as one curve succeeds too, but must warn.
TEST(AnalyzeCommand, GroupsAndWarningsReachTheOutputAndStandardError) {
    const std::vector<std::string> grouped = withSample(
        {"--columns", "V,Cp", "--group-by", "Freq", fixture("interleaved_frequencies.csv")});
    const CommandRun text = runInProcess(grouped);
    ASSERT_EQ(text.status, kExitOk) << text.err;
    // With a group column chosen there is nothing left to warn about, so standard error stays
    // empty.
    EXPECT_EQ(text.err, "");
    EXPECT_NE(text.out.find("groups              3 values of Freq\n"), std::string::npos);
    std::vector<std::string> asCsv = grouped;
    // Put at the front, so the file at the end of the arguments keeps its place.
    asCsv.insert(asCsv.begin(), {"--format", "csv"});
    const CommandRun csv = runInProcess(asCsv);
    // The group's column leads the row under its own name from the file, ahead of the usual
    // columns.
    EXPECT_TRUE(csv.out.starts_with("Freq,voltage_V,")) << csv.out;
    // One header line and 78 rows for the three groups together. The header is not repeated for
    // each group.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 79);

    // Merged without a choice: the same warning on standard error and in the output.
    const CommandRun merged =
        runInProcess(withSample({"--columns", "V,Cp", fixture("interleaved_frequencies.csv")}));
    ASSERT_EQ(merged.status, kExitOk) << merged.err;
    // The column's values are listed in the warning, and its two suggestions are options that can
    // be typed as they stand.
    const std::string warning =
        "column 2 (Freq) takes 3 values (1000, 10000, 1e+05) over the rows: they may be several "
        "sweeps in one curve; choose one with --where Freq=VALUE or analyse each with --group-by "
        "Freq";
    // Comparing all of standard error shows that this is the one warning given.
    EXPECT_EQ(merged.err, fixture("interleaved_frequencies.csv") + ": warning: " + warning + "\n");
    EXPECT_NE(merged.out.find("warning             " + warning + "\n"), std::string::npos);

    const CommandRun noise =
        runInProcess(withSample({"--format", "json", fixture("pure_noise.csv")}));
    // Noise that allows no sound fit is still not an error: the command reports what it found,
    // with warnings, and succeeds.
    EXPECT_EQ(noise.status, kExitOk);
    // The text is checked in pieces because a figure computed from the data stands between them.
    EXPECT_NE(noise.err.find(": warning: fit range: no straight run (all points are too noisy to "
                             "tell (the slope changes by "),
              std::string::npos)
        << noise.err;
    EXPECT_NE(noise.err.find("; fitted over -5 V to 0 V: choose --fit-range\n"), std::string::npos)
        << noise.err;
    // A second warning, about the result and not the fit: the number is reported, but the user is
    // told that it cannot be a built-in potential.
    EXPECT_NE(noise.err.find(": warning: V_bi = 68.1 V is not a built-in potential"),
              std::string::npos)
        << noise.err;
    // The JSON marks the missing straight run as well, so a program that reads it need not look at
    // standard error.
    EXPECT_NE(noise.out.find("\"fit_range\": \"no straight run\""), std::string::npos);
}

// A wide table: each capacitance column a group, in every format, its empty cells counted.
TEST(AnalyzeCommand, EachColumnOfAWideTableIsAGroup) {
    const std::string frequencies = fixture("frequency_columns.csv");
    // The star stands for all the columns other than V.
    const std::vector<std::string> wide = withSample({"--columns", "V,*", frequencies});
    const CommandRun text = runInProcess(wide);
    ASSERT_EQ(text.status, kExitOk) << text.err;
    // An empty cell is left out of its own column and is no bad line, so the other two columns
    // keep their values in that row.
    const std::string warning = "column=C@100kHz: 2 empty cells left out (the first at line 2)";
    EXPECT_EQ(text.err, frequencies + ": warning: " + warning + "\n");
    // The rows of the summary are checked by name and first digits; the third group has 24 rows
    // because two of its cells are empty.
    for (const char* expected :
         {"groups              3 capacitance columns\n", "\nC@1kHz        9.996",
          "\nC@10kHz       1.199", "\nC@100kHz      1.500",
          "group               column=C@100kHz (24 rows)\n", ", columns V,*, "}) {
        EXPECT_NE(text.out.find(expected), std::string::npos) << expected << "\n" << text.out;
    }
    EXPECT_NE(text.out.find("warning             " + warning + "\n"), std::string::npos);

    std::vector<std::string> asCsv = wide;
    asCsv.insert(asCsv.begin(), {"--format", "csv"});
    const CommandRun csv = runInProcess(asCsv);
    // The groups here come from columns and not from values in one, so the group column gets the
    // fixed name "column".
    EXPECT_TRUE(csv.out.starts_with("column,voltage_V,")) << csv.out;
    // One header line, then 26 rows for each of the full columns and 24 for the one with two empty
    // cells.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 1 + 26 + 26 + 24);

    std::vector<std::string> asJson = wide;
    asJson.insert(asJson.begin(), {"--format", "json"});
    const CommandRun json = runInProcess(asJson);
    // The star is given back as it was typed, not as the list of columns it stood for; the columns
    // appear as the groups' values.
    for (const char* expected : {"\"columns\": [\"V\", \"*\"]", "\"group_column\": \"column\"",
                                 "\"value\": \"C@10kHz\""}) {
        EXPECT_NE(json.out.find(expected), std::string::npos) << expected << "\n" << json.out;
    }

    // Columns by number under a header of temperatures: one group each, named by it; the
    // same columns by name give the same analysis.
    const std::vector<std::string> pF = {"--capacitance-unit", "pF"};
    // The range 2-6 stands for five columns, and so for five groups.
    std::vector<std::string> byNumber =
        withSample({"--columns", "1,2-6", fixture("temperature_header.csv")});
    byNumber.insert(byNumber.begin(), pF.begin(), pF.end());
    const CommandRun numbers = runInProcess(byNumber);
    ASSERT_EQ(numbers.status, kExitOk) << numbers.err;
    EXPECT_NE(numbers.out.find("groups              5 capacitance columns\n"), std::string::npos);
    // Chosen by number, the last column is still named by the temperature in the header.
    EXPECT_NE(numbers.out.find("group               column=300 (41 rows)\n"), std::string::npos)
        << numbers.out;
    // A list that holds one true name makes the others names as well: 10 and 300 are the headers'
    // temperatures and not columns 10 and 300.
    std::vector<std::string> byName =
        withSample({"--columns", "Bias/Temp,10,30,50,100,300", fixture("temperature_names.csv")});
    byName.insert(byName.begin(), pF.begin(), pF.end());
    const CommandRun names = runInProcess(byName);
    ASSERT_EQ(names.status, kExitOk) << names.err;
    // The lines above "groups" give the file and the columns as typed, which differ between the
    // two runs, so they are cut off. If that line were missing, substr would throw.
    const auto groupsOf = [](const std::string& out) { return out.substr(out.find("\ngroups ")); };
    EXPECT_EQ(groupsOf(names.out), groupsOf(numbers.out));
}

// The built-in potential is positive on either sign convention of the voltage; a one-sided
// p-n junction takes 2kT/q.
TEST(AnalyzeCommand, BuiltInPotentialOnBothConventionsAndDevices) {
    // One of the files appears under both devices, so the two results differ by the device's term
    // alone.
    struct Case {
        const char* file;
        const char* device;
        // How many times kT/q is added to the intercept: once for a Schottky contact and twice for
        // a one-sided p-n junction.
        double thermalTerms;
    } const cases[] = {
        {"ramp_then_hold.csv", "schottky", 1},
        {"reverse_bias_positive.csv", "schottky", 1},
        {"reverse_bias_positive.csv", "pn", 2},
    };
    // kT/q in volts, written out so that the expected value does not come from the code under
    // test.
    const double thermal = 0.025851999786435532;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.device);
        const CommandRun run =
            runInProcess(withSample({"--format", "json", "--device", c.device, fixture(c.file)}));
        ASSERT_EQ(run.status, kExitOk) << run.err;
        const double intercept = *jsonNumber(run.out, "intercept_V");
        const double builtIn = *jsonNumber(run.out, "built_in_potential_V");
        // The absolute value is needed because the file with reverse bias counted as positive has
        // its intercept on the other side of zero. The relation is checked tightly, since both
        // numbers come from the same output.
        EXPECT_NEAR(std::fabs(intercept) + c.thermalTerms * thermal, builtIn, 1e-12);
        // Looser than the check above, because the intercept is fitted to the file's data. A
        // Schottky contact should give 0.7 V, and the p-n case one more term: about 0.7 + 0.026 =
        // 0.726 V.
        EXPECT_NEAR(builtIn, 0.7 + (c.thermalTerms - 1) * thermal, 0.005);
    }
}

// A file whose size the system reports as 0 is read to its end, not called empty.
TEST(AnalyzeCommand, ReadsAFileThatReportsNoSize) {
    // Linux makes this file up as it is read and gives its size as 0. A reader that trusted the
    // size would see no text at all.
    const CommandRun run = runInProcess(withSample({"/proc/self/status"}));
    EXPECT_EQ(run.status, kExitBadInput);
    EXPECT_EQ(run.err.find("the file is empty"), std::string::npos) << run.err;
    // The content is lines of names and values without a table, so this message shows that the
    // text was read and looked through.
    EXPECT_NE(run.err.find("no data rows"), std::string::npos) << run.err;
}

TEST(AnalyzeCommand, UnreadableFile) {
    // A path in the temporary directory at which no file is written.
    const std::string missing = tempPath("missing.csv");
    const CommandRun run = runInProcess(withSample({missing}));
    EXPECT_EQ(run.status, kExitBadInput);
    EXPECT_EQ(run.out, "");
    // The system's own reason follows, and no line number is given because no line was reached.
    EXPECT_EQ(run.err, missing + ": cannot open: No such file or directory\n");

    // On Linux a directory can be opened for reading, and the read itself then fails. The message
    // therefore says "cannot read" where the missing file has "cannot open".
    const CommandRun directory = runInProcess(withSample({::testing::TempDir()}));
    EXPECT_EQ(directory.status, kExitBadInput);
    EXPECT_EQ(directory.out, "");
    // Only the beginning is compared; the rest is the reason given by the system.
    EXPECT_TRUE(directory.err.starts_with(::testing::TempDir() + ": cannot read: "))
        << directory.err;
}

// The same answers as in the tests above, now from the built program, where the split between the
// two output streams and the exit status are those a shell would see.
TEST(AnalyzeCommandExecutable, HelpVersionAndUsageGoWhereTheyBelong) {
    const CommandRun help = runProgram("junction-analyze", {"--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_TRUE(help.out.starts_with("Usage: junction-analyze ")) << help.out;
    EXPECT_EQ(help.err, "");
    const CommandRun version = runProgram("junction-analyze", {"--version"});
    EXPECT_EQ(version.status, kExitOk);
    EXPECT_EQ(version.out, std::string("junction-analyze ") + JUNCTION_VERSION + "\n");
    // The file named here need not exist: the bare area is refused before any file is opened,
    // which the usage status shows.
    const CommandRun usage = runProgram("junction-analyze", {"--area", "0.785", "x.csv"});
    EXPECT_EQ(usage.status, kExitUsage);
    EXPECT_EQ(usage.out, "");
    EXPECT_TRUE(usage.err.starts_with("junction-analyze: --area: the area needs its unit"))
        << usage.err;
}

TEST(AnalyzeCommandExecutable, ReadsAFileAndStandardInput) {
    // Decimal commas and semicolons, so that the program also has to recognise the format on its
    // own, whichever way the text arrives.
    const std::string path = writeTempFile("straight.csv", straightTable(";", true));
    const std::vector<std::string> args = withSample({"--format", "json"});
    std::vector<std::string> fromFile = args;
    fromFile.push_back(path);
    std::vector<std::string> fromStdin = args;
    fromStdin.push_back("-");
    const CommandRun file = runProgram("junction-analyze", fromFile);
    // The same file is fed to standard input, so both runs get identical bytes.
    const CommandRun piped =
        runProgram("junction-analyze", fromStdin, {.stdinPath = path, .unset = {}});
    ASSERT_EQ(file.status, kExitOk) << file.err;
    EXPECT_EQ(file.err, "");
    EXPECT_EQ(piped.status, kExitOk) << piped.err;
    // The same output, but for the name of the input.
    std::string renamed = piped.out;
    const std::string stdinName = "\"file\": \"(standard input)\"";
    // After this change the two outputs must agree to the last character.
    renamed.replace(renamed.find(stdinName), stdinName.size(), "\"file\": \"" + path + "\"");
    EXPECT_EQ(renamed, file.out);
    // Equal outputs could still be wrong in the same way, so the intercept is compared with the
    // value the table was made from.
    EXPECT_NEAR(*jsonNumber(file.out, "intercept_V"), 0.8, 1e-12);
}

// CSV is often sent straight into a file, so a failed run must leave nothing there that looks like
// data.
TEST(AnalyzeCommandExecutable, BadInputLeavesStandardOutputEmpty) {
    struct Case {
        const char* name;
        std::string text;
        std::string problem;
    } const cases[] = {
        {"bad row", straightTable() + "1,abc\n",
         ":23: column 2 (capacitance) is not a number: \"abc\"; the header line 1 names the "
         "columns 1 V, 2 C: choose with --columns\n"},
        {"empty file", "", ":1: the file is empty\n"},
        {"no line end, no data", "V,C",
         ":1: no data rows: no line has numbers in columns 1 and 2; the header line 1 names the "
         "columns 1 V, 2 C: choose with --columns\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name is used for each case, and the file is written anew before each run.
        const std::string path = writeTempFile("bad.csv", c.text);
        const CommandRun run =
            runProgram("junction-analyze", withSample({"--format", "csv", path}));
        EXPECT_EQ(run.status, kExitBadInput);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, path + c.problem);
    }
}

// What junction-sweep --csv writes, junction-analyze reads back: V_i is the VD typed there and
// N is ND times the ratio of the window's rounded constants to the exact ones, when the area is
// the window's area field times 1e-9 m^2.
TEST(AnalyzeCommandExecutable, RoundTripsASweepOfTheWindowsModel) {
    // N follows from the slope divided by the product of the two constants, so rounding them
    // scales N by this ratio. It comes to about 0.99986854, or 1.315e-4 below 1.
    const double windowConstantsRatio =
        (8.854e-12 * 1.602e-19) / (8.8541878128e-12 * 1.602176634e-19);
    // The numbers are kept as strings because they are passed to the programs as typed. In each
    // case the end voltage is below vd, which keeps vd - V positive over the sweep.
    struct Case {
        const char* nd;
        const char* permittivity;
        const char* vd;
        const char* areaField;
        // The same area as areaField, times 1e-9 and with its unit: 0.785 becomes 7.85e-10m2 and
        // 250 becomes 2.5e-7m2.
        const char* area;
        const char* start;
        const char* end;
    } const cases[] = {
        {"1e16", "11.9", "0.8", "1", "1e-9m2", "-20", "0"},
        {"5e15", "12.9", "1.1", "0.785", "7.85e-10m2", "-10", "1"},
        {"2e17", "11.7", "0.65", "250", "2.5e-7m2", "-5.5", "0"},
        {"3e14", "11.9", "0.3", "1e6", "1e-3m2", "-1000", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nd);
        // The sweep takes its values by position, so their order matters: density, permittivity,
        // vd, area field, start and end.
        const CommandRun sweep = runProgram("junction-sweep", {"--csv", "cv", c.nd, c.permittivity,
                                                               c.vd, c.areaField, c.start, c.end});
        ASSERT_EQ(sweep.status, kExitOk) << sweep.err;
        // The output is saved unchanged; nothing is converted between the two programs.
        const std::string path = writeTempFile("sweep.csv", sweep.out);
        // No columns or unit are named, so the sweep's output has to suit the defaults.
        const CommandRun run = runProgram(
            "junction-analyze",
            {"--permittivity", c.permittivity, "--area", c.area, "--format", "json", path});
        ASSERT_EQ(run.status, kExitOk) << run.err;
        const double nd = std::strtod(c.nd, nullptr);
        const double vd = std::strtod(c.vd, nullptr);
        // As many points as the sweep wrote lines: the fit uses every row, and there is no header
        // line among them.
        EXPECT_EQ(*jsonNumber(run.out, "points"),
                  std::count(sweep.out.begin(), sweep.out.end(), '\n'));
        // The constants change the slope and not the place where the line meets zero, so vd comes
        // back without the ratio.
        EXPECT_NEAR(*jsonNumber(run.out, "intercept_V"), vd, 1e-9);
        const double ratio = *jsonNumber(run.out, "donor_density_cm3") / nd;
        // The tolerance is far below the 1.3e-4 that the ratio differs from 1, so an analysis
        // using the rounded constants would fail here.
        EXPECT_NEAR(ratio, windowConstantsRatio, 1e-12);
        // States the size of the difference as a plain bound: the density typed into the sweep is
        // recovered to within 0.0132 percent.
        EXPECT_LT(std::fabs(ratio - 1), 1.32e-4);
    }
}

}  // namespace
}  // namespace junction
