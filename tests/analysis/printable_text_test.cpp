/*
 * Checks two ways of making text fit to print: printableText escapes and shortens,
 * withoutControlBytes escapes and keeps the full length. Both turn control characters into visible
 * escapes and leave ordinary text as it is. The table of cases also gives printableText bytes that
 * are not valid UTF-8, which come out one by one in hex.
 */
#include "analysis/report/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace junction::analysis {
namespace {

TEST(PrintableText, EscapesWhatATerminalWouldObeyAndKeepsTheRest) {
    struct Case {
        const char* name;
        // A std::string, since the text may hold a NUL: that case passes the length 5, without
        // which the literal would end after its first letter.
        std::string text;
        // Counted in characters of the source text, neither in bytes nor in printed width: under a
        // limit of 2, two escape bytes print as eight characters, and the three dots come on top.
        std::size_t longest;
        std::string expected;
    } const cases[] = {
        {"plain ASCII", "Vbias (V)", 60, "Vbias (V)"},
        {"empty", "", 60, ""},
        {"an escape sequence that clears the screen", "\x1b[2JCp", 60, "\\x1b[2JCp"},
        {"a carriage return that overwrites the line", "V\rFAKE", 60, "V\\rFAKE"},
        {"tab and line feed by name", "a\tb\nc", 60, "a\\tb\\nc"},
        {"NUL, bell, backspace", std::string("a\0b\x07\x08", 5), 60, "a\\x00b\\x07\\x08"},
        {"DEL", "x\x7fy", 60, "x\\x7fy"},
        {"C1 controls as UTF-8 (CSI, NEL)",
         "\xC2\x9B"
         "2J\xC2\x85",
         60, "\\u009b2J\\u0085"},
        {"invalid UTF-8: a lone continuation byte, Latin-1", "\x80 Temp\xE9rature", 60,
         "\\x80 Temp\\xe9rature"},
        {"invalid UTF-8: overlong and surrogate", "\xC0\xAF\xED\xA0\x80", 60,
         "\\xc0\\xaf\\xed\\xa0\\x80"},
        {"a sequence cut at the end", "ab\xE3\x81", 60, "ab\\xe3\\x81"},
        {"valid multibyte kept: micro sign, Japanese, U+00A0",
         "\xC2\xB5m \xE9\x9B\xBB\xE5\xAE\xB9 \xC2\xA0", 60,
         "\xC2\xB5m \xE9\x9B\xBB\xE5\xAE\xB9 \xC2\xA0"},
        {"four-byte character kept", "\xF0\x9F\x94\x8B", 60, "\xF0\x9F\x94\x8B"},
        {"exactly as long as allowed", "abcde", 5, "abcde"},
        {"overlong shortened", "abcdefgh", 5, "abcde..."},
        {"the cut falls in a multibyte character: it stays whole", "abcd\xE9\x9B\xBB\xE5\xAE\xB9",
         5, "abcd\xE9\x9B\xBB..."},
        {"an escape counts as one character", "\x1b\x1b\x1b\x1b", 2, "\\x1b\\x1b..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printableText(c.text, c.longest), c.expected);
    }
}

TEST(PrintableText, ShortensToSixtyCharactersByDefault) {
    const std::string long_(100, 'x');
    EXPECT_EQ(printableText(long_), std::string(60, 'x') + "...");
    // Sixty Japanese characters are 180 bytes and are not cut.
    std::string japanese;
    // Each character is three bytes, so a limit counted in bytes would cut after the twentieth.
    for (int i = 0; i < 60; ++i)
        japanese += "\xE5\xAE\xB9";
    EXPECT_EQ(printableText(japanese), japanese);
    EXPECT_EQ(printableText(japanese + "x"), japanese + "...");
}

TEST(PrintableText, AWholeMessageIsEscapedButNotCut) {
    // At 218 characters this is far beyond the default limit of printableText, so any shortening
    // would show.
    const std::string message = "line 3: " + std::string(200, 'y') + "\x1b]0;title\x07";
    EXPECT_EQ(withoutControlBytes(message),
              "line 3: " + std::string(200, 'y') + "\\x1b]0;title\\x07");
    // Escaping twice changes nothing more.
    EXPECT_EQ(withoutControlBytes(withoutControlBytes(message)), withoutControlBytes(message));
}

}  // namespace
}  // namespace junction::analysis
