/*
 * Checks how readMeasuredTable turns text into a MeasuredTable: each case is a string, the options
 * a command line would give, and the table or error expected. byNumber, byName and skipping build
 * the options, expectRows compares the rows read, and BadCase pairs an input with the line and
 * message of the DataError it must raise. The cases run from separators and headers to blocks, row
 * choice, grouping, warnings and repeated records. One test reads each text on one thread and on
 * two and compares both through expectSameTables. Lines and columns count from 1, indices into the
 * result from 0.
 */
#include "analysis/reading/table_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// The names must match the fields of a header line once quotes and outer blanks are taken off.
// Without such a line the read fails; it does not fall back on column numbers.
TableReadOptions byName(const char* voltage, const char* capacitance) {
    TableReadOptions options;
    options.columns.byName = true;
    options.columns.voltageName = voltage;
    options.columns.capacitanceName = capacitance;
    options.columnsGiven = true;
    return options;
}

// Works on its own copy, so it can wrap byNumber(), byName() or default options. With skipBadLines
// a row with an unreadable field is counted and passed over where the read would otherwise throw.
TableReadOptions skipping(TableReadOptions options) {
    options.skipBadLines = true;
    return options;
}

struct Rows {
    std::vector<double> voltage;
    std::vector<double> capacitance;
};

// Compares the doubles exactly, so the reader must round each number as the compiler rounds the
// literal. NaN equals nothing, not even itself, so a table holding one cannot be checked here.
void expectRows(const MeasuredTable& table, const Rows& rows) {
    EXPECT_EQ(table.voltage_V, rows.voltage);
    EXPECT_EQ(table.capacitance_F, rows.capacitance);
}

// The separator decides what a comma means: beside semicolons or tabs it is a decimal comma, so
// -1,5;1,25e-12 is one row of -1.5 and 1.25e-12, while -1,2e-12 is two fields. Markers such as
// BEGIN and END and a row of units are passed over, and a header may stand in a comment line,
// where the # is no part of the first name.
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
    // With 1e12 units to the farad the column is in pF, so 1.5 becomes 1.5e-12 F. The voltages
    // stay as written.
    options.unitsPerFarad = 1e12;
    const MeasuredTable table = readMeasuredTable("-1,1.5\n0,0.3\n", options);
    EXPECT_EQ(table.voltage_V, (std::vector<double>{-1, 0}));
    ASSERT_EQ(table.capacitance_F.size(), 2u);
    // The conversion may round differently from the literal, so a few units in the last place are
    // allowed here, unlike for the voltages.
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
        // Stops here when the counts differ, since the loop below would index past the end of
        // table.blocks.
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

