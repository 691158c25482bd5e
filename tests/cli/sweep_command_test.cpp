#include "cli/sweep_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/sweep_recorder.h"
#include "support/worked_example.h"

namespace junction {
namespace {

struct ProcessRun {
    int status;
    std::string out;
    std::string err;
};

std::string shellQuote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the real junction-sweep executable in the C locale.
ProcessRun runExecutable(const std::vector<std::string>& args) {
    const char* exe = std::getenv("JUNCTION_SWEEP");
    EXPECT_NE(exe, nullptr) << "JUNCTION_SWEEP names the executable under test";
    // CTest runs test cases in parallel processes: each gets files of its own.
    const std::string stem = ::testing::TempDir() + "/junction-sweep-" + std::to_string(getpid());
    const std::string outPath = stem + ".out";
    const std::string errPath = stem + ".err";
    std::string command = "LC_ALL=C " + shellQuote(exe ? exe : "false");
    for (const std::string& arg : args)
        command += " " + shellQuote(arg);
    command += " >" + outPath + " 2>" + errPath;
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(outPath), readFile(errPath)};
}

// The command line of a sweep: options, the sweep's name, then the six field texts.
std::vector<std::string> sweepArgs(std::vector<std::string> head, const FieldTexts& texts) {
    head.insert(head.end(), texts.begin(), texts.end());
    return head;
}

TEST(SweepCommandExecutable, PrintsTheResultLinesOfTheWorkedExample) {
    const ProcessRun run = runExecutable(sweepArgs({"cv"}, testing::workedExample()));
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, std::string(testing::kWorkedCapacitanceLines) + "\n");
}

TEST(SweepCommandExecutable, ReportsMathErrorsAndTheEndingError) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string lastOut;
        std::string err;
    } const cases[] = {
        {"math errors go on", sweepArgs({"inverse"}, testing::beyondDiffusionPotential()), kExitOk,
         "2 => NAN\n", "sqrt: DOMAIN error\nsqrt: DOMAIN error\n"},
        {"math error then invalid operation",
         sweepArgs({"cv"}, testing::beyondDiffusionPotential()), kExitSweepError,
         "0 => 4.10841678995693E-13\n", "sqrt: DOMAIN error\n不正な浮動小数点数演算命令.\n"},
        {"empty field, quoted with its blanks",
         sweepArgs({"cv"}, testing::withField(kDonorDensity, "")), kExitSweepError, "",
         "'' は浮動小数点数ではありません.\n"},
        {"blanks kept in the quote",
         sweepArgs({"inverse"}, testing::withField(kPermittivity, " x ")), kExitSweepError, "",
         "' x ' は浮動小数点数ではありません.\n"},
        {"bound", sweepArgs({"cv"}, testing::withField(kStart, "-1e9")), kExitSweepError, "",
         "測定点が多すぎます（最大 100000 点）.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessRun run = runExecutable(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(run.out.ends_with(c.lastOut)) << run.out;
    }
}

TEST(SweepCommandExecutable, WrongCommandLineAndHelp) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{},
                                               {"cv"},
                                               {"dc", "1", "1", "1", "1", "1", "1"},
                                               {"cv", "1", "1", "1", "1", "1", "1", "1"},
                                               {"--bogus", "cv", "1", "1", "1", "1", "1", "1"}}) {
        const ProcessRun run = runExecutable(args);
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("Usage: junction-sweep")) << run.err;
    }
    const ProcessRun help = runExecutable({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_TRUE(help.out.starts_with("Usage: junction-sweep")) << help.out;
    EXPECT_EQ(help.err, "");
    const ProcessRun version = runExecutable({"--version"});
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
        const std::vector<double> pointX = recorded.PointX(), pointY = recorded.PointY(),
                                  values = recorded.LineValues();
        const ProcessRun run = runExecutable(
            sweepArgs({"--csv", kind == SweepKind::Capacitance ? "cv" : "inverse"}, texts));
        std::istringstream rows(run.out);
        std::string row;
        std::size_t i = 0;
        while (std::getline(rows, row)) {
            SCOPED_TRACE(row);
            ASSERT_LT(i, pointX.size());
            std::istringstream fields(row);
            std::string x, value, plotted;
            std::getline(fields, x, ',');
            std::getline(fields, value, ',');
            std::getline(fields, plotted);
            EXPECT_EQ(std::strtod(x.c_str(), nullptr), pointX[i]);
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
