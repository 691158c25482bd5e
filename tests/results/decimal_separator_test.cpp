/*
 * Checks that a setting becomes the separator only when it is one whole UTF-8 character, and that
 * empty, longer or malformed settings give a point.
 */
#include "platform/numbers/decimal_separator.h"

#include <gtest/gtest.h>

namespace junction {
namespace {

TEST(DecimalSeparator, TakesTheLocaleSettingOnlyWhenItIsOneCharacter) {
    // E3 80 lacks the third byte its lead byte calls for, and 80 is a continuation byte without a
    // lead.
    struct Case {
        const char* setting;
        const char* separator;
    } const cases[] = {
        {".", "."},
        {",", ","},
        {"\u066B", "\u066B"} /* Arabic decimal separator, two bytes */,
        {"", "."},
        {",,", "."},
        {"\xC3", "."} /* broken UTF-8 */,
        {"\xE3\x80", "."},
        {"\x80", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(chooseDecimalSeparator(c.setting), c.separator);
    }
}

}  // namespace
}  // namespace junction