// Both records are listed as blocks, but the second points back to the first through repeats and
// adds no rows. Just one block is used, so the warning about several blocks in one curve must not
// appear.
TEST(TableReader, AnIdenticalBlockIsUsedOnce) {
    const std::string record = "V,C\n-1,2e-12\n0,3e-12\n";
    const MeasuredTable table =
        readMeasuredTable("run 1\n" + record + "copy\n" + record, byName("V", "C"));
    expectRows(table, {{-1, 0}, {2e-12, 3e-12}});
    ASSERT_EQ(table.blocks.size(), 2u);
    EXPECT_TRUE(table.blocks[0].used);
    EXPECT_FALSE(table.blocks[1].used);
    // This is index 0 in blocks, not block number 1. An unset optional does not compare equal to
    // 0, so the line also checks that the repeat was found.
    EXPECT_EQ(table.blocks[1].repeats, 0u);
    EXPECT_TRUE(table.warnings.empty());

    // --block takes the block asked for, a repeat or not.
    TableReadOptions second = byName("V", "C");
    // Counted from 1 as on the command line, so this asks for blocks[1].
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

// Input that must raise a DataError, shared by several tests below. The message is compared whole,
// so a change of wording in the reader must be made here too. A fault of one row carries that
// row's line; a fault of the whole text, such as having no data rows, carries the last line, or 1
// when the text is empty.
struct BadCase {
    const char* name;
    std::string text;
    TableReadOptions options;
    std::size_t line;
    std::string problem;
};

TEST(TableReader, NamesTheLineAndTheFaultOfBadInput) {
    // Columns 1 and 2, not marked as given. Errors that come from this choice end with the
    // header's names, 1 Time, 2 Vbias, 3 Cp. An infinite voltage is a fault of the value, not of
    // the choice, and gets no such hint.
    TableReadOptions defaults;
    TableReadOptions blockThree = byNumber();
    // The text read with these options has two blocks parted by a blank line, so asking for the
    // third must be an error rather than an empty table.
    blockThree.block = 3;
    // A quoted field is cut after 40 characters: the 52 letters come back as a to z, a to n and
    // three dots. An empty field is still quoted, so the row "0," is reported with "".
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
         "no header line holds both \"Vanode\" and \"Cp\"; the header line 1 names the columns "
         "1 V, 2 C"},
        {"header without rows", "x\nVanode,Cp\n1,2,3\n", byName("Vanode", "Cp"), 3,
         "no data rows under the header line 2"},
        {"bad row inside a block", "Vanode,Cp\n-1,2e-12\n0,--\n", byName("Vanode", "Cp"), 3,
         "column \"Cp\" (capacitance) is not a number: \"--\""},
        {"every row skipped", "V,C\nnan,1e-12\ninf,2e-12\n", skipping(byNumber()), 3,
         "no data rows: every row was a bad line (2 bad lines skipped)"},
        {"a block that is not there", "-1,2e-12\n\n0,3e-12\n", blockThree, 3,
         "--block 3: the file has 2 blocks"},
        // The columns a header offers follow faults of the columns, and no others.
        {"a field that is not a number, the default columns",
         "Time,Vbias,Cp\n1,-1,2e-12\n2,x,3e-12\n", defaults, 3,
         "column 2 (capacitance) is not a number: \"x\"; the header line 1 names the columns "
         "1 Time, 2 Vbias, 3 Cp: choose with --columns"},
        {"an infinite voltage, the default columns", "Time,Vbias,Cp\n1,-1,2e-12\ninf,0,3e-12\n",
         defaults, 3, "column 1 (voltage) is infinite"},
        {"every row a bad line, the default columns", "V,C\nnan,1\ninf,2\n", skipping(defaults), 3,
         "no data rows: every row was a bad line (2 bad lines skipped); the header line 1 names "
         "the columns 1 V, 2 C: choose with --columns"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A read that returns is recorded as a failure and the loop goes on to the next case. An
        // exception of another type is not caught here and fails the test.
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
    // A text without rows in columns 1 and 2 is normally an error, as in the test above. With
    // inspecting set the reader returns instead, so the names can still be offered when column 1
    // holds a tag such as DataValue.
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
    // With a units row in between, the names are V and C, not volt and farad. Without a header the
    // list is empty.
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
        // Holds 0 when nothing was skipped, which cannot be mistaken for a line because lines
        // count from 1.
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
    // Five rows with three frequencies, since 1000.0004 and 1.00000E+03 agree to six digits. T is
    // read as the capacitance below, so the values 300 and 77 in the result tell which rows were
    // kept.
    const std::string text =
        "V,Freq,T\n"
        "-1,1.00000E+03,300\n"
        "-1,1.00000E+04,300\n"
        "0,1000.0004,300\n"
        "0,1.00000E+04,77\n"
        "1,1e5,77\n";
    // Each condition pairs a column with a value. The column is {0, name} when given by name and
    // {number, ""} when given by number.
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
    // One entry for each row, the index of its group: the frequencies 1e3, 1e4, 1000.0004, 1e4,
    // 1e5 give 0, 1, 0, 1, 2.
    EXPECT_EQ(table.group, (std::vector<std::uint32_t>{0, 1, 0, 1, 2}));

    // When no row matches, the message lists the values the column does hold, to six digits:
    // 1000.0004 does not appear beside 1000, and 1e5 is printed as 1e+05. A condition on a column
    // that does not exist is reported at the first row's line.
    const BadCase bad[] = {
        {"no row matches", text, where({{{0, "Freq"}, "2e3"}}), 6,
         "no row matches --where Freq=2e3; column 2 (Freq) holds 1000, 10000, 1e+05"},
        {"a name no header holds", text, where({{{0, "f"}, "1"}}), 2,
         "--where f: the header line 1 has no such column; it names the columns 1 V, 2 Freq, 3 "
         "T"},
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

// Several sweeps read as one curve deserve a warning: a voltage that comes back to sweep its
// range again (naming the columns constant within each pass), or a setpoint taken in turn at
// every voltage held. A hold at one voltage is data, and a column that changes in runs while the
// voltage sweeps once is a measured quantity.
TEST(TableReader, WarnsOfSeveralSweepsInOneCurve) {
    // Expected when the third column alternates at each held voltage. The voltage passes its range
    // just once there, so this column is the only sign of two sweeps.
    const std::string inTurn =
        "column 3 (F) takes 2 values (1000, 10000) over the rows: they may be several sweeps in "
        "one curve; choose one with --where F=VALUE or analyse each with --group-by F";
    struct Case {
        const char* name;
        std::string rows;
        std::vector<std::string> warnings;
    } const cases[] = {
        {"in turn at every voltage",
         "-1,1,1e3\n-1,2,1e4\n0,3,1e3\n0,4,1e4\n1,5,1e3\n1,6,1e4\n",
         {inTurn}},
        {"one sweep after another",
         "-1,1,1e3\n0,2,1e3\n1,3,1e3\n-1,4,1e4\n0,5,1e4\n1,6,1e4\n",
         {"the voltage sweeps 2 times over the rows (lines 2-4, 5-7); column 3 (F) is constant "
          "within each sweep: choose one with --where F=VALUE or analyse each with --group-by "
          "F"}},
        {"a measured column", "-1,1,0.1\n0,2,0.2\n1,3,0.1\n2,4,0.1\n3,5,0.2\n4,6,0.2\n", {}},
        {"a constant column", "-1,1,5\n0,2,5\n1,3,5\n", {}},
        // A column of uncertainties read to one digit took two values in runs: no setpoint.
        {"an uncertainty in runs over one sweep",
         "-3,1,1e-15\n-2,2,1e-15\n-1,3,1e-15\n0,4,2e-15\n1,5,2e-15\n2,6,2e-15\n",
         {}},
        {"an uncertainty taken in turn over one sweep",
         "-3,1,1e-15\n-2,2,2e-15\n-1,3,1e-15\n0,4,2e-15\n1,5,1e-15\n2,6,2e-15\n",
         {}},
        {"a ramp held at its last voltage", "-2,1,5\n-1,2,5\n0,3,5\n0,4,6\n0,5,5\n0,6,6\n", {}},
        {"down and up again, nothing telling the passes apart",
         "0,1,5\n-1,2,5\n-2,3,5\n-3,4,5\n-2,5,5\n-1,6,5\n0,7,5\n",
         {"the voltage sweeps 2 times over the rows (lines 2-5, 6-8): choose the rows of one "
          "sweep"}},
        {"three sweeps, two columns constant within each",
         "-1,1,1e3\n0,2,1e3\n1,3,1e3\n-1,4,1e4\n0,5,1e4\n1,6,1e4\n-1,7,1e5\n0,8,1e5\n1,9,1e5\n",
         {"the voltage sweeps 3 times over the rows (lines 2-4, 5-7, 8-10); column 3 (F) is "
          "constant within each sweep: choose one with --where F=VALUE or analyse each with "
          "--group-by F"}},
        {"a stray point goes back a little",
         "-3,1,5\n-2,2,5\n-1,3,5\n-1.5,4,5\n0,5,5\n1,6,5\n",
         {}},
        {"unsorted voltages", "0,1,5\n3,2,5\n1,3,5\n2,4,5\n-1,5,5\n4,6,5\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredTable table = readMeasuredTable("V,C,F\n" + c.rows, byNumber());
        EXPECT_EQ(table.warnings, c.warnings);
    }

    // More than one column constant within each pass: all named, the first offered.
    const MeasuredTable two = readMeasuredTable(
        "V,C,F,T\n-1,1,1e3,300\n0,2,1e3,300\n1,3,1e3,300\n-1,4,1e4,77\n0,5,1e4,77\n1,6,1e4,77\n",
        byNumber());
    EXPECT_EQ(two.warnings, std::vector<std::string>{
                                "the voltage sweeps 2 times over the rows (lines 2-4, 5-7); "
                                "columns 3 (F) and 4 (T) are constant within each sweep: choose "
                                "one with --where F=VALUE or analyse each with --group-by F"});
    // Passes found within each block of several, and named by block.
    const MeasuredTable blocks = readMeasuredTable(
        "V,C\n-1,1\n0,2\n1,3\n\nV,C\n-1,1\n0,2\n1,3\n-1,4\n0,5\n1,6\n", byNumber());
    EXPECT_EQ(blocks.warnings,
              (std::vector<std::string>{"block 2: the voltage sweeps 2 times over the rows (lines "
                                        "7-9, 10-12): choose the rows of one sweep",
                                        "2 blocks are analysed as one curve; choose one with "
                                        "--block N"}));
    // Chosen rows are the user's choice: no warning.
    TableReadOptions chosen = byNumber();
    chosen.where.push_back({{3, ""}, "1e3"});
    EXPECT_TRUE(readMeasuredTable("V,C,F\n" + cases[1].rows, chosen).warnings.empty());
}

// Compares two tables field by field, with exact doubles. An ASSERT ends this function but not the
// calling test, so the caller's loop goes on to its next case. Sizes are asserted before each loop
// that indexes both tables.
void expectSameTables(const MeasuredTable& a, const MeasuredTable& b) {
    EXPECT_EQ(a.voltage_V, b.voltage_V);
    ASSERT_EQ(a.capacitance_F.size(), b.capacitance_F.size());
    for (std::size_t i = 0; i < a.capacitance_F.size(); ++i) {
        // Two NaNs count as the same reading here, since NaN is unequal to itself and EXPECT_EQ
        // would report a difference.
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
    // The values, their counts and the runs are totals over the rows, so what the two halves
    // counted has to be merged: a value seen in both must appear once with the summed count.
    ASSERT_EQ(a.columns.size(), b.columns.size());
    for (std::size_t c = 0; c < a.columns.size(); ++c) {
        SCOPED_TRACE("column " + std::to_string(a.columns[c].number));
        EXPECT_EQ(a.columns[c].number, b.columns[c].number);
        EXPECT_EQ(a.columns[c].numeric, b.columns[c].numeric);
        EXPECT_EQ(a.columns[c].tooMany, b.columns[c].tooMany);
        EXPECT_EQ(a.columns[c].runs, b.columns[c].runs);
        ASSERT_EQ(a.columns[c].values.size(), b.columns[c].values.size());
        for (std::size_t v = 0; v < a.columns[c].values.size(); ++v) {
            EXPECT_EQ(a.columns[c].values[v].text, b.columns[c].values[v].text);
            EXPECT_EQ(a.columns[c].values[v].count, b.columns[c].values[v].count);
        }
    }
}

// A large block is read on two threads, the second taking the rows after the middle of the
// text and the first those before it the same way: the table is the same as read line by line
// on one, whatever lies in either half or where they meet.
TEST(TableReader, TwoThreadsReadWhatOneReads) {
    // Rows of rising whole-number voltages. tail follows the capacitance and brings its own
    // separator, so rows(0, 2, ",1e3") gives 0,1e-12,1e3 and 1,1e-12,1e3.
    const auto rows = [](int first, int count, const char* tail) {
        std::string text;
        for (int i = first; i < first + count; ++i)
            text += std::to_string(i) + ",1e-12" + tail + "\n";
        return text;
    };
    // Twenty rows from `first` that are more than two plain numbers and a line end.
    const auto quirks = [](int first) {
        // Each form takes one %d, the voltage. The loop bound of 20 must match the number of
        // forms, or some are left out or the array is overrun. The cases rely on the twenty rows
        // as well: after quirks(10) the plain rows go on at 30.
        const char* const forms[] = {"+%d,1e-12",  " %d,1e-12",  "%d ,1e-12",  "\"%d\",1e-12",
                                     "%d,+1e-12",  "%d,1e-12 ",  "%d,1e-12\r", "%d,1e-12,",
                                     "%d,1e-12 #", "%d,-1e-12",  "%d,0",       "%d,1e400",
                                     "%d,-nan",    "%d,1e-12#x", "%d,1.e-12",  "%d.,1e-12",
                                     "%d,1e-12\v", "%d,1E-12",   "%d,1e-12\t", "%d,.1e-11"};
        std::string text;
        for (int k = 0; k < 20; ++k) {
            char line[32];
            std::snprintf(line, sizeof line, forms[k], first + k);
            text += line;
            text += "\n";
        }
        return text;
    };
    // Rows from `first`, their fields apart by the given blanks in turn.
    const auto joined = [](int first, int count, std::vector<std::string> between,
                           const char* lineEnd) {
        std::string text;
        // Row i gets separator i modulo the size of the list, so two separators alternate. The
        // list must not be empty, as its size is the divisor.
        for (int i = 0; i < count; ++i)
            text += std::to_string(first + i) + between[i % between.size()] + "1e-12" + lineEnd;
        return text;
    };
    // Thirty rows up to 29 V, forty at 30 V and thirty more. The middle of the text falls among
    // the forty, so neither half sees the whole hold, and its lines and row count must be put
    // together from both.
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
        // Counted on one thread, a column stops at its 21st value: each half stopping at its
        // own would count other rows.
        {"a value for every row, a text after the middle",
         "V,C,F\n" +
             [] {
                 // Each row but 60 has a value of its own, so the 21st value comes at row 20. One
                 // thread has stopped counting long before the text in row 60, while the half
                 // holding the later rows meets it. The merged column must come out as if the
                 // count had stopped at row 20.
                 std::string text;
                 for (int i = 0; i < 80; ++i)
                     text += std::to_string(i) + ",1e-12," +
                             (i == 60 ? "text" : std::to_string(i)) + "\n";
                 return text;
             }(),
         byNumber()},
        {"fifteen values in each half, twenty-five in all",
         "V,C,F\n" +
             [] {
                 // Rows below 50 hold 0 to 14 and the others 10 to 24: fifteen values each, five
                 // of them shared, 25 in all. Neither group reaches 21 by itself, yet the whole
                 // column does.
                 std::string text;
                 for (int i = 0; i < 100; ++i)
                     text += std::to_string(i) + ",1e-12," +
                             std::to_string(i < 50 ? i % 15 : 10 + i % 15) + "\n";
                 return text;
             }(),
         byNumber()},
        {"twenty values before the middle, a text and new values after",
         "V,C,F\n" +
             [] {
                 // Up to row 49 the values 0 to 19 repeat, twenty in all and one short of the
                 // limit. Row 50 brings the 21st, so one thread stops there and does not count the
                 // n/a in row 70.
                 std::string text;
                 for (int i = 0; i < 100; ++i)
                     text += std::to_string(i) + ",1e-12," +
                             (i == 70 ? std::string("n/a") : std::to_string(i < 50 ? i % 20 : i)) +
                             "\n";
                 return text;
             }(),
         byNumber()},
        {"runs going on across the middle",
         "V,C,F\n" + rows(0, 20, ",1") + rows(20, 60, ",2") + rows(80, 20, ",1"), byNumber()},
        {"a comment among the rows after the middle",
         "V,C\n" + rows(0, 60, "") + "# range changed\n" + rows(60, 30, ""), byNumber()},
        {"a comment among the rows before the middle",
         "V,C\n" + rows(0, 10, "") + "# range changed\n" + rows(10, 80, ""), byNumber()},
        {"a bad line before the middle, skipped",
         "V,C\n" + rows(0, 12, "") + "12,x\n" + rows(13, 80, ""), skipping(byNumber())},
        {"rows held and an unphysical row before the middle",
         "V,C\n" + rows(0, 8, "") + "8,1e-12\n8,1e-12\n9,0\n" + rows(10, 80, ""), byNumber()},
        {"a second block before the middle", "V,C\n" + rows(0, 10, "") + "\n" + rows(10, 90, ""),
         byNumber()},
        {"a text in a counted column before the middle",
         "V,C,F\n" + rows(0, 10, ",1") + "10,1e-12,n/a\n" + rows(11, 80, ",2"), byNumber()},
        // Rows of two numbers are read the quick way when they are nothing else: the rows
        // below are left to the general way, in either half.
        {"signs, blanks, quotes, line ends and unphysical values among plain rows",
         "V,C\n" + rows(0, 10, "") + quirks(10) + rows(30, 30, "") + quirks(60) + rows(80, 20, ""),
         byNumber()},
        {"blanks between the numbers",
         "V C\n" + joined(0, 50, {" ", "\t", "  ", " \t "}, "\n") + " 50 1e-12\n" +
             joined(51, 50, {" ", "\t"}, "\r\n"),
         byNumber()},
        {"tabs between the numbers", "V\tC\n" + joined(0, 90, {"\t"}, "\n"), byNumber()},
        {"semicolons with a decimal comma",
         "V;C\n" +
             [] {
                 std::string text;
                 for (int i = 0; i < 90; ++i)
                     text += std::to_string(i) + ";1,5e-12\n";
                 return text;
             }(),
         byNumber()},
        {"the capacitance before the voltage",
         "C,V\n" +
             [] {
                 // Row 70 has a negative capacitance, so an unphysical row lies in the later half,
                 // and its row and line must be counted on from the end of the first half.
                 std::string text;
                 for (int i = 0; i < 90; ++i)
                     text += (i == 70 ? std::string("-2e-12") : std::string("1e-12")) + "," +
                             std::to_string(i) + "\n";
                 return text;
             }(),
         byNumber(2, 1)},
        {"voltages that are not finite, skipped",
         "V,C\n" + rows(0, 20, "") + "-inf,1e-12\n" + rows(20, 40, "") + "1e999,1e-12\n" +
             "-nan,1e-12\n" + rows(60, 30, ""),
         skipping(byNumber())},
        {"a carriage return and no line end at the end", "V,C\n" + rows(0, 80, "") + "80,1e-12\r",
         byNumber()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With SIZE_MAX as the third argument the text is read on one thread, and 64 is small
        // enough for these short texts to be split. The first result serves as the reference, so
        // the test shows that both ways agree, while the tests above check the values themselves.
        const MeasuredTable one = readMeasuredTable(c.text, c.options, SIZE_MAX);
        const MeasuredTable two = readMeasuredTable(c.text, c.options, 64);
        expectSameTables(one, two);
    }
}

// By number, a first line of numbers only with one field fewer than the rows under it names
// the columns after the first: temperatures over their capacitance columns, the voltage column
// unnamed. It is the header, not a row of its own.
TEST(TableReader, ALineOfNumbersOneFieldShortIsTheHeader) {
    // Three fields over rows of four: the names are shifted by one, so 10 names column 2, 30
    // column 3 and 50 column 4.
    const std::string text = "10,30,50\n0,1.36,1.51,1.62\n-1,1.2,1.3,1.4\n-2,1.1,1.2,1.3\n";
    const MeasuredTable table = readMeasuredTable(text, TableReadOptions{});
    expectRows(table, {{0, -1, -2}, {1.36, 1.2, 1.1}});
    ASSERT_EQ(table.blocks.size(), 1u);
    EXPECT_EQ(table.blocks[0].firstLine, 2u);
    EXPECT_EQ(table.blocks[0].headerLine, 1u);
    // The missing first name is kept as an empty string, so that names[i] stays the name of column
    // i + 1.
    EXPECT_EQ(table.blocks[0].names, (std::vector<std::string>{"", "10", "30", "50"}));
    EXPECT_EQ(table.metadataLines, 1u);
    EXPECT_TRUE(table.warnings.empty());
    EXPECT_EQ(table.voltageLabel, "column 1 (voltage)");
    // These are the columns read neither as voltage nor as capacitance, here 3 and 4, so the first
    // of them is named 30.
    ASSERT_EQ(table.columns.size(), 2u);
    EXPECT_EQ(table.columns[0].name, "30");
    // Picked by number as any column.
    expectRows(readMeasuredTable(text, byNumber(1, 4)), {{0, -1, -2}, {1.62, 1.4, 1.3}});

    struct Case {
        const char* name;
        std::string text;
        Rows expected;
        std::size_t blocks;
    } const cases[] = {
        {"as many fields as the rows: a row",
         "10,30\n0,1.36\n-1,1.2\n",
         {{10, 0, -1}, {30, 1.36, 1.2}},
         1},
        {"two fields fewer: a row of its own",
         "10,30\n0,1.36,1.51,1.62\n-1,1.2,1.3,1.4\n",
         {{10, 0, -1}, {30, 1.36, 1.2}},
         2},
        {"right under rows: a short row",
         "0,1,2\n1,2,3\n2,3,4\n5,6\n3,4,5\n",
         {{0, 1, 2, 5, 3}, {1, 2, 3, 6, 4}},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredTable read = readMeasuredTable(c.text, byNumber());
        expectRows(read, c.expected);
        EXPECT_EQ(read.blocks.size(), c.blocks);
    }
}

// A record written twice is the same record when its values are, whatever the line ends and
// the spelling of its numbers; the other columns compare as --where compares them.
TEST(TableReader, ARecordOfTheSameValuesIsUsedOnce) {
    // Voltage and capacitance are compared as doubles: 0.3e-11 equals 3e-12, and
    // 3.0000000000001e-12 does not. The other columns compare to six digits, so 1e3 and
    // 1.00000E+03 are the same. NaN in the same place on both sides counts as equal, and the order
    // of the rows matters.
    struct Case {
        const char* name;
        std::string first;
        std::string copy;
        bool repeated;
    } const cases[] = {
        {"CRLF, no line end after the copy", "V,C\r\n-1,2e-12\r\n0,3e-12\r\n",
         "V,C\r\n-1,2e-12\r\n0,3e-12", true},
        {"E for e", "V,C\n-1,1.5e-12\n0,3e-12\n", "V,C\n-1,1.5E-12\n0,3E-12\n", true},
        {"other digits for the same double", "V,C\n-1,2e-12\n0,3e-12\n",
         "V,C\n-1.0,2.000e-12\n0,0.3e-11\n", true},
        {"padded, another separator", "V,C\n-1,2e-12\n0,3e-12\n", "V;C\n -1 ; 2e-12\n0;3e-12\n",
         true},
        {"a capacitance of no 1/C^2 in both", "V,C\n-1,nan\n0,3e-12\n", "V,C\n-1,NaN\n0,3e-12\n",
         true},
        {"another column written otherwise", "V,C,F\n-1,2e-12,1e3\n0,3e-12,1e3\n",
         "V,C,F\n-1,2e-12,1000\n0,3e-12,1.00000E+03\n", true},
        {"another column differs", "V,C,F\n-1,2e-12,1e3\n0,3e-12,1e3\n",
         "V,C,F\n-1,2e-12,1e4\n0,3e-12,1e4\n", false},
        {"a capacitance differs in its last digit", "V,C\n-1,2e-12\n0,3e-12\n",
         "V,C\n-1,2e-12\n0,3.0000000000001e-12\n", false},
        {"the rows in another order", "V,C\n-1,2e-12\n0,3e-12\n", "V,C\n0,3e-12\n-1,2e-12\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The blank line put between the two ends the first block, so the copy is a second block
        // whether it repeats the first or not.
        const MeasuredTable table = readMeasuredTable(c.first + "\n" + c.copy, byNumber());
        ASSERT_EQ(table.blocks.size(), 2u);
        EXPECT_EQ(table.blocks[1].repeats.has_value(), c.repeated);
        EXPECT_EQ(table.blocks[1].used, !c.repeated);
        EXPECT_EQ(table.voltage_V.size(), c.repeated ? 2u : 4u);
    }
}

// A line that holds only a comment (a note written during the sweep) belongs to no block and
// ends none: it is metadata among the rows. A blank line still ends a block, and so does the
// header written again as a comment.
TEST(TableReader, ALineOfOnlyACommentEndsNoBlock) {
    struct Case {
        const char* name;
        std::string text;
        TableReadOptions options;
        std::vector<LineRange> blocks;
        std::vector<LineRange> metadata;
    } const cases[] = {
        {"a note in the middle of a sweep",
         "V,C\n-2,1\n-1,2\n# range changed\n0,3\n1,4\n",
         byNumber(),
         {{2, 6}},
         {{1, 1}, {4, 4}}},
        {"notes among the first rows",
         "V,C\n-2,1\n# a\n# b\n-1,2\n\t# c\n0,3\n",
         byNumber(),
         {{2, 7}},
         {{1, 1}, {3, 4}, {6, 6}}},
        {"a note after the last row",
         "V,C\n-2,1\n-1,2\n0,3\n# end\n",
         byNumber(),
         {{2, 4}},
         {{1, 1}, {5, 5}}},
        {"a blank line still ends the block",
         "V,C\n-2,1\n-1,2\n\n0,3\n1,4\n",
         byNumber(),
         {{2, 3}, {5, 6}},
         {{1, 1}, {4, 4}}},
        {"the header again as a comment",
         "# V\tC\n-2\t1\n-1\t2\n# V\tC\n0\t3\n1\t4\n",
         byNumber(),
         {{2, 3}, {5, 6}},
         {{1, 1}, {4, 4}}},
        {"by name, the header again as a comment",
         "# V\tC\n-2\t1\n-1\t2\n# V\tC\n0\t3\n1\t4\n",
         byName("V", "C"),
         {{2, 3}, {5, 6}},
         {{1, 1}, {4, 4}}},
        {"by name, a note",
         "V,C\n-2,1\n# note\n-1,2\n",
         byName("V", "C"),
         {{2, 4}},
         {{1, 1}, {3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredTable table = readMeasuredTable(c.text, c.options);
        ASSERT_EQ(table.blocks.size(), c.blocks.size());
        std::size_t inBlocks = 0;
        for (std::size_t b = 0; b < c.blocks.size(); ++b) {
            const TableBlock& block = table.blocks[b];
            EXPECT_EQ(block.firstLine, c.blocks[b].first);
            EXPECT_EQ(block.lastLine, c.blocks[b].last);
            // Adds up rows, not last - first + 1, which would take in the notes.
            inBlocks += block.rows;
        }
        ASSERT_EQ(table.metadata.size(), c.metadata.size());
        std::size_t metadata = 0;
        for (std::size_t m = 0; m < c.metadata.size(); ++m) {
            EXPECT_EQ(table.metadata[m].first, c.metadata[m].first);
            EXPECT_EQ(table.metadata[m].last, c.metadata[m].last);
            metadata += c.metadata[m].last - c.metadata[m].first + 1;
        }
        EXPECT_EQ(table.metadataLines, metadata);
        // Each line is either a row or metadata and is counted once: in the first case 4 + 2 = 6.
        EXPECT_EQ(inBlocks + table.metadataLines, table.lineCount);
        EXPECT_EQ(table.warnings.size(), c.blocks.size() > 1 ? 1u : 0u);
    }
}

// Quoted names hold the separator and "" for a quote; a name may be a number; a header that
// names a chosen column twice leaves the choice open and is refused, naming both.
TEST(TableReader, ChoosesColumnsByAnyName) {
    struct Case {
        const char* name;
        std::string text;
        TableReadOptions options;
        Rows expected;
        std::vector<std::string> names;
    } const cases[] = {
        {"a comma in a quoted name",
         "\"V\",\"Cp [F, 1kHz]\",G\n-1,2e-12,5\n",
         byName("V", "Cp [F, 1kHz]"),
         {{-1}, {2e-12}},
         {"V", "Cp [F, 1kHz]", "G"}},
        {"a quote in a quoted name",
         "V;\"C \"\"a\"\"\"\n-1;2e-12\n",
         byName("V", "C \"a\""),
         {{-1}, {2e-12}},
         {"V", "C \"a\""}},
        {"blanks in quoted names, blank-separated",
         "\"V [V]\"  \"Cp [F]\"\n-1  2e-12\n",
         byName("V [V]", "Cp [F]"),
         {{-1}, {2e-12}},
         {"V [V]", "Cp [F]"}},
        {"temperatures as names",
         "Bias/Temp,10,300\n-1,1e-12,2e-12\n",
         byName("Bias/Temp", "300"),
         {{-1}, {2e-12}},
         {"Bias/Temp", "10", "300"}},
        {"a quoted comment header",
         "# \"V\"\t\"C, pF\"\n-1\t2\n",
         byName("V", "C, pF"),
         {{-1}, {2}},
         {"V", "C, pF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredTable table = readMeasuredTable(c.text, c.options);
        expectRows(table, c.expected);
        ASSERT_EQ(table.blocks.size(), 1u);
        EXPECT_EQ(table.blocks[0].names, c.names);
    }

    // F is named twice in the header these options are used on, so both reads are refused at the
    // header's line. In the --columns message a name made of digits is quoted, "300", which tells
    // it from a column number.
    TableReadOptions where = byName("V", "C");
    where.where.push_back({{0, "F"}, "1"});
    TableReadOptions grouped = byName("V", "C");
    grouped.groupBy = ColumnRef{0, "F"};
    const BadCase bad[] = {
        {"--columns", "Model\nV,Cp,G,Cp\n-1,1,2,3\n", byName("V", "Cp"), 2,
         "--columns V,Cp: the header line 2 names columns 2 and 4 \"Cp\""},
        {"--columns, numbers as names", "Bias/Temp,300,300\n-1,1,2\n", byName("Bias/Temp", "300"),
         1, "--columns Bias/Temp,\"300\": the header line 1 names columns 2 and 3 \"300\""},
        {"--where", "V,C,F,F\n-1,1,2,3\n", where, 1,
         "--where F: the header line 1 names columns 3 and 4 \"F\""},
        {"--group-by", "V,C,F,F\n-1,1,2,3\n", grouped, 1,
         "--group-by F: the header line 1 names columns 3 and 4 \"F\""},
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
    // A header naming another column twice is no matter.
    expectRows(readMeasuredTable("V,C,G,G\n-1,1,2,3\n", byName("V", "C")), {{-1}, {1}});
}

// Settings written on the first row only would group that row apart and the rest under an
// empty name: refused, saying how many rows are empty and where the first is.
TEST(TableReader, GroupsOnlyAColumnWithAValueInEveryRow) {
    const std::string text = "Note\nV,C,Freq\n-2,1,1e3\n-1,2,\n0,3,\n";
    TableReadOptions byColumnName = byNumber();
    byColumnName.groupBy = ColumnRef{0, "Freq"};
    TableReadOptions byColumnNumber = byNumber();
    byColumnNumber.groupBy = ColumnRef{3, ""};
    const BadCase cases[] = {
        {"by name", text, byColumnName, 4,
         "--group-by Freq: the column is empty in 2 of 3 rows (the first at line 4); it cannot "
         "group them"},
        {"by number", text, byColumnNumber, 4,
         "--group-by 3: the column is empty in 2 of 3 rows (the first at line 4); it cannot "
         "group them"},
        {"empty in one row of many blocks", "V,C,F\n-2,1,1\n-1,2,1\n\n0,3,2\n1,4,\n2,5,2\n",
         byColumnNumber, 6,
         "--group-by 3: the column is empty in 1 of 5 rows (the first at line 6); it cannot "
         "group them"},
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
    // Empty in every row, it is one group; --where may keep the rows that have a value.
    EXPECT_EQ(readMeasuredTable("V,C,F,G\n-1,1,,5\n0,2,,5\n", byColumnNumber).groups.size(), 1u);
    TableReadOptions filled = byColumnNumber;
    filled.where.push_back({{1, ""}, "-2"});
    const MeasuredTable kept = readMeasuredTable(text, filled);
    ASSERT_EQ(kept.groups.size(), 1u);
    EXPECT_EQ(kept.groups[0].number, 1e3);
}

}  // namespace
}  // namespace junction::analysis
