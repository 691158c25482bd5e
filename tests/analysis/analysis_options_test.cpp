/*
 * Checks how the text of --columns, --where and --group-by becomes column choices, and which texts
 * are refused. Each test runs a table of cases through applyAnalysisOption, which fills an options
 * object or returns false with a message. The accepted cases fix how quotes, spaces, commas and
 * equals signs are read. The refused ones fix the message word for word, so a change of its
 * wording has to be made here too.
 */
#include "analysis/analysis_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace junction::analysis {
namespace {

// --columns takes numbers or names; a name in quotes may hold a comma or be a number, and
// beside a name a bare number is a name too.
TEST(AnalysisOptions, ColumnsByNumberOrByAnyName) {
    // Blanks around an unquoted number or a quoted name are dropped, and a doubled quote inside
    // quotes stands for one quote: "C ""a""" is the name C "a".
    struct Case {
        const char* value;
        bool byName;
        std::string voltage;  // the name, or the number as text
        std::string capacitance;
    } const cases[] = {
        {"1,2", false, "1", "2"},
        {" 3 , 5 ", false, "3", "5"},
        {"Vbias,Cp", true, "Vbias", "Cp"},
        {"V,\"Cp [F, 1kHz]\"", true, "V", "Cp [F, 1kHz]"},
        {"\"V\" , \"C \"\"a\"\"\"", true, "V", "C \"a\""},
        {"Bias/Temp,\"300\"", true, "Bias/Temp", "300"},
        {"Bias/Temp,300", true, "Bias/Temp", "300"},
        {"10,Cp", true, "10", "Cp"},
        {"\"10\",\"300\"", true, "10", "300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Fresh options for each case, so that no choice carries over from the case before.
        AnalysisOptions options;
        std::string problem;
        ASSERT_TRUE(applyAnalysisOption("--columns", c.value, options, problem)) << problem;
        const ColumnChoice& columns = options.reading.columns;
        EXPECT_EQ(columns.byName, c.byName);
        // The choice fills either the names or the numbers, so byName selects which to compare;
        // numbers are turned into text to share the table's fields with names.
        EXPECT_EQ(columns.byName ? columns.voltageName : std::to_string(columns.voltageNumber),
                  c.voltage);
        EXPECT_EQ(
            columns.byName ? columns.capacitanceName : std::to_string(columns.capacitanceNumber),
            c.capacitance);
    }
}

TEST(AnalysisOptions, WhereAndGroupByTakeQuotedNames) {
    struct Case {
        const char* option;
        const char* value;
        // A column given by name has number 0, since column numbers start at 1; one given by
        // number has an empty name.
        ColumnRef column;
        std::string wanted;  // --where's value
    } const cases[] = {
        {"--where", "Freq=1e3", {0, "Freq"}, "1e3"},
        {"--where", "3=1e3", {3, ""}, "1e3"},
        {"--where", "\"300\"=1", {0, "300"}, "1"},
        {"--where", "\"Cp [F, 1kHz]\" = 2", {0, "Cp [F, 1kHz]"}, "2"},
        {"--where", "\"a=b\"=c=d", {0, "a=b"}, "c=d"},
        {"--group-by", "Freq", {0, "Freq"}, ""},
        {"--group-by", "2", {2, ""}, ""},
        {"--group-by", "\"2\"", {0, "2"}, ""},
        {"--group-by", "\"T, K\"", {0, "T, K"}, ""},
        {"--group-by", "T, K", {0, "T, K"}, ""},
    };
    // The equals sign that ends a --where column is the first one outside quotes: "a=b"=c=d gives
    // column a=b and value c=d. --group-by takes a single column, so T, K needs no quotes.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        AnalysisOptions options;
        std::string problem;
        ASSERT_TRUE(applyAnalysisOption(c.option, c.value, options, problem)) << problem;
        const ColumnRef column = std::string_view(c.option) == "--where"
                                     ? options.reading.where.at(0).column
                                     : *options.reading.groupBy;
        EXPECT_EQ(column.number, c.column.number);
        EXPECT_EQ(column.name, c.column.name);
        // Just the --where cases fill this list; for --group-by it stays empty and there is no
        // value to compare.
        if (!options.reading.where.empty()) {
            EXPECT_EQ(options.reading.where[0].value, c.wanted);
        }
        // Written back, the column reads as the same column.
        AnalysisOptions again;
        // text() has to put back the quotes where they matter: the name 300 written bare would
        // read as column number 300.
        const std::string written = std::string_view(c.option) == "--where"
                                        ? column.text() + "=" + c.wanted
                                        : column.text();
        ASSERT_TRUE(applyAnalysisOption(c.option, written, again, problem)) << written;
        const ColumnRef reread = std::string_view(c.option) == "--where"
                                     ? again.reading.where.at(0).column
                                     : *again.reading.groupBy;
        EXPECT_EQ(reread.number, column.number);
        EXPECT_EQ(reread.name, column.name);
    }
}

// The quotes are taken off before the columns are counted and compared. So "V,C" is one name with
// no second column, "Cp",Cp is the same column twice, and an empty quoted name counts as no
// column.
TEST(AnalysisOptions, RefusesColumnsThatCannotBeRead) {
    struct Case {
        const char* option;
        const char* value;
        const char* problem;
    } const cases[] = {
        {"--columns", "V,\"Cp",
         "--columns: a quoted name ends at its closing quote and then at a "
         "comma, as in V,\"Cp [F, 1kHz]\""},
        {"--columns", "V,\"Cp\"x",
         "--columns: a quoted name ends at its closing quote and then at "
         "a comma, as in V,\"Cp [F, 1kHz]\""},
        {"--columns", "V,\"\"",
         "--columns takes the voltage column, then the capacitance column: numbers (1,2) or "
         "names (Vanode,Cp); for one group per column of a wide table, several (1,2-8) or all "
         "the others (V,*)"},
        {"--columns", "\"V,C\"",
         "--columns takes the voltage column, then the capacitance column: numbers (1,2) or "
         "names (Vanode,Cp); for one group per column of a wide table, several (1,2-8) or all "
         "the others (V,*)"},
        {"--columns", "\"Cp\",Cp", "--columns names one column twice"},
        {"--where", "\"Freq=1e3",
         "--where takes COLUMN=VALUE, the column by number or header "
         "name, as in Freq=1e3"},
        {"--where", "\"Freq\"",
         "--where takes COLUMN=VALUE, the column by number or header name, "
         "as in Freq=1e3"},
        {"--group-by", "\"Freq", "--group-by takes a column by number (from 1) or header name"},
        {"--group-by", "\"a\" b", "--group-by takes a column by number (from 1) or header name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        AnalysisOptions options;
        std::string problem;
        EXPECT_FALSE(applyAnalysisOption(c.option, c.value, options, problem));
        // The whole message is compared, so each case also shows which of the possible complaints
        // wins.
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
}  // namespace junction::analysis
