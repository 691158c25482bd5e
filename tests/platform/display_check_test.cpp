/*
 * Checks the decision whether Qt will start on X and nothing else, and the line printed when the X
 * display cannot be opened. An explicit platform choice outweighs the session type; without one,
 * only the Wayland session among the cases turns the answer to false.
 */
#include "platform/display_check.h"

#include <gtest/gtest.h>

namespace junction {
namespace {

// Options after a colon still mean X alone, but a list with a semicolon does not, whichever place
// xcb has in it.
TEST(DisplayCheck, OnlyWhenQtStartsOnXAlone) {
    struct Case {
        const char* name;
        const char* qpaPlatform;
        const char* sessionType;
        bool expected;
    } const cases[] = {
        {"Qt's default outside a session", "", "", true},
        {"Qt's default in an X session", "", "x11", true},
        {"Qt's default on a text console", "", "tty", true},
        {"a Wayland session is tried first", "", "wayland", false},
        {"X chosen", "xcb", "", true},
        {"X chosen in a Wayland session", "xcb", "wayland", true},
        {"X with options", "xcb:nograb", "", true},
        {"offscreen", "offscreen", "", false},
        {"Wayland", "wayland", "x11", false},
        {"X with a fallback", "xcb;offscreen", "", false},
        {"X as the fallback", "wayland;xcb", "", false},
        {"a name that only begins like X", "xcbx", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(startsOnXAlone(c.qpaPlatform, c.sessionType), c.expected);
    }
}

TEST(DisplayCheck, TheLineNamesTheDisplayTried) {
    EXPECT_EQ(displayFailureLine("junction", ":99"), "junction: cannot open the X display \":99\"");
    EXPECT_EQ(displayFailureLine("junction", "host:0.1"),
              "junction: cannot open the X display \"host:0.1\"");
    EXPECT_EQ(displayFailureLine("junction", ""),
              "junction: cannot open an X display: DISPLAY is not set");
    // getenv gives a null pointer for an unset variable, and the text is the same as for an empty
    // one.
    EXPECT_EQ(displayFailureLine("junction", nullptr),
              "junction: cannot open an X display: DISPLAY is not set");
}

}  // namespace
}  // namespace junction
