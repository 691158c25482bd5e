// The one way from an input to a report or to a failure with its one line.
#include "analysis/analyze_input.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "analysis/cancelled.h"
#include "analysis/reading/table_reader.h"
#include "analysis/report/output_formats.h"

namespace junction::analysis {
namespace {

// The fixed permittivity and area go in first and the caller's pairs after them, in the order
// given. A rejected option fails the test with the parser's own message, but the rest are still
// applied.
AnalysisOptions optionsOf(const std::vector<std::pair<std::string, std::string>>& given) {
    AnalysisOptions options;
    std::string problem;
    for (const auto& [name, value] :
         {std::pair<std::string, std::string>{"--permittivity", "11.9"}, {"--area", "0.785mm2"}})
        EXPECT_TRUE(applyAnalysisOption(name, value, options, problem)) << problem;
    for (const auto& [name, value] : given)
        EXPECT_TRUE(applyAnalysisOption(name, value, options, problem)) << problem;
    return options;
}

// 21 rows from -5 V to 0 V in steps of 0.25 V. 1/C^2 is proportional to 0.7 - V, a straight line
// that reaches zero at 0.7 V; at 0 V, C is about 1.195e-10. Since v stays at or below 0, the
// root's argument never drops under 0.7.
std::string diodeText() {
    std::string text = "V,C\n";
    for (int i = 0; i <= 20; ++i) {
        char row[64];
        const double v = -5 + 0.25 * i;
        std::snprintf(row, sizeof row, "%.9g,%.9g\n", v, 1e-10 / std::sqrt(0.7 - v));
        text += row;
    }
    return text;
}

std::string json(const AnalysisReport& report) {
    std::ostringstream out;
    writeReport(OutputFormat::Json, report, out);
    return out.str();
}

TEST(AnalyzeInput, AFailureIsTheCommandLinesOneLine) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::pair<std::string, std::string>> options;
        std::string line;
    } cases[] = {
        {"a bad line, its control byte escaped",
         "V,C\n-1,1e-10\n-2,x\x1b\n",
         {},
         "cv.csv:3: column 2 (capacitance) is not a number: \"x\\x1b\"; the header line 1 names "
         "the columns 1 V, 2 C: choose with --columns"},
        {"too few points",
         "V,C\n-1,1e-10\n-2,2e-10\n",
         {},
         "cv.csv:3: only 2 points of data; a fit needs at least 3"},
        {"an open measurement that cannot be read",
         diodeText(),
         {{"--open", "/nonexistent/open.csv"}},
         "--open /nonexistent/open.csv: cannot open: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AnalysisOutcome outcome = analyzeInput(c.text, "cv.csv", optionsOf(c.options));
        // The text is read through `failure` below, so a missing one has to end the test here.
        ASSERT_TRUE(outcome.failure);
        EXPECT_FALSE(outcome.report);
        EXPECT_EQ(outcome.failure->text, c.line);
    }
}

TEST(AnalyzeInput, AFileThatCannotBeReadIsNamedWithoutALine) {
    InputText input("/nonexistent/cv.csv");
    const AnalysisOutcome outcome = analyzeInput(input, "cv.csv", optionsOf({}));
    ASSERT_TRUE(outcome.failure);
    EXPECT_TRUE(outcome.failure->unreadable);
    EXPECT_EQ(outcome.failure->line, 0u);
    EXPECT_EQ(outcome.failure->text, "cv.csv: cannot open: No such file or directory");
}

// A large file is read in two halves at once; its text is the file's, byte for byte, whatever
// its size (odd, or one byte past a whole number of pages).
TEST(InputTextTest, ALargeFileIsReadWhole) {
    // The second size is 8392705 bytes: odd, and one past 2049 pages of 4096.
    for (const std::size_t size : {std::size_t{9} << 20, (std::size_t{8} << 20) + 4097}) {
        SCOPED_TRACE(size);
        std::string content(size, '\0');
        // The letters shift with each page, so a misplaced block shows: byte 0 is 'a', byte 4096
        // is 'v'.
        for (std::size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
        const std::string path = ::testing::TempDir() + "input_text_large.txt";
        {
            std::FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            ASSERT_EQ(std::fwrite(content.data(), 1, size, file), size);
            // Closing flushes the buffered bytes, which must be on disk before the file is read
            // back.
            std::fclose(file);
        }
        const InputText input(path);
        EXPECT_TRUE(input.problem().empty());
        // Compared as a bool, so that a mismatch does not print megabytes of text.
        EXPECT_TRUE(input.text() == content);
        std::remove(path.c_str());
    }
}

TEST(AnalyzeInput, TextAndTableGiveOneReport) {
    const AnalysisOptions options = optionsOf({});
    const AnalysisOutcome fromText = analyzeInput(diodeText(), "cv.csv", options);
    ASSERT_TRUE(fromText.report);
    // The table is read with the same reading options, so only the entry point differs.
    const AnalysisOutcome fromTable =
        analyzeInput(readMeasuredTable(diodeText(), options.reading), "cv.csv", options);
    ASSERT_TRUE(fromTable.report);
    EXPECT_EQ(json(*fromText.report), json(*fromTable.report));
}

TEST(AnalyzeInput, ACancelledAnalysisThrows) {
    // Set before the call, so the outcome does not depend on timing.
    const std::atomic<bool> cancel{true};
    EXPECT_THROW(analyzeInput(diodeText(), "cv.csv", optionsOf({}), {&cancel, nullptr}), Cancelled);
}

}  // namespace
}  // namespace junction::analysis
