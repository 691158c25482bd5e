/*
 * Checks how a text becomes lines and how a line becomes fields. The splitter tests follow a line
 * through three steps: a separator is chosen for it, it is split into views, and a single field is
 * turned into its unquoted text. They run tables of cases under SCOPED_TRACE, so a failure shows
 * which case it came from. The TextLines tests call next() until it returns false, copy what they
 * need from the reused TextLine, and then compare the whole list or the line count.
 */
#include "analysis/reading/field_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/reading/text_lines.h"

namespace junction::analysis {
namespace {

// Rank decides, not position: in "1,2;3" the comma comes first and the semicolon still wins,
// because a comma may be a decimal mark. A line without any separator, such as "12", falls through
// to Blanks.
TEST(FieldSplitter, DetectsTabThenSemicolonThenCommaThenBlanks) {
    struct Case {
        const char* line;
        FieldSeparator expected;
    } const cases[] = {
        {"1\t2", FieldSeparator::Tab},
        {"1,5\t2,5", FieldSeparator::Tab},
        {"1;2,5", FieldSeparator::Semicolon},
        {"1,2;3", FieldSeparator::Semicolon},
        {"1,2 3", FieldSeparator::Comma},
        {"1 2", FieldSeparator::Blanks},
        {"12", FieldSeparator::Blanks},
        // Separators inside a quoted field do not count; an inch mark is no quote.
        {"V \"Cp [F, 1kHz]\"", FieldSeparator::Blanks},
        {"\"a;b\",c", FieldSeparator::Comma},
        {"\"a\tb\";c", FieldSeparator::Semicolon},
        {"Sample: 5\" wafer, lot 3", FieldSeparator::Comma},
        {"\"open, 1", FieldSeparator::Comma},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(detectSeparator(c.line), c.expected);
    }
    // With commas between fields, "1,5" is already two fields, so a comma cannot also be a decimal
    // mark there. The other three separators leave it free.
    EXPECT_TRUE(allowsDecimalComma(FieldSeparator::Semicolon));
    EXPECT_TRUE(allowsDecimalComma(FieldSeparator::Tab));
    EXPECT_TRUE(allowsDecimalComma(FieldSeparator::Blanks));
    EXPECT_FALSE(allowsDecimalComma(FieldSeparator::Comma));
}

TEST(FieldSplitter, SplitsTrimsAndUnquotes) {
    struct Case {
        const char* name;
        const char* line;
        FieldSeparator separator;
        std::vector<std::string> expected;
    } const cases[] = {
        {"comma", "1,2,3", FieldSeparator::Comma, {"1", "2", "3"}},
        {"blanks around fields", " 1 , 2 ", FieldSeparator::Comma, {"1", "2"}},
        {"empty fields count", ",2,,", FieldSeparator::Comma, {"", "2", "", ""}},
        {"leading empty tab field", "\t-1\t2e-12", FieldSeparator::Tab, {"", "-1", "2e-12"}},
        {"semicolon", "-1,5;2,5", FieldSeparator::Semicolon, {"-1,5", "2,5"}},
        {"quoted names", "\"Vanode\",\" Cp \"", FieldSeparator::Comma, {"Vanode", "Cp"}},
        {"lone quote kept", "\"", FieldSeparator::Comma, {"\""}},
        {"runs of blanks and tabs", "  1   2 \t 3  ", FieldSeparator::Blanks, {"1", "2", "3"}},
        {"carriage return trimmed", "1,2\r", FieldSeparator::Comma, {"1", "2"}},
        {"a separator inside quotes",
         "V,\"Cp [F, 1kHz]\",G",
         FieldSeparator::Comma,
         {"V", "Cp [F, 1kHz]", "G"}},
        {"blanks around a quoted field", " \"a,b\" ,c", FieldSeparator::Comma, {"a,b", "c"}},
        {"a quote inside, kept quoted for fieldText",
         "\"a \"\"b\"\"\";c",
         FieldSeparator::Semicolon,
         {"\"a \"\"b\"\"\"", "c"}},
        {"quoted fields among blanks",
         "\"V [V]\"  \"Cp [F]\" 3",
         FieldSeparator::Blanks,
         {"V [V]", "Cp [F]", "3"}},
        {"a quoted tab field", "\"a\tb\"\t\t\"c\"", FieldSeparator::Tab, {"a\tb", "", "c"}},
        {"text after the closing quote: split as plain text",
         "\"a\"b,c",
         FieldSeparator::Comma,
         {"\"a\"b", "c"}},
        {"an unclosed quote: split as plain text", "\"a,b", FieldSeparator::Comma, {"\"a", "b"}},
        {"a quoted field last, a separator after it",
         "1,\"2\",",
         FieldSeparator::Comma,
         {"1", "2", ""}},
    };
    // One vector serves all cases, so splitFields has to replace what the last call left: "comma"
    // leaves three fields and the next case expects exactly two. The elements are views, which is
    // why a field with doubled quotes inside stays quoted here and is resolved later by fieldText.
    std::vector<std::string_view> fields;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        splitFields(c.line, c.separator, fields);
        EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), c.expected);
    }
}

