// A wide table: one capacitance column per temperature or frequency, each analysed as a group.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/data_error.h"
#include "analysis/reading/table_reader.h"
#include "synthetic_cv.h"

namespace junction::analysis {
namespace {

// Goes through the real option parser, so the tests use the syntax a user types. EXPECT is used
// because ASSERT cannot return from a function that has a result; a refused list is reported and
// the options are still returned.
AnalysisOptions withColumns(const std::string& columns) {
    AnalysisOptions options;
    std::string problem;
    EXPECT_TRUE(applyAnalysisOption("--columns", columns, options, problem)) << problem;
    return options;
}

// Numbers, ranges, names and "*" after the voltage; written back, the list reads as the same
// columns.
TEST(WideTable, ColumnListsAndTheirTextBack) {
    // The written form has to keep distinctions the parser makes. "3-3" stays a range because a
    // bare 3 after a numbered voltage column means the usual single choice, and "2" stays quoted
    // because without quotes it would be a column number there.
    struct Case {
        const char* value;
        std::string voltage;
        std::string capacitances;  // as written back
        // A column is given by number with an empty name, or by name with number 0. The list is
        // empty both for the usual two-column choice and for "*".
        std::vector<ColumnRef> columns;
    } const cases[] = {
        {"1,2-8", "1", "2-8", {{2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}}},
        {"1,2,4,5,6", "1", "2,4-6", {{2, ""}, {4, ""}, {5, ""}, {6, ""}}},
        {"1,3", "1", "3", {}},  // two columns: the usual choice
        {"1,3-3", "1", "3-3", {{3, ""}}},
        {"V,*", "V", "*", {}},
        {"V,C@1kHz,C@10kHz", "V", "C@1kHz,C@10kHz", {{0, "C@1kHz"}, {0, "C@10kHz"}}},
        // Beside a voltage named, bare numbers are names (temperatures), ranges are numbers.
        {"Bias,6,10,300", "Bias", "\"6\",\"10\",\"300\"", {{0, "6"}, {0, "10"}, {0, "300"}}},
        {"Bias,2-3", "Bias", "2-3", {{2, ""}, {3, ""}}},
        {"Bias,4-4,\"5\"", "Bias", "4-4,\"5\"", {{4, ""}, {0, "5"}}},
        {"1,Cp,3", "1", "Cp,3", {{0, "Cp"}, {3, ""}}},
        {"1,\"Cp [F, 1kHz]\",\"2\",3",
         "1",
         "\"Cp [F, 1kHz]\",\"2\",3",
         {{0, "Cp [F, 1kHz]"}, {0, "2"}, {3, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const AnalysisOptions options = withColumns(c.value);
        const ColumnChoice& columns = options.reading.columns;
        EXPECT_EQ(voltageColumnText(columns), c.voltage);
        EXPECT_EQ(capacitanceColumnsText(columns), c.capacitances);
        EXPECT_EQ(columns.capacitanceColumns, c.columns);
        const AnalysisOptions again =
            withColumns(voltageColumnText(columns) + "," + capacitanceColumnsText(columns));
        EXPECT_EQ(again.reading.columns.capacitanceColumns, columns.capacitanceColumns);
        // "*" leaves the column list empty, so only this flag shows that it survived the round
        // trip.
        EXPECT_EQ(again.reading.columns.everyOther, columns.everyOther);
        EXPECT_EQ(voltageColumnText(again.reading.columns), c.voltage);
    }
}

// These lists are refused while the options are applied, before there is a table to read. The huge
// range runs into the limit of 100000 columns.
TEST(WideTable, RefusesListsThatCannotBeMeant) {
    const std::string both =
        "--group-by and several capacitance columns in --columns both make the groups: give one "
        "of them";
    struct Case {
        // Applied in this order. The last two cases give --group-by and --columns in opposite
        // orders, as the clash must be found whichever comes second.
        std::vector<std::pair<const char*, const char*>> options;
        std::string problem;
    } const cases[] = {
        {{{"--columns", "1,1-3"}},
         "--columns names the voltage column 1 among the capacitance "
         "columns"},
        {{{"--columns", "V,C,V"}},
         "--columns names the voltage column V among the capacitance "
         "columns"},
        {{{"--columns", "1,2,2"}}, "--columns names column 2 twice"},
        {{{"--columns", "1,2-4,3"}}, "--columns names column 3 twice"},
        {{{"--columns", "V,*,C"}}, "--columns takes * alone after the voltage column, as in V,*"},
        {{{"--columns", "1,3-2"}}, "--columns ranges go up from column 1, as in 2-8"},
        {{{"--columns", "1,0-2"}}, "--columns ranges go up from column 1, as in 2-8"},
        {{{"--columns", "1,2-999999999"}}, "--columns names more than 100000 capacitance columns"},
        {{{"--columns", "*,2"}},
         "--columns takes the voltage column, then the capacitance column: numbers (1,2) or "
         "names (Vanode,Cp); for one group per column of a wide table, several (1,2-8) or all "
         "the others (V,*)"},
        {{{"--columns", "1,2-4"}, {"--group-by", "F"}}, both},
        {{{"--group-by", "F"}, {"--columns", "V,*"}}, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        AnalysisOptions options;
        std::string problem;
        // Once an option is refused, the && skips those after it, so the message checked below is
        // from the first refusal.
        bool applied = true;
        for (const auto& [name, value] : c.options)
            applied = applied && applyAnalysisOption(name, value, options, problem);
        EXPECT_FALSE(applied);
        EXPECT_EQ(problem, c.problem);
    }
}

// Each column becomes a group named after its header, in the order of the file; its rows lie
// together and keep their lines; empty cells are left out and counted.
TEST(WideTable, EachColumnIsAGroupOfItsRows) {
    const std::string text =
        "# bias sweep at three temperatures\n"
        "Bias,T,300,77,4\n"
        "-2,x,2e-12,3e-12,4e-12\n"
        "-1,x,2.5e-12,,5e-12\n"
        "0,x,3e-12,0,\n"
        "1,x,3.5e-12,4.5e-12,7e-12\n";
    // Beside the named voltage column, 300, 77 and 4 are header names, not column numbers.
    TableReadOptions options = withColumns("Bias,300,77,4").reading;
    const MeasuredTable table = readMeasuredTable(text, options);
    ASSERT_EQ(table.groups.size(), 3u);
    EXPECT_EQ(table.groupColumnName, "column");
    EXPECT_EQ(table.groups[0].text, "300");
    EXPECT_EQ(table.groups[1].text, "77");
    EXPECT_EQ(table.groups[2].text, "4");
    // Group 300 has all four voltages, group 77 lacks -1 and group 4 lacks 0, which makes 4 + 3 +
    // 3 = 10 rows.
    EXPECT_EQ(table.voltage_V, (std::vector<double>{-2, -1, 0, 1, -2, 0, 1, -2, -1, 1}));
    EXPECT_EQ(table.capacitance_F, (std::vector<double>{2e-12, 2.5e-12, 3e-12, 3.5e-12, 3e-12, 0,
                                                        4.5e-12, 4e-12, 5e-12, 7e-12}));
    EXPECT_EQ(table.group, (std::vector<std::uint32_t>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2}));
    std::vector<std::size_t> lines;
    for (std::size_t row = 0; row < table.group.size(); ++row)
        lines.push_back(lineOfRow(table.rowLines, row));
    // Line numbers start again with each group, because one line of the file gives a row to
    // several groups.
    EXPECT_EQ(lines, (std::vector<std::size_t>{3, 4, 5, 6, 3, 5, 6, 3, 4, 6}));
    ASSERT_EQ(table.unphysical.size(), 1u);
    // Rows count from 0 over the whole table: four rows of group 300, then -2 V of group 77, then
    // its 0 V cell. A capacitance of 0 stays in the table and is listed as unphysical, unlike an
    // empty cell, which makes no row.
    EXPECT_EQ(table.unphysical[0].row, 5u);
    EXPECT_EQ(table.unphysical[0].line, 5u);
    EXPECT_EQ(table.warnings,
              (std::vector<std::string>{"column=77: 1 empty cell left out (the first at line 4)",
                                        "column=4: 1 empty cell left out (the first at line 5)"}));

    // "*": every column but the voltage and those --where names.
    options = withColumns("Bias,*").reading;
    // The condition holds on each data line, so no row is lost; its effect here is to keep column
    // T out of "*", leaving three groups.
    options.where.push_back({{0, "T"}, "x"});
    EXPECT_EQ(readMeasuredTable(text, options).groups.size(), 3u);

    // A header of temperatures over the capacitance columns, the voltage column unnamed.
    const MeasuredTable numbers = readMeasuredTable(
        "10,30\n0,1e-12,2e-12\n1,1.5e-12,2.5e-12\n2,2e-12,3e-12\n", withColumns("1,2-3").reading);
    // The header has two cells over rows of three, so its names belong to the capacitance columns:
    // column 2 is "10" and column 3 is "30".
    ASSERT_EQ(numbers.groups.size(), 2u);
    EXPECT_EQ(numbers.groups[1].text, "30");
    // Without a header, a column is named by its number.
    const MeasuredTable bare =
        readMeasuredTable("0,1,2\n1,2,3\n2,3,4\n", withColumns("1,*").reading);
    ASSERT_EQ(bare.groups.size(), 2u);
    EXPECT_EQ(bare.groups[0].text, "2");
    EXPECT_EQ(bare.capacitance_F, (std::vector<double>{1, 2, 3, 2, 3, 4}));
}

TEST(WideTable, ACellThatIsNotANumberIsNamed) {
    const std::string text = "V,a,b\n0,1e-12,2e-12\n1,1e-12,oops\n2,1e-12,2e-12\n3,1e-12,2e-12\n";
    struct Case {
        const char* columns;
        std::string text;
        std::size_t line;
        std::string problem;
    } const cases[] = {
        {"V,a,b", text, 3, "column 3 (b) is not a number: \"oops\""},
        {"V,a,c", text, 2,
         "--columns c: the header line 1 has no such column; it names the columns 1 V, 2 a, 3 b"},
        {"1,2-5", text, 2, "--columns 4: the rows have 3 columns"},
        {"Volt,*", text, 5,
         "no header line holds \"Volt\"; the header line 1 names the columns 1 "
         "V, 2 a, 3 b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        try {
            readMeasuredTable(c.text, withColumns(c.columns).reading);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.message(), c.problem);
        }
    }
    TableReadOptions skip = withColumns("V,a,b").reading;
    skip.skipBadLines = true;
    const MeasuredTable table = readMeasuredTable(text, skip);
    EXPECT_EQ(table.voltage_V.size(), 7u);
    EXPECT_EQ(
        table.warnings,
        (std::vector<std::string>{"column=b: 1 cell not a number skipped (the first at line 3)"}));
}

// Columns measured on junctions of different doping: each group's fit finds its own density.
TEST(WideTable, EachColumnGivesItsOwnDensity) {
    // Dopings a factor of 20 apart, so a fit that mixed the columns or took them in the wrong
    // order would miss by far more than the tolerance.
    const double densities[] = {1e15, 4e15, 2e16};
    std::string text = "V";
    for (const double n : densities)
        text += ",C@" + std::to_string(static_cast<int>(n / 1e15)) + "e15";
    text += "\n";
    // 41 voltages from -4 V to 0 V in steps of 0.1 V; the row count of each group is checked
    // against this below.
    for (int i = 0; i <= 40; ++i) {
        const double v = -4 + 0.1 * i;
        text += std::to_string(v);
        for (const double n : densities) {
            testing::SyntheticJunction junction;
            // Both densities get the same n, so the fit has a single value to find.
            junction.shallow_cm3 = n;
            junction.deep_cm3 = n;
            // Room for the comma, the at most 24 characters of a double in %.17g and the closing
            // NUL.
            char field[40];
            // 17 significant digits bring the double back exactly. std::to_string, used for the
            // voltage, keeps six decimals and would turn a capacitance of some picofarads into
            // 0.000000.
            std::snprintf(field, sizeof field, ",%.17g",
                          testing::syntheticCapacitance_F(junction, v));
            text += field;
        }
        text += "\n";
    }
    AnalysisOptions options = withColumns("V,*");
    // The analysis has to assume the same sample the capacitances were computed with, or the
    // fitted densities would not match.
    options.settings.sample = testing::SyntheticJunction{}.sample;
    const AnalysisReport report = analyzeText(text, options.reading, options.settings, "wide.csv");
    ASSERT_TRUE(report.grouped);
    ASSERT_EQ(report.groups.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(report.groups[k].key.text);
        // Stops the test before the analysis is dereferenced below, should a group have none.
        ASSERT_TRUE(report.groups[k].analysis);
        EXPECT_EQ(report.groups[k].rows, 41u);
        // The ratio makes the tolerance relative, one part in a million for each density. Index k
        // fits both lists because groups come in column order.
        EXPECT_NEAR(report.groups[k].analysis->fit.donorDensity_cm3 / densities[k], 1, 1e-6);
    }
}

}  // namespace
}  // namespace junction::analysis
