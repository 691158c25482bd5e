/*
 * Tests the junction-sweep command mostly as a built program, started with a full command line,
 * and compares exit status, standard output and standard error. A command line is made of options,
 * the sweep's name and six field texts, which sweepArgs joins in that order. Results go to
 * standard output as "x => y" lines or CSV rows, while errors and usage go to standard error. The
 * CSV test takes its reference from a recorded sweep of the same fields, and the last test calls
 * runSweepCommand directly to choose the separator itself.
 */
#include "cli/sweep_command.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/sweep_recorder.h"
#include "support/worked_example.h"

namespace junction {
namespace {

using testing::ProgramRun;

ProgramRun runExecutable(const std::vector<std::string>& args) {
    return testing::runProgram("junction-sweep", args);
}

// The command line of a sweep: options, the sweep's name, then the six field texts.
std::vector<std::string> sweepArgs(std::vector<std::string> head, const FieldTexts& texts) {
    // The fields go last, so head must already end with the sweep's name: {"--csv", "cv"} becomes
    // eight arguments.
    head.insert(head.end(), texts.begin(), texts.end());
    return head;
}

TEST(SweepCommandExecutable, PrintsTheResultLinesOfTheWorkedExample) {
    const ProgramRun run = runExecutable(sweepArgs({"cv"}, testing::workedExample()));
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, std::string(testing::kWorkedCapacitanceLines) + "\n");
}

// A failed square root is reported and the sweep goes on, so the inverse sweep reaches 2 V, prints
// NAN and still succeeds. With the same fields the cv sweep ends in an error after 0 V; the lines
// printed until then stay on standard output and the status is kExitFailed.
TEST(SweepCommandExecutable, ReportsMathErrorsAndTheEndingError) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        // Compared as the end of the output; an empty text asks nothing of it.
        std::string lastOut;
        std::string err;
    } const cases[] = {
        {"math errors go on", sweepArgs({"inverse"}, testing::beyondDiffusionPotential()), kExitOk,
         "2 => NAN\n", "sqrt: DOMAIN error\nsqrt: DOMAIN error\n"},
        {"math error then invalid operation",
         sweepArgs({"cv"}, testing::beyondDiffusionPotential()), kExitFailed,
         "0 => 4.10841678995693E-13\n", "sqrt: DOMAIN error\n不正な浮動小数点数演算命令.\n"},
        {"empty field, quoted with its blanks",
         sweepArgs({"cv"}, testing::withField(kDonorDensity, "")), kExitFailed, "",
         "'' は浮動小数点数ではありません.\n"},
        {"blanks kept in the quote",
         sweepArgs({"inverse"}, testing::withField(kPermittivity, " x ")), kExitFailed, "",
         "' x ' は浮動小数点数ではありません.\n"},
        {"bound", sweepArgs({"cv"}, testing::withField(kStart, "-1e9")), kExitFailed, "",
         "測定点が多すぎます（最大 100000 点）.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runExecutable(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(run.out.ends_with(c.lastOut)) << run.out;
    }
}

