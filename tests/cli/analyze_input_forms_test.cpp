// junction-analyze on inputs that are not plain UTF-8 tables: spreadsheets, other encodings and
// line ends, a line of too many fields, text that would command the terminal.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "analyze_run.h"
#include "cli/analyze_command.h"
#include "support/program_run.h"

namespace junction {
namespace {

using testing::fixture;
using testing::ProgramRun;
using testing::runInProcess;
using testing::withSample;
using testing::writeTempFile;

// The first byte a terminal would take as a command (C0 but the line feed, DEL, C1 as UTF-8).
std::size_t firstControlByte(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F)
            return i;
        if (byte == 0xC2 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return i;
    }
    return std::string::npos;
}

// Before, a workbook gave 916 bytes of its zip header on standard error, and --inspect
// "46 metadata lines" with status 0.
TEST(AnalyzeInputForms, ASpreadsheetIsOneLineSayingHowToSaveItAsCsv) {
    struct Case {
        const char* file;
        const char* what;
    } const cases[] = {
        {"spreadsheet.xlsx", "an Excel workbook (.xlsx)"},
        {"spreadsheet.ods", "an OpenDocument spreadsheet (.ods)"},
        {"spreadsheet.xls", "an Excel 97-2003 workbook (.xls)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = fixture(c.file);
        const std::string expected = path + ":1: this is " + c.what +
                                     ", not a text table: save the sheet as CSV (comma-separated "
                                     "values) and analyse that file\n";
        for (const auto& args : {withSample({path}), std::vector<std::string>{"--inspect", path},
                                 std::vector<std::string>{"--inspect", "--format", "json", path}}) {
            const ProgramRun run = runInProcess(args);
            EXPECT_EQ(run.status, kExitBadInput);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, expected);
        }
    }
    const ProgramRun binary =
        runInProcess({"--inspect", "-"}, std::string("\x1f\x8b\x08\0\0\0\0\0", 8) + "\xff\xfe\x1b");
    EXPECT_EQ(binary.status, kExitBadInput);
    EXPECT_EQ(binary.err,
              "(standard input):1: this is a binary file (a NUL byte at offset 3), not a text "
              "table\n");
}

// UTF-16 and lone carriage returns give what the same table in UTF-8 with "\n" gives.
TEST(AnalyzeInputForms, OtherEncodingsAndLineEndsGiveTheSameReport) {
    std::string table = "Vbias\tCp\n";
    for (int i = 0; i <= 20; ++i) {
        const double v = -5 + 0.25 * i;
        table += std::to_string(v) + "\t" + std::to_string(1 / std::sqrt(0.8 - v)) + "\n";
    }
    std::string utf16 = "\xFF\xFE";
    std::string carriageReturns;
    for (const char c : table) {
        utf16 += c;
        utf16 += '\0';
        carriageReturns += c == '\n' ? '\r' : c;
    }
    const std::vector<std::string> args = withSample({"--capacitance-unit", "pF", "-"});
    for (const char* format : {"text", "json", "csv"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> formatted = args;
        formatted.insert(formatted.begin(), {"--format", format});
        const ProgramRun expected = runInProcess(formatted, table);
        ASSERT_EQ(expected.status, kExitOk) << expected.err;
        EXPECT_EQ(runInProcess(formatted, utf16).out, expected.out);
        EXPECT_EQ(runInProcess(formatted, carriageReturns).out, expected.out);
    }
}

TEST(AnalyzeInputForms, ALineOfMillionsOfFieldsIsOneLine) {
    std::string line = "1";
    for (int i = 1; i < 1000000; ++i)
        line += ",1";
    const std::string path = writeTempFile("wide.csv", "V,C\n-1,2e-12\n" + line + "\n");
    const ProgramRun run = runInProcess(withSample({path}));
    EXPECT_EQ(run.status, kExitBadInput);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              path + ":3: the line has 1000000 fields; a table line may have at most 100000\n");
}

// A header that clears the screen and returns the cursor to rewrite the message.
TEST(AnalyzeInputForms, TheFilesTextCannotCommandTheTerminal) {
    const std::string hostile = "\x1b[2J\x1b[H\r\x07\x1b[8mV";
    std::string table = hostile +
                        ",C,\xC2\x9B"
                        "31mFreq\n";
    for (int i = 0; i <= 20; ++i) {
        const double v = -5 + 0.25 * i;
        table += std::to_string(v) + "," + std::to_string(1 / std::sqrt(0.8 - v)) + "e-12," +
                 (i % 2 ? "1e3" : "x\x1b[5m") + "\n";
    }
    const ProgramRun refused = runInProcess(withSample({"-"}), table + "1,\x1b[31mred,1e3\n");
    EXPECT_EQ(refused.status, kExitBadInput);
    EXPECT_EQ(refused.err,
              "(standard input):23: column 2 (capacitance) is not a number: \"\\x1b[31mred\"; the "
              "header line 1 names the columns 1 \\x1b[2J\\x1b[H\\r\\x07\\x1b[8mV, 2 C, "
              "3 \\u009b31mFreq: choose with --columns\n");
    EXPECT_EQ(firstControlByte(refused.err), std::string::npos) << refused.err;

    // Warnings, the text report and the overview escape it too.
    for (const auto& args : {withSample({"-"}), withSample({"--group-by", "3", "-"}),
                             std::vector<std::string>{"--inspect", "-"}}) {
        const ProgramRun run = runInProcess(args, table);
        ASSERT_EQ(run.status, kExitOk) << run.err;
        EXPECT_EQ(firstControlByte(run.out), std::string::npos) << run.out;
        EXPECT_EQ(firstControlByte(run.err), std::string::npos) << run.err;
    }
    const ProgramRun overview = runInProcess({"--inspect", "-"}, table);
    EXPECT_NE(overview.out.find("1 \\x1b[2J\\x1b[H\\r\\x07\\x1b[8mV, 2 C, 3 \\u009b31mFreq\n"),
              std::string::npos)
        << overview.out;
    // JSON keeps the text whole, escaped as JSON escapes.
    const ProgramRun json = runInProcess({"--inspect", "--format", "json", "-"}, table);
    EXPECT_EQ(firstControlByte(json.out), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("[\"\\u001b[2J\\u001b[H\\u000d\\u0007\\u001b[8mV\", \"C\", "
                            "\"\\u009b31mFreq\"]"),
              std::string::npos)
        << json.out;
}

// A usage error is one line and a pointer to --help; before, the whole help followed.
TEST(AnalyzeInputForms, AWrongCommandLineIsOneLineAndAPointerToHelp) {
    const ProgramRun run = runInProcess(withSample({"--format", "xml", "-"}));
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "junction-analyze: --format is text, csv or json\n"
              "junction-analyze --help lists every option\n");
    const ProgramRun program = testing::runProgram("junction-analyze", {"--bogus"});
    EXPECT_EQ(program.status, kExitUsage);
    EXPECT_EQ(program.err,
              "junction-analyze: unknown option --bogus\n"
              "junction-analyze --help lists every option\n");
}

}  // namespace
}  // namespace junction
