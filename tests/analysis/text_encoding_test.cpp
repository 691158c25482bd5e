/*
 * Feeds hand-built byte strings to the code that tells text tables from other files and turns them
 * into UTF-8. binaryFileProblem returns a refusal message, or an empty string for text; TableText
 * refuses the same input by throwing DataError from its constructor, and otherwise holds the
 * converted text. completeLinesLength counts the bytes up to the last line end that is certain.
 * Each test walks a table of cases under SCOPED_TRACE, so a failure names its case and the
 * remaining ones still run.
 */
#include "analysis/reading/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/data_error.h"

namespace junction::analysis {
namespace {

using namespace std::string_literals;

// The text in UTF-16 with its byte-order mark.
std::string utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF"s : "\xFF\xFE"s;
    // Code units are copied without checking surrogates, so the tests can also build invalid
    // UTF-16 with this helper.
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        // U+00B5 becomes the bytes 00 B5 in big-endian order and B5 00 in little-endian order.
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Inputs with NUL bytes carry the s suffix: a string built from a plain literal would end at its
// first NUL. The advice to save as CSV belongs to the three spreadsheet formats alone; the other
// archives and documents get their own wording.
TEST(TextEncoding, TellsSpreadsheetsAndBinaryFilesByTheirContent) {
    const std::string saveAsCsv =
        ", not a text table: save the sheet as CSV (comma-separated values) and analyse that file";
    struct Case {
        const char* name;
        std::string input;
        // Empty for input that must pass as text. NUL offsets count from 0: "V,C\n" is 4 bytes and
        // "-1,1e-12\n" is 9, so the first NUL after them is at offset 13. The UTF-32 mark FF FE 00
        // 00 begins with the UTF-16 little-endian mark FF FE, so the longer one has to be
        // recognised first.
        std::string problem;
    } const cases[] = {
        {"an Excel workbook",
         "PK\x03\x04\x14\0\0\0\0\0[Content_Types].xml<Types/>PK\x03\x04xl/workbook.xml"s,
         "this is an Excel workbook (.xlsx)" + saveAsCsv},
        {"an OpenDocument spreadsheet",
         "PK\x03\x04\0\0\0\0\0\0mimetypeapplication/vnd.oasis.opendocument.spreadsheetPK"s,
         "this is an OpenDocument spreadsheet (.ods)" + saveAsCsv},
        {"an OpenDocument text",
         "PK\x03\x04\0\0\0\0\0\0mimetypeapplication/vnd.oasis.opendocument.textPK"s,
         "this is an OpenDocument file, not a text table"},
        {"a Word document", "PK\x03\x04\0\0[Content_Types].xml word/document.xml"s,
         "this is an Office document (a zip archive), not a text table"},
        {"another zip archive", "PK\x03\x04\0\0data.csv"s,
         "this is a zip archive, not a text table: unpack it and analyse the table inside"},
        {"an empty zip archive", "PK\x05\x06"s + std::string(18, '\0'),
         "this is a zip archive, not a text table: unpack it and analyse the table inside"},
        {"an Excel 97-2003 workbook",
         "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s + std::string(500, '\0') +
             "R\0o\0o\0t\0 \0E\0n\0t\0r\0y\0\0\0W\0o\0r\0k\0b\0o\0o\0k\0\0\0"s,
         "this is an Excel 97-2003 workbook (.xls)" + saveAsCsv},
        {"another compound file",
         "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s + std::string(500, '\0') +
             "W\0o\0r\0d\0D\0o\0c\0u\0m\0e\0n\0t\0"s,
         "this is an OLE2 compound file (an old Office document), not a text table"},
        {"a NUL byte", "V,C\n-1,1e-12\n\0\0\0\0"s,
         "this is a binary file (a NUL byte at offset 13), not a text table"},
        {"an image", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s,
         "this is a binary file (a NUL byte at offset 8), not a text table"},
        {"UTF-16 without a byte-order mark", "V\0,\0C\0\n\0"s,
         "this is a binary file (a NUL byte at offset 1), not a text table; if it is UTF-16 "
         "text, save it with a byte-order mark or as UTF-8"},
        {"UTF-32", "\xFF\xFE\0\0V\0\0\0"s,
         "this is UTF-32 text, which is not read: save it as UTF-8"},
        {"a zip's name alone is text", "PK,1\n", ""},
        {"UTF-8 text", "\xEF\xBB\xBFV \xC2\xB5,C\n-1,1e-12\n", ""},
        {"Latin-1 text", "Temp\xE9rature,C\n", ""},
        {"UTF-16 with a byte-order mark is text", utf16(u"V,C\n", false), ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(binaryFileProblem(c.input), c.problem);
        // Text has no refusal to check; its conversion is tested separately below.
        if (c.problem.empty())
            continue;
        try {
            TableText text(c.input);
            // Reached only if the constructor did not throw. The failure is recorded without an
            // exception, so the catch below does not hide it.
            ADD_FAILURE() << "not refused";
        } catch (const DataError& e) {
            EXPECT_EQ(e.line(), 1u);
            EXPECT_EQ(e.message(), c.problem);
        }
    }
}

// Lone carriage returns become line feeds only when the text has no line feed at all. With CRLF,
// or with a stray carriage return among line feeds, the text stays as it is. The byte-order mark
// is dropped, so a file holding nothing else gives empty text.
TEST(TextEncoding, ReadsUtf16AndLoneCarriageReturnsAsUtf8WithLineFeeds) {
    struct Case {
        const char* name;
        std::string input;
        std::string text;
    } const cases[] = {
        {"UTF-8 stays as it is", "V,C\r\n-1,2e-12", "V,C\r\n-1,2e-12"},
        {"UTF-16, little-endian, CRLF", utf16(u"V \u00B5,C\r\n-1,2e-12\r\n", false),
         "V \xC2\xB5,C\r\n-1,2e-12\r\n"},
        {"UTF-16, big-endian", utf16(u"\u96FB\u5BB9,C\n-1,2e-12", true),
         "\xE9\x9B\xBB\xE5\xAE\xB9,C\n-1,2e-12"},
        {"UTF-16, a surrogate pair", utf16(u"\U0001F50B,C\n", false), "\xF0\x9F\x94\x8B,C\n"},
        {"UTF-16, the byte-order mark alone", "\xFF\xFE", ""},
        {"lone carriage returns", "V,C\r-1,2e-12\r0,3e-12\r", "V,C\n-1,2e-12\n0,3e-12\n"},
        {"UTF-16 with lone carriage returns", utf16(u"V,C\r-1,2e-12\r", true), "V,C\n-1,2e-12\n"},
        {"a carriage return inside a line of a file with line feeds", "V\rC\n-1,2\n",
         "V\rC\n-1,2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableText text(c.input);
        EXPECT_EQ(text.text(), c.text);
    }
}

// Offsets are in bytes and include the 2-byte mark: seven units precede the lone surrogate of the
// second case, which puts it at 2 + 7 * 2 = 16. That literal is split after \xD83D because the hex
// escape would otherwise swallow the "2e" that follows.
TEST(TextEncoding, InvalidUtf16NamesItsLine) {
    struct Case {
        const char* name;
        std::string input;
        std::size_t line;
        std::string problem;
    } const cases[] = {
        {"an odd number of bytes", utf16(u"V,C\n-1,2e-12\n0,3", false) + "e", 3,
         "the file is UTF-16 text with an odd number of bytes: its last character is cut in "
         "half, as when a file is cut while it is written"},
        {"a high surrogate alone",
         utf16(u"V,C\n-1,\xD83D"
               u"2e-12\n",
               false),
         2, "not valid UTF-16: an unpaired surrogate 0xD83D at offset 16"},
        {"a low surrogate alone", utf16(u"V,C\n\n\xDC00\n", true), 3,
         "not valid UTF-16: an unpaired surrogate 0xDC00 at offset 12"},
        {"a high surrogate at the end", utf16(u"V,C\n\xD83D", false), 2,
         "not valid UTF-16: an unpaired surrogate 0xD83D at offset 10"},
        {"a NUL character", utf16(u"V,C\n-1,2e-12\n"s + u'\0', false), 3,
         "this is a binary file (a NUL character at offset 28), not a text table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            TableText text(c.input);
            ADD_FAILURE() << "not refused";
        } catch (const DataError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.message(), c.problem);
        }
    }
}

// A file still being written is read up to its last line end, in whichever form it has.
TEST(TextEncoding, CompleteLinesOfEveryForm) {
    // A carriage return at the very end may be the first half of a CRLF, so it does not yet
    // complete its line: the second case stops at 5, after the header. In UTF-16 a line feed
    // counts only as a whole unit; U+0A00 holds the byte 0A but ends no line.
    struct Case {
        const char* name;
        std::string input;
        // Bytes of the input, byte-order mark included: five UTF-16 units up to the line feed give
        // 2 + 5 * 2 = 12. Without a line end it is 0, even when a mark is present.
        std::size_t complete;
    } const cases[] = {
        {"line feeds", "V,C\n-1,2e-12\n0,3", 13},
        {"CRLF, the line feed not yet written", "V,C\r\n-1,2e-12\r", 5},
        {"lone carriage returns", "V,C\r-1,2e-12\r0,3", 13},
        {"no line end", "V,C", 0},
        {"empty", "", 0},
        {"UTF-16 little-endian", utf16(u"V,C\r\n-1,2", false), 12},
        {"UTF-16 big-endian, half a character written", utf16(u"V,C\n-1", true) + "\0"s, 10},
        {"UTF-16, a line feed's byte in another character", utf16(u"V,C\u0A00", false), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(completeLinesLength(c.input), c.complete);
    }
}

}  // namespace
}  // namespace junction::analysis
