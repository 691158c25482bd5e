// The measured files of tests/fixtures, one for each shape in which labs and
// instruments write C-V data (see make_fixtures.py there), read and analysed as a user would.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/data_error.h"
#include "support/fixtures.h"

namespace junction::analysis {
namespace {

using testing::fixtureText;

// The options as the command line gives them, on top of the fixtures' sample.
AnalysisOptions optionsFor(const std::vector<std::pair<std::string, std::string>>& given) {
    // The two sample options go in first and the caller's after them, through the same
    // applyAnalysisOption, so a test lists just what differs from the common sample.
    AnalysisOptions options;
    std::string problem;
    // The temporary vector is the range of the loop itself, so it lives until the loop ends and
    // the references name and value stay valid.
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"--permittivity", "11.9"}, {"--area", "0.785mm2"}}) {
        // EXPECT and not ASSERT: an ASSERT macro returns without a value on failure, which does
        // not compile in a function that returns options.
        EXPECT_TRUE(applyAnalysisOption(name, value, options, problem)) << problem;
    }
    for (const auto& [name, value] : given)
        EXPECT_TRUE(applyAnalysisOption(name, value, options, problem)) << problem;
    return options;
}

// The expected extent of one block of rows, both ends included: {4, 29} covers 26 lines. A block
// with used false is found and reported, but its rows do not enter the curve.
struct Block {
    std::size_t firstLine;
    std::size_t lastLine;
    bool used;
};

