// The reader meets bytes that are not plain UTF-8 lines: other encodings and line ends, binary
// files, lines of millions of fields, hostile text, files cut while they were written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/data_error.h"
#include "analysis/reading/field_limit.h"
#include "analysis/reading/table_lines.h"
#include "analysis/reading/table_reader.h"

namespace junction::analysis {
namespace {

using namespace std::string_literals;

// Both numbers count from 1, as the messages do: with the defaults a bad second field is reported
// as "column 2 (capacitance)". Setting columnsGiven matters to the expected messages below.
// Without it, a bad number in a table with a header also gets the header's column names and the
// advice to use --columns.
TableReadOptions byNumber(std::size_t voltage = 1, std::size_t capacitance = 2) {
    TableReadOptions options;
    options.columns.voltageNumber = voltage;
    options.columns.capacitanceNumber = capacitance;
    options.columnsGiven = true;
    return options;
}

// No columns are named here, so a test using these options relies on the reader's own choice of
// voltage and capacitance.
TableReadOptions inspecting() {
    TableReadOptions options;
    options.inspecting = true;
    return options;
}

// Writes the byte-order mark FF FE, then each character as its own byte followed by a zero: "V"
// becomes 56 00. This is right for ASCII only, as a byte above 127 would come out as a different
// character.
std::string utf16LittleEndian(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// The same pairs with the zero first, after the mark FE FF: "V" becomes 00 56.
std::string utf16BigEndian(std::string_view ascii) {
    std::string bytes = "\xFE\xFF";
    for (const char c : ascii) {
        bytes += '\0';
        bytes += c;
    }
    return bytes;
}

// Works on its own copy and swaps byte for byte, so length and line count stay the same. It must
// run before a UTF-16 helper, whose input is the plain text.
std::string withLoneCarriageReturns(std::string text) {
    for (char& c : text)
        c = c == '\n' ? '\r' : c;
    return text;
}

// Takes text whose line ends are a bare "\n"; one that already had "\r\n" would come out as
// "\r\r\n". Apply it before encoding to UTF-16: single bytes put in afterwards would break the
// two-byte pairs.
std::string withCrlf(std::string_view text) {
    std::string crlf;
    // Wrapping the character in a string gives both branches a common type, so the choice can be
    // appended as it is.
    for (const char c : text)
        crlf += c == '\n' ? "\r\n" : std::string(1, c);
    return crlf;
}

// What must not change when the same table comes in another encoding or with other line ends. Two
// accounts are equal only if every member is, the doubles compared exactly, so a shifted line
// number or an extra warning fails the test too.
struct LineAccount {
    std::vector<double> voltage;
    std::vector<double> capacitance;
    std::vector<std::size_t> blockLines;  // first and last line of each block
    std::size_t headerLine;               // of the first block
    std::size_t metadataLines;
    std::size_t lineCount;
    std::vector<std::string> warnings;

    bool operator==(const LineAccount&) const = default;
};

LineAccount accountOf(const MeasuredTable& table) {
    // The values follow the order in which the members are declared; a member moved or added there
    // must be moved or added here. The 0 for headerLine stays if the table has no blocks.
    LineAccount account{table.voltage_V, table.capacitance_F, {}, 0, table.metadataLines,
                        table.lineCount, table.warnings};
    for (const TableBlock& block : table.blocks) {
        account.blockLines.push_back(block.firstLine);
        account.blockLines.push_back(block.lastLine);
    }
    if (!table.blocks.empty())
        account.headerLine = table.blocks.front().headerLine;
    return account;
}

// Every form reads as the UTF-8 text with "\n" does: the same rows, lines and account.
TEST(TableReaderText, OtherEncodingsAndLineEndsReadAsUtf8) {
    const std::string table =
        "Probe 2\nV,C,G\n-2,1e-12,5\n-1,2e-12,5\n0,3e-12,5\n\n# "
        "end\n1,4e-12,5\n2,5e-12,5\n3,6e-12,5";
    const LineAccount expected = accountOf(readMeasuredTable(table, byNumber()));
    // These pin the plain form to known numbers first. Otherwise a reader that was wrong in the
    // same way for every form would pass the comparison below.
    ASSERT_EQ(expected.blockLines, (std::vector<std::size_t>{3, 5, 8, 10}));
    ASSERT_EQ(expected.headerLine, 2u);
    struct Case {
        const char* name;
        std::string text;
    } const cases[] = {
        {"UTF-16 little-endian", utf16LittleEndian(table)},
        {"UTF-16 big-endian", utf16BigEndian(table)},
        {"UTF-16 with CRLF", utf16LittleEndian(withCrlf(table))},
        {"UTF-16 with lone carriage returns", utf16BigEndian(withLoneCarriageReturns(table))},
        {"lone carriage returns", withLoneCarriageReturns(table)},
        {"lone carriage returns and a byte-order mark",
         "\xEF\xBB\xBF" + withLoneCarriageReturns(table)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(accountOf(readMeasuredTable(c.text, byNumber())), expected);
    }
}

TEST(TableReaderText, ErrorsNameTheLineInEveryForm) {
    const std::string table = "V,C\n-1,2e-12\n0,3e-12\n1,abc\n";
    const std::string problem = "column 2 (capacitance) is not a number: \"abc\"";
    const std::string forms[] = {table, utf16LittleEndian(table), utf16BigEndian(table),
                                 withLoneCarriageReturns(table)};
    for (std::size_t form = 0; form < std::size(forms); ++form) {
        SCOPED_TRACE(form);
        const std::string& text = forms[form];
        try {
            readMeasuredTable(text, byNumber());
            // Reached only when the read returns: a DataError jumps past it to the handler.
            // Without it, a reader that accepted the text would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.line(), 4u);
            EXPECT_EQ(e.message(), problem);
        }
    }
}

// Before it was read, a workbook was "46 metadata lines" to --inspect.
TEST(TableReaderText, SpreadsheetsAndBinaryFilesAreRefusedEvenWhenInspected) {
    // The "s" suffix keeps the zero bytes inside the string; a plain literal would end at the
    // first, at offset 5. Because the text holds zero bytes, the workbook has to be recognised
    // before the general refusal of binary files, or the message would be the other one.
    const std::string workbook =
        "PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0[Content_Types].xml\xAD\x92\x01\nxl/workbook.xml"s;
    // The literal is split because "E" is a hex digit and would be taken into the escape \x7F.
    // Seven bytes come before the first zero, hence offset 7 in the message.
    const std::string binary =
        "\x7F"
        "ELF\x02\x01\x01\0\0\0"s;
    for (const TableReadOptions& options : {byNumber(), inspecting()}) {
        SCOPED_TRACE(options.inspecting ? "inspecting" : "analysing");
        try {
            readMeasuredTable(workbook, options);
            ADD_FAILURE() << "read";
        } catch (const DataError& e) {
            EXPECT_EQ(e.line(), 1u);
            EXPECT_TRUE(
                e.message().starts_with("this is an Excel workbook (.xlsx), not a text "
                                        "table: save the sheet as CSV"))
                << e.message();
        }
        try {
            readMeasuredTable(binary, options);
            ADD_FAILURE() << "read";
        } catch (const DataError& e) {
            EXPECT_EQ(e.line(), 1u);
            EXPECT_EQ(e.message(),
                      "this is a binary file (a NUL byte at offset 7), not a text table");
        }
    }
}

// Joins count copies with count - 1 separators: fields(3) is "1,1,1". An empty field leaves the
// separators alone, so 200001 empty fields are 200000 tabs. A count of 0 still gives one field.
std::string fields(std::size_t count, const char* field = "1", char separator = ',') {
    std::string line = field;
    for (std::size_t i = 1; i < count; ++i) {
        line += separator;
        line += field;
    }
    return line;
}

// One line of a million fields took 9 s and 459 MB; one of fifty million grew past 20 GB.
TEST(TableReaderText, ALineMayHaveAtMostAHundredThousandFields) {
    const std::string rows = "V,C\n-1,2e-12\n0,3e-12\n";
    struct Case {
        const char* name;
        std::string text;
        std::size_t line;
        std::string problem;
    } const cases[] = {
        {"a row of too many", rows + fields(kMostFieldsPerLine + 1) + "\n", 4,
         "the line has 100001 fields; a table line may have at most 100000"},
        {"a million, one line alone", fields(1000000), 1,
         "the line has 1000000 fields; a table line may have at most 100000"},
        {"by blanks", rows + fields(150000, "x", ' '), 4,
         "the line has 150000 fields; a table line may have at most 100000"},
        {"empty fields count", rows + fields(200001, "", '\t'), 4,
         "the line has 200001 fields; a table line may have at most 100000"},
        {"in a comment", rows + "# " + fields(100001, "n", ';'), 4,
         "the line has 100001 fields; a table line may have at most 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit does not depend on the options: inspecting refuses the same line with the same
        // words.
        for (const TableReadOptions& options : {byNumber(), inspecting()}) {
            try {
                readMeasuredTable(c.text, options);
                ADD_FAILURE() << "read";
            } catch (const DataError& e) {
                EXPECT_EQ(e.line(), c.line);
                EXPECT_EQ(e.message(), c.problem);
            }
        }
    }
    // As many as that is a table line; so is a long line of few fields.
    const MeasuredTable widest =
        readMeasuredTable(fields(kMostFieldsPerLine) + "\n" + fields(kMostFieldsPerLine) + "\n" +
                              fields(kMostFieldsPerLine) + "\n",
                          byNumber());
    EXPECT_EQ(widest.voltage_V.size(), 3u);
    // The limit is on fields, not bytes: 300000 letters in one line are accepted as text above the
    // table.
    const MeasuredTable longText =
        readMeasuredTable("Note: " + std::string(300000, 'x') + "\n" + rows, byNumber());
    EXPECT_EQ(longText.voltage_V.size(), 2u);
}

// The second thread reads the second half of a large block; a line of too many fields there is
// refused at its line all the same.
TEST(TableReaderText, TheSecondThreadLeavesALineOfTooManyFieldsToTheReader) {
    // The rows above the long line are more than half of the text: the second thread starts
    // among them and meets it.
    std::string text = "V,C\n";
    for (int i = 0; i < 30000; ++i)
        text += std::to_string(i) + ",1e-12\n";
    text += fields(kMostFieldsPerLine + 1) + "\n0,1e-12\n";
    try {
        readMeasuredTable(text, byNumber(), 1000);
        ADD_FAILURE() << "read";
    } catch (const DataError& e) {
        // Counted from the start of the text, not from where the second thread began.
        EXPECT_EQ(e.line(), 30002u);
        EXPECT_EQ(e.message(), "the line has 100001 fields; a table line may have at most 100000");
    }
}

TEST(TableReaderText, OnlyTheFirstThousandColumnsAreSummarised) {
    const std::string row = fields(1005, "7");
    // Each row has 1 + 1005 = 1006 columns. With 1000 as the most summarised, 6 are left over.
    const MeasuredTable table =
        readMeasuredTable("-1," + row + "\n0," + row + "\n1," + row + "\n", inspecting());
    ASSERT_EQ(table.voltage_V.size(), 3u);
    EXPECT_EQ(table.unsummarisedColumns, 6u);
    // Voltage and capacitance, columns 1 and 2, are not among the summaries but do count towards
    // the limit, so these run from column 3 to column 1000: 998 of them.
    ASSERT_EQ(table.columns.size(), kMostSummarisedColumns - 2);
    EXPECT_EQ(table.columns.front().number, 3u);
    EXPECT_EQ(table.columns.back().number, kMostSummarisedColumns);
    // Three rows all holding 7 leave one value: repeats are not stored again.
    EXPECT_EQ(table.columns.back().values.size(), 1u);

    const MeasuredTable narrow = readMeasuredTable("-1,1,2\n0,1,2\n1,1,2\n", inspecting());
    EXPECT_EQ(narrow.unsummarisedColumns, 0u);
}

// Text from the file reaches messages with its control bytes escaped and shortened.
TEST(TableReaderText, MessagesQuoteTheFilesTextPrintably) {
    struct Case {
        const char* name;
        std::string text;
        // The first case leaves the columns ungiven so that the message also quotes the header,
        // whose control bytes must be escaped too. Its lone carriage return stays inside the
        // field, since the lines of that text end in "\n".
        TableReadOptions options;
        std::string problem;
    } const cases[] = {
        {"a header that would clear the screen and overwrite the line",
         "\x1b[2J\x1b[H\rV,C\n-1,2e-12\n0,bad\x1b[31m\n", TableReadOptions{},
         "column 2 (capacitance) is not a number: \"bad\\x1b[31m\"; the header line 1 names the "
         "columns 1 \\x1b[2J\\x1b[H\\rV, 2 C: choose with --columns"},
        {"C1 controls and bytes that are not UTF-8", "-1,2e-12\n0,\xC2\x9B\xFF\n", byNumber(),
         "column 2 (capacitance) is not a number: \"\\u009b\\xff\""},
        {"a long field cut whole",
         "-1,2e-12\n0," + std::string(38, 'a') + "\xE9\x9B\xBB\xE5\xAE\xB9\n", byNumber(),
         "column 2 (capacitance) is not a number: \"" + std::string(38, 'a') +
             "\xE9\x9B\xBB\xE5\xAE\xB9\""},
        {"a longer one shortened",
         "-1,2e-12\n0," + std::string(39, 'a') + "\xE9\x9B\xBB\xE5\xAE\xB9\n", byNumber(),
         "column 2 (capacitance) is not a number: \"" + std::string(39, 'a') + "\xE9\x9B\xBB...\""},
    };
    // The shortening counts characters, not bytes. With 38 letters and two three-byte characters
    // the field is 40 characters and is quoted whole; with 39 letters it is 41, and the first 40
    // are kept before the dots, with no character split.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readMeasuredTable(c.text, c.options);
            ADD_FAILURE() << "read";
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), c.problem);
        }
    }
}

TEST(TableReaderText, WarnsOfALastLineCutWhileItWasWritten) {
    const std::string rows = "V,C\n-0.5,1.0e-10\n-0.4,1.1e-10\n-0.3,1.2e-10\n-0.2,1.3e-10\n";
    TableReadOptions picofarads = byNumber();
    // The file's numbers are then picofarads, 186.1 standing for 1.861e-10 F. The warning quotes
    // them in the file's unit, not in farads.
    picofarads.unitsPerFarad = 1e12;
    struct Case {
        const char* name;
        std::string text;
        TableReadOptions options;
        // Compared as a whole list, in order. A last line of two fields out of three still has a
        // voltage and a capacitance and makes a block of its own, so the warning about two blocks
        // comes before the one about the cut.
        std::vector<std::string> warnings;
    } const cases[] = {
        {"the exponent cut off",
         rows + "-0.1,1.4",
         byNumber(),
         {"line 6, the last, has no line end and its capacitance 1.4 is far from those of the "
          "rows above it (about 1.2e-10): the file may have been cut while it was written"}},
        {"in picofarads, the digits cut",
         "V,C\n-0.3,186.1\n-0.2,186.2\n-0.1,186.3\n0,1",
         picofarads,
         {"line 5, the last, has no line end and its capacitance 1 is far from those of the rows "
          "above it (about 186.2): the file may have been cut while it was written"}},
        {"a zero left",
         rows + "-0.1,0",
         byNumber(),
         {"line 6, the last, has no line end and its capacitance 0 is far from those of the rows "
          "above it (about 1.2e-10): the file may have been cut while it was written"}},
        {"a voltage written with an exponent cut off",
         "C,V\n1e-10,-5.0E-01\n1e-10,-4.0E-01\n1e-10,-3.0E-01\n1e-10,-2.0",
         byNumber(2, 1),
         {"line 5, the last, has no line end and its voltage -2 V is far off the sweep's step of "
          "0.1 V from the row above it: the file may have been cut while it was written"}},
        {"fewer fields than the rows, a row of its own",
         "V,C,G\n-2,1e-10,5\n-1,1e-10,5\n0,1e-10,5\n1,1.2e-10",
         byNumber(),
         {"2 blocks are analysed as one curve; choose one with --block N",
          "line 5, the last, has no line end and only 2 of the 3 fields of the rows above it: "
          "the file may have been cut while it was written"}},
        {"fewer fields than the rows, not a row",
         "V,C,G\n-2,1e-10,5\n-1,1e-10,5\n0,1e-10,5\n1",
         byNumber(),
         {"line 5, the last, has no line end and only 1 of the 3 fields of the rows above it: "
          "the file may have been cut while it was written"}},
        {"the line end written", rows + "-0.1,1.4\n", byNumber(), {}},
        {"a value like the others", rows + "-0.1,1.4e-10", byNumber(), {}},
        {"held at one voltage", rows + "-0.2,1.3e-10", byNumber(), {}},
        {"too few rows above to tell", "V,C\n-0.5,1e-10\n-0.4,1.4", byNumber(), {}},
        {"a text line last", rows + "END", byNumber(), {}},
        {"fewer fields, not numbers",
         "V,C,G\n-2,1e-10,5\n-1,1e-10,5\n0,1e-10,5\ndone",
         byNumber(),
         {}},
        {"a bad line last, skipped",
         rows + "-0.1,1.4x",
         [] {
             // "1.4x" is not a number and would otherwise be an error; skipped, it leaves no value
             // to compare with the rows above, and no warning.
             TableReadOptions options = byNumber();
             options.skipBadLines = true;
             return options;
         }(),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readMeasuredTable(c.text, c.options).warnings, c.warnings);
    }
}

// Line ends are counted in blocks of bytes: every count is right wherever they fall, past the
// point where a block's byte counters are summed (255 blocks of 16), in the bytes after the
// last whole block, and where a large text is counted in two halves.
TEST(LineEnds, CountedWhereverTheyFall) {
    // Puts a line end at 0, step, 2 * step and so on, which makes size / step rounded up: 100003
    // and 3 give 33335. Steps of 3 and 5 share no factor with 16, so the line ends reach every
    // position in a block. A step of 0 would not end.
    const auto every = [](std::size_t size, std::size_t step) {
        std::string text(size, 'x');
        for (std::size_t i = 0; i < size; i += step)
            text[i] = '\n';
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        // The number of "\n" bytes, so "\r\n" counts once. A byte counter holds at most 255, hence
        // the case of 255 full blocks plus 7 bytes left over. The byte 8A is "\n" with its top bit
        // set and must not be counted.
        std::size_t ends;
    } const cases[] = {
        {"empty", "", 0},
        {"no line end", "1,2", 0},
        {"shorter than a block", "1,2\n3,4\n", 2},
        {"CR LF", "1,2\r\n3,4\r\n5,6", 2},
        {"all line ends, past one summing", std::string(255 * 16 + 7, '\n'), 255 * 16 + 7},
        {"every third byte, over several summings", every(100003, 3), 33335},
        {"a line end as the last byte only", std::string(4096, 'x') + "\n", 1},
        {"bytes above 127 beside them", "\xff\n\x8a\n\xef\xbb\xbf\n", 3},
        {"nine megabytes, counted in two halves at once", every(9 << 20, 5),
         (std::size_t{9 << 20} + 4) / 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineEnds(c.text), c.ends);
    }
}

}  // namespace
}  // namespace junction::analysis
