/*
 * Checks the line written for one result, two number texts joined by an arrow, and where its line
 * break goes when it is added to a log.
 */
#include "results/result_line.h"

#include <gtest/gtest.h>

#include <limits>

namespace junction {
namespace {

TEST(ResultLine, JoinsTheTwoNumberTexts) {
    EXPECT_EQ(resultLine(-6, 3.141592653589793e-11, "."), "-6 => 3.14159265358979E-11");
    EXPECT_EQ(resultLine(1, std::numeric_limits<double>::quiet_NaN(), "."), "1 => NAN");
    EXPECT_EQ(resultLine(-5.5, 0.25, ","), "-5,5 => 0,25");
    // Each number takes 22 characters, -1.23456789012346E-300, and the arrow with its blanks takes
    // 4: 22 + 4 + 22 = 48.
    const double longest = -1.2345678901234567e-300;
    EXPECT_EQ(resultLine(longest, longest, ".").size(), 48u);
}

TEST(ResultLine, StartsALineOfItsOwnWhateverTheLogEndsWith) {
    struct Case {
        const char* name;
        bool logIsEmptyOrEndsWithLineBreak;
        const char* insertion;
    } const cases[] = {
        {"log ending with a line break, or empty", true, "0 => 1\r\n"},
        {"log ending inside a line, as the initial Memo1", false, "\r\n0 => 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The break follows the text when the log is at a line start and precedes it otherwise.
        EXPECT_EQ(
            logInsertion("0 => 1", lineBreakPlacement(c.logIsEmptyOrEndsWithLineBreak), "\r\n"),
            c.insertion);
    }
}

}  // namespace
}  // namespace junction