// A quoted field's "" is a quote; other fields are their own text.
TEST(FieldSplitter, GivesTheTextOfAField) {
    struct Case {
        const char* field;
        const char* text;
    } const cases[] = {
        {"Cp", "Cp"},       {"\"a \"\"b\"\"\"", "a \"b\""}, {"\" \"\"x\"\" \"", "\"x\""},
        {"\"\"\"\"", "\""}, {"a\"\"b", "a\"\"b"},           {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(fieldText(c.field), c.text);
        EXPECT_TRUE(fieldSays(c.field, c.text));
        // One character more must not match, so fieldSays has to compare the whole text and not
        // just a beginning. For the empty field this asks whether it says "x".
        EXPECT_FALSE(fieldSays(c.field, std::string(c.text) + "x"));
    }
}

TEST(TextLines, GivesEveryLineWithItsContentAndComment) {
    // The first three bytes are the UTF-8 byte order mark, which must appear in neither content
    // nor comment. The text mixes "\r\n" with "\n" and ends without a line end.
    const std::string text =
        "\xEF\xBB\xBF# Voltage [V]\tCp [F]\r\n"
        "\r\n"
        "   \t\n"
        "V,C\r\n"
        "1,2 # trailing comment\n"
        "\t3\t4\t\n"
        "#\n"
        "5,6";
    struct Seen {
        std::size_t number;
        std::string content;
        std::string comment;
        bool hasComment;
        bool blank;
        bool operator==(const Seen&) const = default;
    };
    TextLines lines(text);
    TextLine line;
    std::vector<Seen> seen;
    while (lines.next(line)) {
        seen.push_back({line.number, std::string(line.content), std::string(line.comment),
                        line.hasComment, line.blank});
    }
    const std::vector<Seen> expected = {
        {1, "", " Voltage [V]\tCp [F]", true, true},
        {2, "", "", false, true},
        {3, "   \t", "", false, true},
        {4, "V,C", "", false, false},
        {5, "1,2 ", " trailing comment", true, false},
        {6, "\t3\t4\t", "", false, false},
        {7, "", "", true, true},
        {8, "5,6", "", false, false},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(lines.lineCount(), 8u);
}

// A "#" is looked for once for many lines: lines before and between comments are content.
TEST(TextLines, FindsEachCommentWhereverItIs) {
    TextLines lines("V,C\n1,2\n3,4 # x\n5,6\n#\n7,8\n");
    TextLine line;
    std::vector<std::pair<std::string, bool>> seen;
    while (lines.next(line))
        seen.emplace_back(std::string(line.content), line.hasComment);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"V,C", false}, {"1,2", false}, {"3,4 ", true}, {"5,6", false}, {"", true}, {"7,8", false}};
    EXPECT_EQ(seen, expected);
}

TEST(TextLines, CountsALastLineEndAsNoNewLine) {
    TextLines lines("1,2\n3,4\n");
    TextLine line;
    while (lines.next(line)) {
    }
    EXPECT_EQ(lines.lineCount(), 2u);
}

}  // namespace
}  // namespace junction::analysis
