#include "analysis/table_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/data_error.h"

namespace junction::analysis {
namespace {

// Columns as a user names them on the command line.
TableReadOptions byNumber(std::size_t voltage = 1, std::size_t capacitance = 2) {
    TableReadOptions options;
    options.columns.voltageNumber = voltage;
    options.columns.capacitanceNumber = capacitance;
    options.columnsGiven = true;
    return options;
}

TableReadOptions byName(const char* voltage, const char* capacitance) {
    TableReadOptions options;
    options.columns.byName = true;
    options.columns.voltageName = voltage;
    options.columns.capacitanceName = capacitance;
    options.columnsGiven = true;
    return options;
}

TableReadOptions skipping(TableReadOptions options) {
    options.skipBadLines = true;
    return options;
}

struct Rows {
    std::vector<double> voltage;
    std::vector<double> capacitance;
};

void expectRows(const MeasuredTable& table, const Rows& rows) {
    EXPECT_EQ(table.voltage_V, rows.voltage);
    EXPECT_EQ(table.capacitance_F, rows.capacitance);
}

TEST(TableReader, ReadsTheShapesTablesComeIn) {
    struct Case {
        const char* name;
        std::string text;
        TableReadOptions options;
        Rows expected;
    } const cases[] = {
        {"comma, header and metadata before the data",
         "Sample: D7\nV,C\n-1,2e-12\n0,3e-12\n",
         byNumber(),
         {{-1, 0}, {2e-12, 3e-12}}},
        {"decimal comma with semicolons",
         "U;C\n-1,5;1,25e-12\n-0,5;2,5E-12\n",
         byNumber(),
         {{-1.5, -0.5}, {1.25e-12, 2.5e-12}}},
        {"decimal comma with tabs", "-1,5\t1,25e-12\n", byNumber(), {{-1.5}, {1.25e-12}}},
        {"blanks, aligned columns",
         "  -1.0    2e-12\n   0.0    3e-12\n",
         byNumber(),
         {{-1, 0}, {2e-12, 3e-12}}},
        {"windows line ends and a byte-order mark",
         "\xEF\xBB\xBFV,C\r\n-1,2e-12\r\n0,3e-12",
         byNumber(),
         {{-1, 0}, {2e-12, 3e-12}}},
        {"comments and blank lines anywhere",
         "# V C\n\n-1,2e-12 # first\n\n#\n0,3e-12\n",
         byNumber(),
         {{-1, 0}, {2e-12, 3e-12}}},
        {"text tag and extra columns, chosen by number",
         "Point,V,G,C\nP1,-1,1e-6,2e-12\nP2,0,1e-6,3e-12\n",
         byNumber(2, 4),
         {{-1, 0}, {2e-12, 3e-12}}},
        {"columns in the other order", "C,V\n2e-12,-1\n", byNumber(2, 1), {{-1}, {2e-12}}},
        {"leading plus and quoted numbers",
         "\"+1.0E+00\",\"+2.5E-12\"\n",
         byNumber(),
         {{1}, {2.5e-12}}},
        {"file order kept (sorting is the analysis's job)",
         "0,3e-12\n-1,2e-12\n",
         byNumber(),
         {{0, -1}, {3e-12, 2e-12}}},
        {"a trailing separator on the rows, none on the header",
         "V\tC\tG\n-1\t2e-12\t5\t\n0\t3e-12\t5\t\n",
         byName("V", "C"),
         {{-1, 0}, {2e-12, 3e-12}}},
        {"a units row and a marker under the header",
         "V\tC\nV\tF\nBEGIN\n-1\t2e-12\n0\t3e-12\nEND\n",
         byName("V", "C"),
         {{-1, 0}, {2e-12, 3e-12}}},
        {"a blank line under the header",
         "V,C\n\n-1,2e-12\n0,3e-12\n",
         byName("V", "C"),
         {{-1, 0}, {2e-12, 3e-12}}},
        {"names with leading blanks",
         " Voltage (V), Capacitance (F)\n-1,2e-12\n",
         byName("Voltage (V)", "Capacitance (F)"),
         {{-1}, {2e-12}}},
        {"the header in the last comment line",
         "# station 2\n# V [V]\tFreq [Hz]\tCp [F]\n-1\t1e5\t2e-12\n0\t1e5\t3e-12\n",
         byName("V [V]", "Cp [F]"),
         {{-1, 0}, {2e-12, 3e-12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRows(readMeasuredTable(c.text, c.options), c.expected);
    }
}

TEST(TableReader, ConvertsTheCapacitanceUnit) {
    TableReadOptions options = byNumber();
    options.unitsPerFarad = 1e12;
    const MeasuredTable table = readMeasuredTable("-1,1.5\n0,0.3\n", options);
    EXPECT_EQ(table.voltage_V, (std::vector<double>{-1, 0}));
    ASSERT_EQ(table.capacitance_F.size(), 2u);
    EXPECT_DOUBLE_EQ(table.capacitance_F[0], 1.5e-12);
    EXPECT_DOUBLE_EQ(table.capacitance_F[1], 3e-13);
}

// An export shaped like a parameter analyser's: setup lines, some of them numeric in the
// chosen columns' places, a header, rows with a text tag and extra columns, then the block
// again for a second sweep.
const char* const kInstrumentExport =
    "SetupTitle, CV Sweep\n"
    "PrimitiveTest, CV\n"
    "TestParameter, Channel.Unit, CMU1, SMU1\n"
    "TestParameter, Measurement.Primary.Count, 3\n"
    "Dimension1, 3, 3\n"
    "Dimension2, 1, 1\n"
    "DataName, Vanode, Cp, G, Vac\n"
    "DataValue, -2, 1.1E-12, 2.0E-6, 0.03\n"
    "DataValue, -1, 1.3E-12, 2.1E-6, 0.03\n"
    "DataValue, 0, 1.7E-12, 2.2E-6, 0.03\n"
    "AnalysisSetup, Analysis.Setup.Vector.Graph.Category, Cp\n"
    "SetupTitle, CV Sweep\n"
    "Dimension1, 2, 2\n"
    "DataName, Vanode, Cp, G, Vac\n"
    "DataValue, -0.5, 1.5E-12, 2.0E-6, 0.03\n"
    "DataValue, 0.5, 1.9E-12, 2.0E-6, 0.03\n";

// By name and by number alike: the setup lines are metadata, both sweeps are rows. By number,
// "Dimension1, 3, 3" has numbers where the columns are, but two such lines among text lines
// are settings, not a sweep.
TEST(TableReader, ReadsEveryRowOfAnInstrumentExport) {
    for (const TableReadOptions& options : {byName("Vanode", "Cp"), byNumber(2, 3)}) {
        SCOPED_TRACE(options.columns.byName ? "by name" : "by number");
        const MeasuredTable table = readMeasuredTable(kInstrumentExport, options);
        expectRows(table, {{-2, -1, 0, -0.5, 0.5}, {1.1e-12, 1.3e-12, 1.7e-12, 1.5e-12, 1.9e-12}});
        EXPECT_EQ(table.skippedLines, 0u);
        EXPECT_EQ(table.lineCount, 16u);
        ASSERT_EQ(table.blocks.size(), 2u);
        EXPECT_EQ(table.blocks[0].firstLine, 8u);
        EXPECT_EQ(table.blocks[0].lastLine, 10u);
        EXPECT_EQ(table.blocks[0].headerLine, 7u);
        EXPECT_EQ(table.blocks[1].firstLine, 15u);
        EXPECT_EQ(table.blocks[1].headerLine, 14u);
        EXPECT_EQ(table.metadataLines, 11u);
        // Two blocks read as one curve are worth a warning; the constant Vac column is not.
        ASSERT_EQ(table.warnings.size(), 1u);
        EXPECT_EQ(table.warnings[0],
                  "2 blocks are analysed as one curve; choose one with --block N");
    }
}

TEST(TableReader, BlocksEndAtAnyOtherLine) {
    struct Case {
        const char* name;
        std::string text;
        TableReadOptions options;
        Rows expected;
        std::vector<LineRange> blocks;
    } const cases[] = {
        {"header repeated right after the rows, columns moved",
         "V;C\n-1;2e-12\nC;V\n3e-12;0\n",
         byName("V", "C"),
         {{-1, 0}, {2e-12, 3e-12}},
         {{2, 2}, {4, 4}}},
        {"a line of another width ends the block; the rows after it belong to the same header",
         "V,C\n-1,2e-12\n1,2,3\n0,3e-12\n",
         byName("V", "C"),
         {{-1, 0}, {2e-12, 3e-12}},
         {{2, 2}, {4, 4}}},
        {"quoted header names, decimal comma with semicolons",
         "\"V\";\"C\"\n-1,5;2e-12\n",
         byName("V", "C"),
         {{-1.5}, {2e-12}},
         {{2, 2}}},
        {"names among other fields",
         "#export\nidx\tC\tV\n1\t2e-12\t-1\n",
         byName("V", "C"),
         {{-1}, {2e-12}},
         {{3, 3}}},
        {"sweeps separated by a blank line",
         "V,C\n-1,2e-12\n0,3e-12\n\n-1,2.1e-12\n0,3.1e-12\n",
         byNumber(),
         {{-1, 0, -1, 0}, {2e-12, 3e-12, 2.1e-12, 3.1e-12}},
         {{2, 3}, {5, 6}}},
        {"a short line ends the block and counts as metadata",
         "-1,2e-12\n0\n1,3e-12\n",
         byNumber(),
         {{-1, 1}, {2e-12, 3e-12}},
         {{1, 1}, {3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredTable table = readMeasuredTable(c.text, c.options);
        expectRows(table, c.expected);
        ASSERT_EQ(table.blocks.size(), c.blocks.size());
        for (std::size_t b = 0; b < c.blocks.size(); ++b) {
            EXPECT_EQ(table.blocks[b].firstLine, c.blocks[b].first);
            EXPECT_EQ(table.blocks[b].lastLine, c.blocks[b].last);
        }
    }
}

// By number, rows come in blocks; a run of one or two rows with text lines directly above and
// below is settings, not data. Every line not in a block is counted as metadata.
TEST(TableReader, ShortNumericRunsAmongTextAreMetadata) {
    const std::string text =
        ":SWEEP START STOP STEPS\n"
        "-0.0, -100.0, 20\n"
        ":OPEN G C\n"
        "4.383E-11, 1.023E-8\n"
        "3E-11, 1E-8\n"
        ":DATA\n"
        "-2, 1e-12\n"
        "-1, 2e-12\n"
        "0, 3e-12\n";
    const MeasuredTable table = readMeasuredTable(text, byNumber());
    expectRows(table, {{-2, -1, 0}, {1e-12, 2e-12, 3e-12}});
    ASSERT_EQ(table.blocks.size(), 1u);
    EXPECT_EQ(table.blocks[0].firstLine, 7u);
    EXPECT_EQ(table.metadataLines, 6u);
    ASSERT_EQ(table.metadata.size(), 1u);
    EXPECT_EQ(table.metadata[0].last, 6u);

    // Short runs at the edges of the file or beside blank lines are data.
    expectRows(readMeasuredTable("V,C\n-1,2e-12\n", byNumber()), {{-1}, {2e-12}});
    expectRows(readMeasuredTable("note\n-1,2e-12\n\nnote\n", byNumber()), {{-1}, {2e-12}});
}

TEST(TableReader, AnIdenticalBlockIsUsedOnce) {
    const std::string record = "V,C\n-1,2e-12\n0,3e-12\n";
    const MeasuredTable table =
        readMeasuredTable("run 1\n" + record + "copy\n" + record, byName("V", "C"));
    expectRows(table, {{-1, 0}, {2e-12, 3e-12}});
    ASSERT_EQ(table.blocks.size(), 2u);
    EXPECT_TRUE(table.blocks[0].used);
    EXPECT_FALSE(table.blocks[1].used);
    EXPECT_EQ(table.blocks[1].repeats, 0u);
    EXPECT_TRUE(table.warnings.empty());

    // --block takes the block asked for, a repeat or not.
    TableReadOptions second = byName("V", "C");
    second.block = 2;
    const MeasuredTable chosen = readMeasuredTable("run 1\n" + record + "copy\n" + record, second);
    expectRows(chosen, {{-1, 0}, {2e-12, 3e-12}});
    EXPECT_FALSE(chosen.blocks[0].used);
    EXPECT_TRUE(chosen.blocks[1].used);
}

// Rows held at one voltage are kept and listed as a hold.
TEST(TableReader, ListsTheRowsHeldAtOneVoltage) {
    const MeasuredTable table =
        readMeasuredTable("V,C\n-2,1e-12\n-1,2e-12\n0,3e-12\n0,3.1e-12\n0,3.2e-12\n", byNumber());
    EXPECT_EQ(table.voltage_V.size(), 5u);
    ASSERT_EQ(table.blocks.size(), 1u);
    ASSERT_EQ(table.blocks[0].holds.size(), 1u);
    const VoltageHold& hold = table.blocks[0].holds[0];
    EXPECT_EQ(hold.firstLine, 4u);
    EXPECT_EQ(hold.lastLine, 6u);
    EXPECT_EQ(hold.rows, 3u);
    EXPECT_EQ(hold.voltage_V, 0);
}

// A capacitance without a 1/C^2 leaves its row in the table, named for the output; the
// analysis leaves it out of the fit.
TEST(TableReader, KeepsUnphysicalRowsAndSaysWhy) {
    const MeasuredTable table = readMeasuredTable(
        "V,C\n-3,0\n-2,1e-12\n-1,-2e-12\n0,inf\n1,nan\n2,1e-160\n3,1e160\n", byNumber());
    EXPECT_EQ(table.voltage_V, (std::vector<double>{-3, -2, -1, 0, 1, 2, 3}));
    ASSERT_EQ(table.unphysical.size(), 6u);
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {2, "column 2 (capacitance) is zero"},
        {4, "column 2 (capacitance) is negative: \"-2e-12\""},
        {5, "column 2 (capacitance) is infinite"},
        {6, "column 2 (capacitance) is NaN"},
        {7, "column 2 (capacitance) is too small: 1e-160 F leaves 1/C^2 beyond the double range"},
        {8, "column 2 (capacitance) is too large: 1e+160 F leaves 1/C^2 beyond the double range"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.unphysical[i].line, expected[i].first);
        EXPECT_EQ(table.unphysical[i].problem, expected[i].second);
    }
    EXPECT_EQ(table.unphysical[1].row, 2u);
}

struct BadCase {
    const char* name;
    std::string text;
    TableReadOptions options;
    std::size_t line;
    std::string problem;
};

TEST(TableReader, NamesTheLineAndTheFaultOfBadInput) {
    TableReadOptions defaults;
    TableReadOptions blockThree = byNumber();
    blockThree.block = 3;
    const BadCase cases[] = {
        {"empty file", "", byNumber(), 1, "the file is empty"},
        {"byte-order mark alone", "\xEF\xBB\xBF", byNumber(), 1, "the file is empty"},
        {"comments only", "# nothing\n\n# here\n", byNumber(), 3,
         "no data rows: no line has numbers in columns 1 and 2"},
        {"header only", "V,C\n", byNumber(), 1,
         "no data rows: no line has numbers in columns 1 and 2"},
        {"the default columns name the header's columns", "Time,Vbias,Cp\nt0,-1,2e-12\n", defaults,
         2,
         "no data rows: no line has numbers in columns 1 and 2; the header line 1 names the "
         "columns 1 Time, 2 Vbias, 3 Cp: choose with --columns"},
        {"only short runs among text", "a\n1,2\nb\n3,4\nc\n", byNumber(), 5,
         "no data rows: no line has numbers in columns 1 and 2 but at lines 2, 4, too few among "
         "text lines to be more than metadata"},
        {"a field that is not a number", "V,C\n-1,2e-12\n0,abc\n", byNumber(), 3,
         "column 2 (capacitance) is not a number: \"abc\""},
        {"a voltage that is not a number", "-1,2e-12\nx,3e-12\n", byNumber(), 2,
         "column 1 (voltage) is not a number: \"x\""},
        {"an empty field", "-1,2e-12\n0,\n", byNumber(), 2,
         "column 2 (capacitance) is not a number: \"\""},
        {"infinite voltage", "-inf,2e-12\n", byNumber(), 1, "column 1 (voltage) is infinite"},
        {"NaN voltage", "-1,2e-12\nnan,2e-12\n", byNumber(), 2, "column 1 (voltage) is NaN"},
        {"long field shortened",
         "-1,2e-12\n0,abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz\n", byNumber(), 2,
         "column 2 (capacitance) is not a number: \"abcdefghijklmnopqrstuvwxyzabcdefghijklmn...\""},
        {"no header by name", "V,C\n-1,2e-12\n", byName("Vanode", "Cp"), 2,
         "no header line holds both \"Vanode\" and \"Cp\""},
        {"header without rows", "x\nVanode,Cp\n1,2,3\n", byName("Vanode", "Cp"), 3,
         "no data rows under the header line 2"},
        {"bad row inside a block", "Vanode,Cp\n-1,2e-12\n0,--\n", byName("Vanode", "Cp"), 3,
         "column \"Cp\" (capacitance) is not a number: \"--\""},
        {"every row skipped", "V,C\nnan,1e-12\ninf,2e-12\n", skipping(byNumber()), 3,
         "no data rows: every row was a bad line (2 bad lines skipped)"},
        {"a block that is not there", "-1,2e-12\n\n0,3e-12\n", blockThree, 3,
         "--block 3: the file has 2 blocks"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readMeasuredTable(c.text, c.options);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.message(), c.problem);
        }
    }
}

// The header's names, for a window to offer the columns: the line the column hint would name,
// with any columns chosen, and when the default columns find no rows (as --inspect reads).
TEST(TableReader, GivesTheNamesOfTheHeaderLine) {
    TableReadOptions inspecting;
    inspecting.inspecting = true;
    const struct {
        const char* name;
        const char* text;
        TableReadOptions options;
        std::vector<std::string> names;
    } cases[] = {
        {"header above the rows", "Vbias,Cp,G\n-1,2e-12,1\n0,3e-12,1\n", {}, {"Vbias", "Cp", "G"}},
        {"chosen by name",
         "Time,Vbias,Cp\nt0,-1,2e-12\nt1,0,3e-12\n",
         byName("Vbias", "Cp"),
         {"Time", "Vbias", "Cp"}},
        {"units row between", "V\tC\nvolt\tfarad\n-1\t2e-12\n0\t3e-12\n", {}, {"V", "C"}},
        {"no rows in the default columns",
         "DataName,Vanode,Cp\nDataValue,-1,2e-12\n",
         inspecting,
         {"DataName", "Vanode", "Cp"}},
        {"no header", "-1,2e-12\n0,3e-12\n", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readMeasuredTable(c.text, c.options).headerNames, c.names);
    }
}

TEST(TableReader, SkipsAndCountsBadLinesWhenAsked) {
    struct Case {
        const char* name;
        std::string text;
        TableReadOptions options;
        Rows expected;
        std::size_t skipped;
        std::size_t firstSkipped;
    } const cases[] = {
        {"by number: text and NaN voltages inside the block",
         "V,C\n-2,1e-12\n-1.5,n/a\n-1,2e-12\nnan,5e-12\n0.5,3e-12\n",
         skipping(byNumber()),
         {{-2, -1, 0.5}, {1e-12, 2e-12, 3e-12}},
         2,
         3},
        {"by name: inside the block only",
         "meta,1,2\nV,C\n-1,2e-12\n-0.5,bad\n0,3e-12\nsummary\n",
         skipping(byName("V", "C")),
         {{-1, 0}, {2e-12, 3e-12}},
         1,
         4},
        {"nothing to skip", "-1,2e-12\n", skipping(byNumber()), {{-1}, {2e-12}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredTable table = readMeasuredTable(c.text, c.options);
        expectRows(table, c.expected);
        EXPECT_EQ(table.skippedLines, c.skipped);
        EXPECT_EQ(table.firstSkippedLine, c.firstSkipped);
    }
}

// --where and --group-by pick rows by the value of another column: numbers compare to six
// significant digits, the same column twice means either value, different columns both.
TEST(TableReader, PicksRowsWhereAColumnHoldsAValue) {
    const std::string text =
        "V,Freq,T\n"
        "-1,1.00000E+03,300\n"
        "-1,1.00000E+04,300\n"
        "0,1000.0004,300\n"
        "0,1.00000E+04,77\n"
        "1,1e5,77\n";
    const auto where = [](std::vector<RowCondition> conditions) {
        TableReadOptions options = byNumber(1, 2);
        options.columns.capacitanceNumber = 3;
        options.where = std::move(conditions);
        return options;
    };
    struct Case {
        const char* name;
        TableReadOptions options;
        std::vector<double> capacitance;
        std::size_t leftOut;
    } const cases[] = {
        {"a number written otherwise", where({{{0, "Freq"}, "1e3"}}), {300, 300}, 3},
        {"by column number", where({{{2, ""}, "10000"}}), {300, 77}, 3},
        {"one column twice: either value",
         where({{{0, "Freq"}, "1e3"}, {{0, "Freq"}, "1e5"}}),
         {300, 300, 77},
         2},
        {"two columns: both", where({{{0, "Freq"}, "1e4"}, {{3, ""}, "77"}}), {77}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredTable table = readMeasuredTable(text, c.options);
        EXPECT_EQ(table.capacitance_F, c.capacitance);
        EXPECT_EQ(table.rowsLeftOutByWhere, c.leftOut);
    }

    TableReadOptions grouped = where({});
    grouped.groupBy = ColumnRef{0, "Freq"};
    const MeasuredTable table = readMeasuredTable(text, grouped);
    ASSERT_EQ(table.groups.size(), 3u);
    EXPECT_EQ(table.groupColumnName, "Freq");
    // Numbers ascending; the first writing of each value is kept.
    EXPECT_EQ(table.groups[0].text, "1.00000E+03");
    EXPECT_EQ(table.groups[1].number, 1e4);
    EXPECT_EQ(table.groups[2].text, "1e5");
    EXPECT_EQ(table.group, (std::vector<std::uint32_t>{0, 1, 0, 1, 2}));

    const BadCase bad[] = {
        {"no row matches", text, where({{{0, "Freq"}, "2e3"}}), 6,
         "no row matches --where Freq=2e3; column 2 (Freq) holds 1000, 10000, 1e+05"},
        {"a name no header holds", text, where({{{0, "f"}, "1"}}), 2,
         "--where f: the header line 1 has no such column"},
        {"a column beyond the rows", text, where({{{9, ""}, "1"}}), 2,
         "--where 9: the rows have 3 columns"},
        {"a name without a header", "-1,1,2\n0,1,3\n", where({{{0, "Freq"}, "1"}}), 1,
         "--where Freq: no header line names the columns of these rows; give the column by "
         "number"},
    };
    for (const BadCase& c : bad) {
        SCOPED_TRACE(c.name);
        try {
            readMeasuredTable(c.text, c.options);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.message(), c.problem);
        }
    }
}

// A column of a few values that repeat, in runs or in turn, is a setpoint: reading it as one
// curve deserves a warning. A measured column read to few digits is not one.
TEST(TableReader, WarnsOfSeveralSweepsInOneCurve) {
    struct Case {
        const char* name;
        std::string rows;
        bool warned;
    } const cases[] = {
        {"in turn at every voltage", "-1,1,1e3\n-1,2,1e4\n0,3,1e3\n0,4,1e4\n1,5,1e3\n1,6,1e4\n",
         true},
        {"one sweep after another", "-1,1,1e3\n0,2,1e3\n1,3,1e3\n-1,4,1e4\n0,5,1e4\n1,6,1e4\n",
         true},
        {"a measured column", "-1,1,0.1\n0,2,0.2\n1,3,0.1\n2,4,0.1\n3,5,0.2\n4,6,0.2\n", false},
        {"a constant column", "-1,1,5\n0,2,5\n1,3,5\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredTable table = readMeasuredTable("V,C,F\n" + c.rows, byNumber());
        EXPECT_EQ(!table.warnings.empty(), c.warned);
        if (c.warned) {
            EXPECT_EQ(table.warnings[0],
                      "column 3 (F) takes 2 values (1000, 10000) over the rows: they may be "
                      "several sweeps in one curve; choose one with --where F=VALUE or analyse "
                      "each with --group-by F");
        }
    }
}

void expectSameTables(const MeasuredTable& a, const MeasuredTable& b) {
    EXPECT_EQ(a.voltage_V, b.voltage_V);
    ASSERT_EQ(a.capacitance_F.size(), b.capacitance_F.size());
    for (std::size_t i = 0; i < a.capacitance_F.size(); ++i) {
        if (!(std::isnan(a.capacitance_F[i]) && std::isnan(b.capacitance_F[i]))) {
            EXPECT_EQ(a.capacitance_F[i], b.capacitance_F[i]) << i;
        }
    }
    ASSERT_EQ(a.unphysical.size(), b.unphysical.size());
    for (std::size_t i = 0; i < a.unphysical.size(); ++i) {
        EXPECT_EQ(a.unphysical[i].row, b.unphysical[i].row);
        EXPECT_EQ(a.unphysical[i].line, b.unphysical[i].line);
        EXPECT_EQ(a.unphysical[i].problem, b.unphysical[i].problem);
    }
    ASSERT_EQ(a.blocks.size(), b.blocks.size());
    for (std::size_t k = 0; k < a.blocks.size(); ++k) {
        SCOPED_TRACE(k);
        const TableBlock& x = a.blocks[k];
        const TableBlock& y = b.blocks[k];
        EXPECT_EQ(x.firstLine, y.firstLine);
        EXPECT_EQ(x.lastLine, y.lastLine);
        EXPECT_EQ(x.rows, y.rows);
        EXPECT_EQ(x.badLines, y.badLines);
        EXPECT_EQ(x.usedRows, y.usedRows);
        ASSERT_EQ(x.holds.size(), y.holds.size());
        for (std::size_t h = 0; h < x.holds.size(); ++h) {
            EXPECT_EQ(x.holds[h].firstLine, y.holds[h].firstLine);
            EXPECT_EQ(x.holds[h].lastLine, y.holds[h].lastLine);
            EXPECT_EQ(x.holds[h].rows, y.holds[h].rows);
        }
    }
    EXPECT_EQ(a.metadataLines, b.metadataLines);
    EXPECT_EQ(a.skippedLines, b.skippedLines);
    EXPECT_EQ(a.firstSkippedLine, b.firstSkippedLine);
    EXPECT_EQ(a.lineCount, b.lineCount);
    EXPECT_EQ(a.warnings, b.warnings);
    ASSERT_EQ(a.columns.size(), b.columns.size());
    for (std::size_t c = 0; c < a.columns.size(); ++c) {
        EXPECT_EQ(a.columns[c].tooMany, b.columns[c].tooMany);
        EXPECT_EQ(a.columns[c].runs, b.columns[c].runs);
        ASSERT_EQ(a.columns[c].values.size(), b.columns[c].values.size());
        for (std::size_t v = 0; v < a.columns[c].values.size(); ++v)
            EXPECT_EQ(a.columns[c].values[v].count, b.columns[c].values[v].count);
    }
}

// A large block is read on two threads, the second taking the rows after the middle of the
// text: the table is the same as read on one, whatever lies where the halves meet.
TEST(TableReader, TwoThreadsReadWhatOneReads) {
    const auto rows = [](int first, int count, const char* tail) {
        std::string text;
        for (int i = first; i < first + count; ++i)
            text += std::to_string(i) + ",1e-12" + tail + "\n";
        return text;
    };
    std::string held = rows(0, 30, "");
    for (int i = 0; i < 40; ++i)
        held += "30,2e-12\n";
    held += rows(31, 30, "");
    struct Case {
        const char* name;
        std::string text;
        TableReadOptions options;
    } const cases[] = {
        {"rows held at one voltage across the middle, an unphysical row after it",
         "V,C\n" + held + "99,0\n" + rows(100, 10, ""), byNumber()},
        {"a bad line after the middle, skipped",
         "V,C\n" + rows(0, 60, "") + "60,x\n" + rows(61, 20, ""), skipping(byNumber())},
        {"a second block after the middle", "V,C\n" + rows(0, 60, "") + "\n" + rows(60, 40, ""),
         byNumber()},
        {"another column, one sweep after another",
         "V,C,F\n" + rows(0, 50, ",1e3") + rows(50, 50, ",1e4"), byNumber()},
        {"no line end at the end", "V,C\n" + rows(0, 80, "") + "80,1e-12", byNumber()},
        {"by name, a units row", "V,C\nV,F\n" + rows(0, 90, ""), byName("V", "C")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredTable one = readMeasuredTable(c.text, c.options, SIZE_MAX);
        const MeasuredTable two = readMeasuredTable(c.text, c.options, 64);
        expectSameTables(one, two);
    }
}

}  // namespace
}  // namespace junction::analysis