TEST(SweepCommandExecutable, WrongCommandLineAndHelp) {
    const FieldTexts worked = testing::workedExample();
    // A sweep needs a known name and exactly six fields, so cv alone, cv with seven values and the
    // name dc each get the usage with no line before it. Option values are tried both as a
    // separate argument and after "=". Some problems are cut short, as in '400x3, because only the
    // start of the message is compared.
    const struct {
        std::vector<std::string> args;
        std::string problem;  // the line before the usage, if any
    } cases[] = {
        {{}, ""},
        {{"cv"}, ""},
        {{"dc", "1", "1", "1", "1", "1", "1"}, ""},
        {{"cv", "1", "1", "1", "1", "1", "1", "1"}, ""},
        {{"--bogus", "cv", "1", "1", "1", "1", "1", "1"}, "unknown option '--bogus'"},
        {sweepArgs({"--plot", "chart.txt", "cv"}, worked), "--plot: 'chart.txt' is not a .png"},
        {sweepArgs({"--plot=chart", "cv"}, worked), "--plot: 'chart' is not a .png"},
        {sweepArgs({"--plot", "a.png", "--size", "10x10", "cv"}, worked), "--size: '10x10'"},
        {sweepArgs({"--plot", "a.png", "--size=400", "cv"}, worked), "--size: '400'"},
        {sweepArgs({"--plot", "a.png", "--size", "400x300x2", "cv"}, worked), "--size: '400x3"},
        {sweepArgs({"--size", "400x300", "cv"}, worked), "--size is for --plot"},
        {{"--plot"}, "--plot needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        const ProgramRun run = runExecutable(c.args);
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("Usage: junction-sweep"), std::string::npos) << run.err;
        // With a problem the message comes first and the usage after it; without one the usage
        // must open the output.
        EXPECT_TRUE(
            run.err.starts_with(c.problem.empty() ? "Usage:" : "junction-sweep: " + c.problem))
            << run.err;
    }
    // Help that was asked for is a result: it goes to standard output with kExitOk, whereas the
    // usage after a wrong command line goes to standard error.
    const ProgramRun help = runExecutable({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_TRUE(help.out.starts_with("Usage: junction-sweep")) << help.out;
    EXPECT_EQ(help.err, "");
    const ProgramRun version = runExecutable({"--version"});
    EXPECT_EQ(version.status, kExitOk);
    EXPECT_EQ(version.out, std::string("junction-sweep ") + JUNCTION_VERSION + "\n");
    EXPECT_EQ(version.err, "");
}

// Every CSV number reads back to the very double the sweep produced.
TEST(SweepCommandExecutable, CsvRoundTrips) {
    const FieldTexts texts =
        testing::withField(kStart, "-6.5", testing::beyondDiffusionPotential());
    for (SweepKind kind : {SweepKind::Capacitance, SweepKind::InverseSquare}) {
        const auto recorded = testing::recordSweep(kind, texts);
        // The three lists share one index: row i of the CSV holds pointX[i], values[i] and
        // pointY[i], in that order.
        const std::vector<double> pointX = recorded.PointX(), pointY = recorded.PointY(),
                                  values = recorded.LineValues();
        const ProgramRun run = runExecutable(
            sweepArgs({"--csv", kind == SweepKind::Capacitance ? "cv" : "inverse"}, texts));
        std::istringstream rows(run.out);
        std::string row;
        std::size_t i = 0;
        while (std::getline(rows, row)) {
            SCOPED_TRACE(row);
            // Stops the test at a surplus row before the lists are read past their end; the count
            // after the loop catches missing rows.
            ASSERT_LT(i, pointX.size());
            std::istringstream fields(row);
            std::string x, value, plotted;
            std::getline(fields, x, ',');
            std::getline(fields, value, ',');
            std::getline(fields, plotted);
            EXPECT_EQ(std::strtod(x.c_str(), nullptr), pointX[i]);
            // Bits are compared because == takes 0 and -0 for equal and never matches a NaN. The
            // text "nan" carries neither sign nor payload, so it is accepted for any NaN.
            const auto same = [](const std::string& text, double want) {
                return std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr)) ==
                           std::bit_cast<std::uint64_t>(want) ||
                       (text == "nan" && std::isnan(want));
            };
            EXPECT_TRUE(same(value, values[i]));
            EXPECT_TRUE(same(plotted, pointY[i]));
            ++i;
        }
        EXPECT_EQ(i, pointX.size());
    }
}

// The comma serves as decimal separator both ways: "-0,5" is read as -0.5, where the sweep starts,
// and the first result line writes it as "-0,5" again.
TEST(SweepCommand, UsesTheGivenSeparator) {
    std::ostringstream out, err;
    const int status =
        runSweepCommand({"cv", "1e16", "11,9", "0,8", "1", "-0,5", "0"}, ",", out, err);
    EXPECT_EQ(status, kExitOk);
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(out.str().starts_with("-0,5 => ")) << out.str();
}

}  // namespace
}  // namespace junction
