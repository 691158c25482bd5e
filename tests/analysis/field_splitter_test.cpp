#include "analysis/field_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/text_lines.h"

namespace junction::analysis {
namespace {

TEST(FieldSplitter, DetectsTabThenSemicolonThenCommaThenBlanks) {
    struct Case {
        const char* line;
        FieldSeparator expected;
    } const cases[] = {
        {"1\t2", FieldSeparator::Tab},        {"1,5\t2,5", FieldSeparator::Tab},
        {"1;2,5", FieldSeparator::Semicolon}, {"1,2;3", FieldSeparator::Semicolon},
        {"1,2 3", FieldSeparator::Comma},     {"1 2", FieldSeparator::Blanks},
        {"12", FieldSeparator::Blanks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(detectSeparator(c.line), c.expected);
    }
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
    };
    std::vector<std::string_view> fields;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        splitFields(c.line, c.separator, fields);
        EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), c.expected);
    }
}

TEST(TextLines, SkipsBlankAndCommentLinesButCountsThem) {
    const std::string text =
        "\xEF\xBB\xBF# comment\r\n"
        "\r\n"
        "   \t\n"
        "V,C\r\n"
        "1,2 # trailing comment\n"
        "\t3\t4\t\n"
        "#\n"
        "5,6";
    TextLines lines(text);
    std::string_view content;
    std::size_t number = 0;
    std::vector<std::pair<std::size_t, std::string>> seen;
    while (lines.next(content, number))
        seen.emplace_back(number, std::string(content));
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {4, "V,C"}, {5, "1,2 "}, {6, "\t3\t4\t"}, {8, "5,6"}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(lines.lineCount(), 8u);
}

TEST(TextLines, CountsALastLineEndAsNoNewLine) {
    TextLines lines("1,2\n3,4\n");
    std::string_view content;
    std::size_t number = 0;
    while (lines.next(content, number)) {
    }
    EXPECT_EQ(lines.lineCount(), 2u);
}

}  // namespace
}  // namespace junction::analysis
