#include "analysis/table_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/data_error.h"

namespace junction::analysis {
namespace {

TableReadOptions byNumber(std::size_t voltage = 1, std::size_t capacitance = 2) {
    TableReadOptions options;
    options.columns.voltageNumber = voltage;
    options.columns.capacitanceNumber = capacitance;
    return options;
}

TableReadOptions byName(const char* voltage, const char* capacitance) {
    TableReadOptions options;
    options.columns.byName = true;
    options.columns.voltageName = voltage;
    options.columns.capacitanceName = capacitance;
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

TEST(TableReader, ReadsEveryRowOfAnInstrumentExportByColumnNames) {
    const MeasuredTable table = readMeasuredTable(kInstrumentExport, byName("Vanode", "Cp"));
    expectRows(table, {{-2, -1, 0, -0.5, 0.5}, {1.1e-12, 1.3e-12, 1.7e-12, 1.5e-12, 1.9e-12}});
    EXPECT_EQ(table.skippedLines, 0u);
    EXPECT_EQ(table.lineCount, 16u);
}

// The reason the names are needed: read by number, the setup line "Dimension1, 3, 3" is taken
// for the first row.
TEST(TableReader, ByNumberAnExportsMetadataLooksLikeData) {
    EXPECT_THROW(readMeasuredTable(kInstrumentExport, byNumber(2, 3)), DataError);
    const MeasuredTable table = readMeasuredTable(kInstrumentExport, skipping(byNumber(2, 3)));
    ASSERT_FALSE(table.voltage_V.empty());
    EXPECT_EQ(table.voltage_V.front(), 3);
}

TEST(TableReader, BlocksByName) {
    struct Case {
        const char* name;
        std::string text;
        Rows expected;
    } const cases[] = {
        {"header repeated right after the rows, columns moved",
         "V;C\n-1;2e-12\nC;V\n3e-12;0\n",
         {{-1, 0}, {2e-12, 3e-12}}},
        {"a line of another width ends the block",
         "V,C\n-1,2e-12\n1,2,3\n0,3e-12\n",
         {{-1}, {2e-12}}},
        {"quoted header names, decimal comma with semicolons",
         "\"V\";\"C\"\n-1,5;2e-12\n",
         {{-1.5}, {2e-12}}},
        {"names among other fields", "#export\nidx\tC\tV\n1\t2e-12\t-1\n", {{-1}, {2e-12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRows(readMeasuredTable(c.text, byName("V", "C")), c.expected);
    }
}

struct BadCase {
    const char* name;
    std::string text;
    TableReadOptions options;
    std::size_t line;
    std::string problem;
};

TEST(TableReader, NamesTheLineAndTheFaultOfBadInput) {
    const BadCase cases[] = {
        {"empty file", "", byNumber(), 1, "the file is empty"},
        {"byte-order mark alone", "\xEF\xBB\xBF", byNumber(), 1, "the file is empty"},
        {"comments only", "# nothing\n\n# here\n", byNumber(), 3,
         "no data rows: no line has numbers in columns 1 and 2"},
        {"header only", "V,C\n", byNumber(), 1,
         "no data rows: no line has numbers in columns 1 and 2"},
        {"a field that is not a number", "V,C\n-1,2e-12\n0,abc\n", byNumber(), 3,
         "column 2 (capacitance) is not a number: \"abc\""},
        {"a voltage that is not a number", "-1,2e-12\nx,3e-12\n", byNumber(), 2,
         "column 1 (voltage) is not a number: \"x\""},
        {"an empty field", "-1,2e-12\n0,\n", byNumber(), 2,
         "column 2 (capacitance) is not a number: \"\""},
        {"a row with too few columns", "-1,2e-12\n0\n", byNumber(), 2,
         "the line has 1 field, but column 2 (capacitance) is needed"},
        {"too few columns for the voltage", "2e-12,-1\n3e-12\n", byNumber(2, 1), 2,
         "the line has 1 field, but column 2 (voltage) is needed"},
        {"zero capacitance", "-1,2e-12\n0,0\n", byNumber(), 2, "column 2 (capacitance) is zero"},
        {"negative capacitance", "-1,-2e-12\n", byNumber(), 1,
         "column 2 (capacitance) is negative: \"-2e-12\""},
        {"infinite capacitance", "-1,inf\n", byNumber(), 1, "column 2 (capacitance) is infinite"},
        {"capacitance beyond the range", "-1,1e400\n", byNumber(), 1,
         "column 2 (capacitance) is infinite"},
        {"NaN capacitance", "-1,2e-12\n0,nan\n", byNumber(), 2, "column 2 (capacitance) is NaN"},
        {"infinite voltage", "-inf,2e-12\n", byNumber(), 1, "column 1 (voltage) is infinite"},
        {"NaN voltage", "-1,2e-12\nnan,2e-12\n", byNumber(), 2, "column 1 (voltage) is NaN"},
        {"capacitance too small for 1/C^2", "-1,1e-160\n", byNumber(), 1,
         "column 2 (capacitance) is too small: 1e-160 F leaves 1/C^2 beyond the double range"},
        {"long field shortened",
         "-1,2e-12\n0,abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz\n", byNumber(), 2,
         "column 2 (capacitance) is not a number: \"abcdefghijklmnopqrstuvwxyzabcdefghijklmn...\""},
        {"no header by name", "V,C\n-1,2e-12\n", byName("Vanode", "Cp"), 2,
         "no header line holds both \"Vanode\" and \"Cp\""},
        {"header without rows", "x\nVanode,Cp\n1,2,3\n", byName("Vanode", "Cp"), 3,
         "no data rows under the header line 2"},
        {"bad row inside a block", "Vanode,Cp\n-1,2e-12\n0,--\n", byName("Vanode", "Cp"), 3,
         "column \"Cp\" (capacitance) is not a number: \"--\""},
        {"every row skipped", "-1,2e-12x\n0,0\n", skipping(byNumber()), 2,
         "no data rows: no line has numbers in columns 1 and 2 (1 bad line skipped)"},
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

TEST(TableReader, SkipsAndCountsBadLinesWhenAsked) {
    struct Case {
        const char* name;
        std::string text;
        TableReadOptions options;
        Rows expected;
        std::size_t skipped;
        std::size_t firstSkipped;
    } const cases[] = {
        {"by number: text, short row, zero, NaN",
         "V,C\n-2,1e-12\n-1.5,n/a\n-1,2e-12\n7\n-0.5,0\n0,nan\n0.5,3e-12\n",
         skipping(byNumber()),
         {{-2, -1, 0.5}, {1e-12, 2e-12, 3e-12}},
         4,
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

}  // namespace
}  // namespace junction::analysis