TEST(FixtureFiles, EveryShapeReadsAsItIs) {
    struct Case {
        const char* file;
        std::vector<std::pair<std::string, std::string>> options;
        // Rows used, summed over the blocks. A --where makes this smaller than the extent:
        // interleaved_frequencies.csv has 78 lines in its block, 2 to 79, and Freq=1e4 keeps 26 of
        // them.
        std::size_t rows;
        std::vector<Block> blocks;
        std::size_t metadataLines;
        // Rows that were read but cannot enter the fit. In unphysical_points.csv 34 rows less 3
        // leave the 31 points of the fit; in the other cases rows and points are equal.
        std::size_t unphysical;
        FitRangeChoice choice;
        std::size_t points;
        // Where a file holds several curves, this value shows that the right one was read. For
        // temperature_names.csv it is 1.3e16 with column 300 and 1.01e16 with column 10, far more
        // apart than the 1 % allowed below.
        double density_cm3;
        std::size_t warnings;
    } const cases[] = {
        {"header_then_begin.txt",
         {{"--columns", "Vbias,Cp"}},
         26,
         {{4, 29, true}},
         4,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"header_then_units.txt",
         {{"--columns", "Vbias,Cp"}},
         26,
         {{3, 28, true}},
         2,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"header_then_blank.csv",
         {{"--columns", "Vbias,Cp"}},
         26,
         {{3, 28, true}},
         2,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"trailing_tabs.txt",
         {{"--columns", "Vbias,Cp"}},
         26,
         {{2, 27, true}},
         1,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"setup_lines_name_columns.csv",
         {{"--columns", "Vanode,Cp"}},
         26,
         {{10, 35, true}},
         10,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"setup_lines_name_columns.csv",
         {{"--columns", "2,3"}},
         26,
         {{10, 35, true}},
         10,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"numeric_settings.txt",
         {},
         26,
         {{7, 32, true}},
         6,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"comment_header.txt",
         {{"--columns", "Nominal Voltage [V],Cp [F]"}},
         26,
         {{4, 29, true}},
         3,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"comment_header.txt",
         {{"--columns", "1,5"}},
         26,
         {{4, 29, true}},
         3,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"interleaved_frequencies.csv",
         {{"--columns", "V,Cp"}, {"--where", "Freq=1e4"}},
         26,
         {{2, 79, true}},
         1,
         0,
         FitRangeChoice::AllPoints,
         26,
         1.02e16,
         0},
        {"appended_sweeps.txt",
         {{"--columns", "Vbias,Cp"}, {"--where", "Freq=100"}},
         17,
         {{2, 188, true}},
         1,
         0,
         FitRangeChoice::AllPoints,
         17,
         1e16,
         0},
        {"repeated_record.csv",
         {{"--columns", "Vbias,Cp"}},
         26,
         {{3, 28, true}, {31, 56, false}},
         4,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"ramp_then_hold.csv",
         {},
         66,
         {{2, 67, true}},
         1,
         0,
         FitRangeChoice::AllPoints,
         66,
         1e16,
         0},
        {"unphysical_points.csv",
         {},
         34,
         {{2, 35, true}},
         1,
         3,
         FitRangeChoice::AllPoints,
         31,
         1e16,
         0},
        {"spreadsheet_quirks.csv",
         {{"--columns", "Voltage (V),Capacitance (F)"}},
         29,
         {{3, 31, true}},
         2,
         0,
         FitRangeChoice::AllPoints,
         29,
         1e16,
         0},
        {"reverse_bias_positive.csv",
         {},
         26,
         {{2, 27, true}},
         1,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        // The temperatures of line 1 name the capacitance columns: a header, not a point at
        // 10 V that would cut the automatic range in half.
        {"temperature_header.csv",
         {{"--capacitance-unit", "pF"}},
         41,
         {{2, 42, true}},
         1,
         0,
         FitRangeChoice::AllPoints,
         41,
         1.01e16,
         0},
        {"temperature_header.csv",
         {{"--capacitance-unit", "pF"}, {"--columns", "1,6"}},
         41,
         {{2, 42, true}},
         1,
         0,
         FitRangeChoice::AllPoints,
         41,
         1.3e16,
         0},
        {"temperature_names.csv",
         {{"--capacitance-unit", "pF"}, {"--columns", "Bias/Temp,300"}},
         41,
         {{2, 42, true}},
         1,
         0,
         FitRangeChoice::AllPoints,
         41,
         1.3e16,
         0},
        {"temperature_names.csv",
         {{"--capacitance-unit", "pF"}, {"--columns", "Bias/Temp,\"10\""}},
         41,
         {{2, 42, true}},
         1,
         0,
         FitRangeChoice::AllPoints,
         41,
         1.01e16,
         0},
        {"repeated_record_crlf.csv",
         {},
         26,
         {{3, 28, true}, {31, 56, false}},
         4,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"repeated_record_exponent.csv",
         {{"--columns", "Vbias,Cp"}},
         26,
         {{2, 27, true}, {30, 55, false}},
         3,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"settings_on_first_row.csv",
         {},
         51,
         {{4, 54, true}},
         3,
         0,
         FitRangeChoice::AllPoints,
         51,
         1e16,
         0},
        {"comment_in_sweep.txt",
         {{"--columns", "Vbias,Cp"}},
         26,
         {{2, 28, true}},
         2,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"quoted_names.csv",
         {{"--columns", "V,\"Cp [F, 1kHz]\""}},
         26,
         {{2, 27, true}},
         1,
         0,
         FitRangeChoice::AllPoints,
         26,
         1e16,
         0},
        {"quoted_names.csv",
         {{"--columns", "\"V\",\"Cp [F, 100kHz]\""}},
         26,
         {{2, 27, true}},
         1,
         0,
         FitRangeChoice::AllPoints,
         26,
         1.05e16,
         0},
        {"uncertainty_column.csv",
         {},
         51,
         {{2, 52, true}},
         1,
         0,
         FitRangeChoice::AllPoints,
         51,
         1e16,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const AnalysisOptions options = optionsFor(c.options);
        const AnalysisReport report =
            analyzeText(fixtureText(c.file), options.reading, options.settings, c.file);
        // A reference into report, which therefore has to stay alive until the last check of the
        // iteration.
        const MeasuredTable& input = report.input;
        // The sum runs over unused blocks as well, so it also shows that they add nothing:
        // repeated_record.csv has two blocks of 26 lines and a total of 26.
        std::size_t rows = 0;
        for (const TableBlock& block : input.blocks)
            rows += block.usedRows;
        EXPECT_EQ(rows, c.rows);
        // ASSERT, because the loop below indexes both lists with one counter and would read past
        // the end of the shorter one if the sizes differed.
        ASSERT_EQ(input.blocks.size(), c.blocks.size());
        for (std::size_t b = 0; b < c.blocks.size(); ++b) {
            EXPECT_EQ(input.blocks[b].firstLine, c.blocks[b].firstLine);
            EXPECT_EQ(input.blocks[b].lastLine, c.blocks[b].lastLine);
            EXPECT_EQ(input.blocks[b].used, c.blocks[b].used);
        }
        EXPECT_EQ(input.metadataLines, c.metadataLines);
        EXPECT_EQ(input.unphysical.size(), c.unphysical);
        EXPECT_EQ(report.warnings.size(), c.warnings);
        // Without --group-by the whole table is one group. It has to be there before front() is
        // called and its analysis is dereferenced.
        ASSERT_EQ(report.groups.size(), 1u);
        const Analysis& analysis = *report.groups.front().analysis;
        EXPECT_EQ(analysis.fit.range.choice, c.choice);
        EXPECT_EQ(analysis.fit.line.points, c.points);
        EXPECT_TRUE(analysis.fit.straight);
        // The files carry 0.02 % noise on C; the fit finds N and V_bi to well within 1 %.
        EXPECT_NEAR(analysis.fit.donorDensity_cm3 / c.density_cm3, 1, 0.01);
        // The tolerance is absolute, in volts: 0.007 V is 1 % of the 0.7 V expected of all the
        // files in the table.
        EXPECT_NEAR(analysis.fit.builtInPotential_V, 0.7, 0.007);
    }
}

// Several sweeps in one file: read as one curve they are a warning; --group-by analyses each.
TEST(FixtureFiles, SeveralSweepsAreNamedAndCanBeAnalysedApart) {
    // Each file is analysed twice, first as one curve, then split by Freq. The densities belong to
    // the groups with the lowest and the highest Freq, and the warning is the full text expected
    // from the first pass.
    struct Case {
        const char* file;
        const char* columns;
        std::size_t groups;
        double firstDensity_cm3;
        double lastDensity_cm3;
        std::string warning;
    } const cases[] = {
        {"interleaved_frequencies.csv", "V,Cp", 3, 1e16, 1.05e16,
         "column 2 (Freq) takes 3 values (1000, 10000, 1e+05) over the rows: they may be several "
         "sweeps in one curve; choose one with --where Freq=VALUE or analyse each with --group-by "
         "Freq"},
        {"appended_sweeps.txt", "Vbias,Cp", 11, 1e16, 1.1e16,
         "the voltage sweeps 11 times over the rows (lines 2-18, 19-35, 36-52, 53-69, 70-86, "
         "...); column 2 (Freq) is constant within each sweep: choose one with --where "
         "Freq=VALUE or analyse each with --group-by Freq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // No --where and no --group-by here, so the sweeps run together in one curve, which is
        // what the warning is about.
        AnalysisOptions merged = optionsFor({{"--columns", c.columns}});
        const AnalysisReport warned =
            analyzeText(fixtureText(c.file), merged.reading, merged.settings, c.file);
        // Comparing the whole vector also rules out a second warning.
        EXPECT_EQ(warned.warnings, std::vector<std::string>{c.warning});

        AnalysisOptions grouped = optionsFor({{"--columns", c.columns}, {"--group-by", "Freq"}});
        const AnalysisReport report =
            analyzeText(fixtureText(c.file), grouped.reading, grouped.settings, c.file);
        // Grouping by the column the warning named has to settle it, so no warning may be left.
        EXPECT_TRUE(report.warnings.empty());
        ASSERT_EQ(report.groups.size(), c.groups);
        // The groups have to come in rising order of their key, or front() and back() would not be
        // the ends of the Freq range that the two densities stand for.
        EXPECT_LT(report.groups.front().key.number, report.groups.back().key.number);
        // Half a percent is tight enough to tell neighbouring sweeps apart: a group with a density
        // 1 % off would fail.
        EXPECT_NEAR(report.groups.front().analysis->fit.donorDensity_cm3 / c.firstDensity_cm3, 1,
                    0.005);
        EXPECT_NEAR(report.groups.back().analysis->fit.donorDensity_cm3 / c.lastDensity_cm3, 1,
                    0.005);
    }

    // Down and back up with nothing to tell the passes apart.
    const AnalysisOptions options = optionsFor({});
    const AnalysisReport upAndDown = analyzeText(fixtureText("up_and_down.csv"), options.reading,
                                                 options.settings, "up_and_down");
    EXPECT_EQ(upAndDown.warnings,
              std::vector<std::string>{"the voltage sweeps 2 times over the rows (lines 2-27, "
                                       "28-52): choose the rows of one sweep"});
}

// What cannot be read as asked is refused with the line and the reason.
TEST(FixtureFiles, RefusesAChoiceTheFileLeavesOpen) {
    struct Case {
        const char* file;
        std::vector<std::pair<std::string, std::string>> options;
        std::size_t line;
        std::string problem;
    } const cases[] = {
        {"duplicate_names.csv",
         {{"--columns", "Vbias,Cp"}},
         7,
         "--columns Vbias,Cp: the header line 7 names columns 3 and 5 \"Cp\""},
        {"settings_on_first_row.csv",
         {{"--group-by", "Freq"}},
         5,
         "--group-by Freq: the column is empty in 50 of 51 rows (the first at line 5); it cannot "
         "group them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const AnalysisOptions options = optionsFor(c.options);
        // A try block and not EXPECT_THROW, because the line and the message of the error are
        // checked too. ADD_FAILURE is reached when analyzeText returns without throwing.
        try {
            analyzeText(fixtureText(c.file), options.reading, options.settings, c.file);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.message(), c.problem);
        }
    }
    // The other "Cp" is chosen by number.
    const AnalysisOptions byNumber = optionsFor({{"--columns", "2,5"}});
    EXPECT_NO_THROW(analyzeText(fixtureText("duplicate_names.csv"), byNumber.reading,
                                byNumber.settings, "duplicate_names.csv"));
}

// The automatic range on curves that are not one straight line: the wider of two doping
// steps (whose intercept is no built-in potential, and the output says so), the depletion side
// of a plateau, the reverse side of a bend into forward bias, and no straight run at all in
// pure scatter, where the output says so and why.
TEST(FixtureFiles, TheAutomaticRangeKeepsToWhatIsStraight) {
    struct Case {
        const char* file;
        FitRangeChoice choice;
        // The ends of the range the automatic choice has to settle on, in volts. For two_step.csv
        // the run stops at -1.25 V, before the other doping step begins.
        double lowest_V;
        double highest_V;
        double density_cm3;
        // Just the beginnings of the warnings, in order, so the rest of a text may change freely.
        // An empty list means that the file must give no warning at all.
        std::vector<std::string> warningStarts;
    } const cases[] = {
        {"two_step.csv",
         FitRangeChoice::WidestStraightRun,
         -10,
         -1.25,
         3e15,
         {"V_bi = -0.631 V is not a built-in potential"}},
        {"plateau.csv", FitRangeChoice::WidestStraightRun, -8, 0, 1e16, {}},
        {"forward_bias.csv", FitRangeChoice::WidestStraightRun, -5, 0.6, 1e16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const AnalysisOptions options = optionsFor({});
        const AnalysisReport report =
            analyzeText(fixtureText(c.file), options.reading, options.settings, c.file);
        const MottSchottkyFit& fit = report.groups.front().analysis->fit;
        EXPECT_EQ(fit.range.choice, c.choice);
        // Compared without a tolerance: a run that ends one measured voltage earlier or later is a
        // failure.
        EXPECT_EQ(fit.voltageMin_V, c.lowest_V);
        EXPECT_EQ(fit.voltageMax_V, c.highest_V);
        // 0.2 % here against 1 % in the shape test, so points from beyond the bend that pull the
        // slope slightly are noticed.
        EXPECT_NEAR(fit.donorDensity_cm3 / c.density_cm3, 1, 0.002);
        EXPECT_TRUE(fit.straight);
        EXPECT_TRUE(fit.range.note.starts_with("the widest straight run; all points hold a bend"))
            << fit.range.note;
        // The sizes have to agree before the loop uses one index for both lists.
        ASSERT_EQ(report.warnings.size(), c.warningStarts.size());
        for (std::size_t i = 0; i < c.warningStarts.size(); ++i)
            EXPECT_TRUE(report.warnings[i].starts_with(c.warningStarts[i])) << report.warnings[i];
    }

    const AnalysisOptions options = optionsFor({});
    const AnalysisReport noise = analyzeText(fixtureText("pure_noise.csv"), options.reading,
                                             options.settings, "pure_noise.csv");
    const MottSchottkyFit& fit = noise.groups.front().analysis->fit;
    // With no straight run there is still a fit, made over -5 V to 0 V as the warning below says.
    // The choice and the straight flag are what mark its numbers as unreliable.
    EXPECT_EQ(fit.range.choice, FitRangeChoice::NoStraightRun);
    EXPECT_FALSE(fit.straight);
    // Both warnings are indexed below, and their order counts: the one on the fit range comes
    // before the one on V_bi.
    ASSERT_EQ(noise.warnings.size(), 2u);
    EXPECT_TRUE(noise.warnings[0].starts_with("fit range: no straight run (all points are "))
        << noise.warnings[0];
    // Searched for inside the text and not compared as a whole, because the part between the two
    // checked pieces is left open.
    EXPECT_NE(noise.warnings[0].find("fitted over -5 V to 0 V: choose --fit-range"),
              std::string::npos)
        << noise.warnings[0];
    EXPECT_TRUE(noise.warnings[1].starts_with("V_bi = ")) << noise.warnings[1];
}

}  // namespace
}  // namespace junction::analysis
