/*
 * Checks when reportText adds a full stop to a message: it depends on the last character alone.
 */
#include "platform/report_text.h"

#include <gtest/gtest.h>

namespace junction {
namespace {

// The slash comes just after the full stop in ASCII and gets one; the hyphen, just before it, does
// not. An empty message stays empty.
TEST(ReportText, AppendsAFullStopAfterCharactersAboveIt) {
    struct Case {
        const char* message;
        const char* shown;
    } const cases[] = {
        {"abc", "abc."},
        {"abc.", "abc."},
        {"abc)", "abc)"},
        {"abc?", "abc?."},
        {"abc ", "abc "},
        {"abc!", "abc!"},
        {"abc-", "abc-"},
        {"abc/", "abc/."},
        {"abc9", "abc9."},
        {"", ""},
        {"不正な浮動小数点数演算命令", "不正な浮動小数点数演算命令."},
        {"'' は浮動小数点数ではありません", "'' は浮動小数点数ではありません."},
        {"測定点が多すぎます（最大 100000 点）", "測定点が多すぎます（最大 100000 点）."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(reportText(c.message), c.shown);
    }
}

}  // namespace
}  // namespace junction
