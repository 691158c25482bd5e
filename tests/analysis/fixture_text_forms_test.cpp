// The fixtures that are not UTF-8 lines ending in "\n" (see make_fixtures.py): spreadsheets
// saved as they are, UTF-16 and old Mac exports, a file cut while it was written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/data_error.h"
#include "analysis/reading/table_reader.h"
#include "support/fixtures.h"

namespace junction::analysis {
namespace {

using testing::fixtureText;

// The unnamed namespace keeps this function local to its file, so it does not clash at link time
// with the optionsFor of the other fixture tests. The sample options go in before the given ones.
AnalysisOptions optionsFor(const std::vector<std::pair<std::string, std::string>>& given) {
    AnalysisOptions options;
    std::string problem;
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"--permittivity", "11.9"}, {"--area", "0.785mm2"}}) {
        EXPECT_TRUE(applyAnalysisOption(name, value, options, problem)) << problem;
    }
    for (const auto& [name, value] : given)
        EXPECT_TRUE(applyAnalysisOption(name, value, options, problem)) << problem;
    return options;
}

TEST(FixtureTextForms, SpreadsheetsAreNamedWithHowToSaveThemAsCsv) {
    // The common end of the three messages. It is a std::string so that "+" can join a literal to
    // it, which is also why Case holds its problem as a std::string.
    const std::string saveAsCsv =
        ", not a text table: save the sheet as CSV (comma-separated values) and analyse that file";
    struct Case {
        const char* file;
        std::string problem;
    } const cases[] = {
        {"spreadsheet.xlsx", "this is an Excel workbook (.xlsx)" + saveAsCsv},
        {"spreadsheet.ods", "this is an OpenDocument spreadsheet (.ods)" + saveAsCsv},
        {"spreadsheet.xls", "this is an Excel 97-2003 workbook (.xls)" + saveAsCsv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Inspecting a file has to refuse a spreadsheet with the same line and message as reading
        // it for an analysis.
        for (const bool inspecting : {false, true}) {
            TableReadOptions options = optionsFor({}).reading;
            options.inspecting = inspecting;
            try {
                readMeasuredTable(fixtureText(c.file), options);
                ADD_FAILURE() << "read";
            } catch (const DataError& e) {
                EXPECT_EQ(e.line(), 1u);
                EXPECT_EQ(e.message(), c.problem);
            }
        }
    }
}

TEST(FixtureTextForms, OtherEncodingsAndLineEndsAreAnalysed) {
    struct Case {
        const char* file;
        std::vector<std::pair<std::string, std::string>> options;
        std::size_t firstLine;
        std::size_t lastLine;
        std::size_t headerLine;
        std::size_t metadataLines;
    } const cases[] = {
        {"utf16_export.txt", {{"--columns", "Vbias,Cp"}}, 3, 28, 2, 2},
        {"old_mac_export.csv", {}, 2, 27, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const AnalysisOptions options = optionsFor(c.options);
        const AnalysisReport report =
            analyzeText(fixtureText(c.file), options.reading, options.settings, c.file);
        const MeasuredTable& input = report.input;
        ASSERT_EQ(input.blocks.size(), 1u);
        EXPECT_EQ(input.blocks[0].firstLine, c.firstLine);
        EXPECT_EQ(input.blocks[0].lastLine, c.lastLine);
        EXPECT_EQ(input.blocks[0].usedRows, 26u);
        EXPECT_EQ(input.blocks[0].headerLine, c.headerLine);
        EXPECT_EQ(input.metadataLines, c.metadataLines);
        // The sweep ends the file, so its last line is also the line count. A "\r" that did not
        // end a line would leave the old Mac file as a single line, and UTF-16 read byte by byte
        // would not give these rows.
        EXPECT_EQ(input.lineCount, c.lastLine);
        EXPECT_TRUE(report.warnings.empty());
        const MottSchottkyFit& fit = report.groups.front().analysis->fit;
        EXPECT_EQ(fit.range.choice, FitRangeChoice::AllPoints);
        EXPECT_EQ(fit.line.points, 26u);
        EXPECT_NEAR(fit.donorDensity_cm3 / 1e16, 1, 0.01);
        EXPECT_NEAR(fit.builtInPotential_V, 0.7, 0.007);
    }
}

// It was read as a row of 2.8 F without a word.
TEST(FixtureTextForms, AFileCutWhileItWasWrittenIsAWarning) {
    const AnalysisOptions options = optionsFor({});
    const AnalysisReport report = analyzeText(fixtureText("cut_while_written.csv"), options.reading,
                                              options.settings, "cut_while_written.csv");
    // front() needs an element, so an empty list has to stop the test here.
    ASSERT_FALSE(report.warnings.empty());
    // A number cut before its exponent is still a number, so the row parses. What gives it away is
    // its size: 2.77773 is some ten powers of ten above the 2.0194e-10 of the rows before it.
    EXPECT_EQ(report.warnings.front(),
              "line 27, the last, has no line end and its capacitance 2.77773 is far from those "
              "of the rows above it (about 2.0194e-10): the file may have been cut while it was "
              "written");
    // The warning belongs to the table as read, and the report has to carry it in first place as
    // well.
    EXPECT_EQ(report.input.warnings.front(), report.warnings.front());
}

}  // namespace
}  // namespace junction::analysis
