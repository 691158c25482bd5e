/*
 * Checks the arithmetic that fits a form to the screen: font heights scale by the resolution
 * against 96 pixels per inch, and bounds by the text height against a design height of 12. Both
 * round halves away from zero, which the last test checks alone.
 */
#include "ui/form_scaling.h"

#include <gtest/gtest.h>

namespace junction {
namespace {

TEST(FormScaling, FontHeightFollowsTheScreenResolution) {
    struct Case {
        int pixelsPerInch, height;
    } const cases[] = {{96, 12}, {120, 15}, {144, 18}, {72, 9}, {100, 13} /* 12.5 rounds up */,
                       {108, 14} /* 13.5 */};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsPerInch);
        EXPECT_EQ(scaledFontHeight(12, c.pixelsPerInch), c.height);
    }
}

// Left and right edges round separately and the width is their difference. For left 6 and width 6
// at height 13, 6.5 becomes 7 and the right edge is exactly 13, leaving 6; rounding the width
// alone would give 7.
TEST(FormScaling, EdgesScaleByTheMeasuredTextHeight) {
    struct Case {
        const char* name;
        Bounds design;
        int textHeight;
        Bounds scaled;
    } const cases[] = {
        {"design height: unchanged", {416, 8, 393, 177}, 12, {416, 8, 393, 177}},
        {"120 dpi", {280, 24, 73, 41}, 15, {350, 30, 91, 51}},
        {"edges, not sizes, are rounded", {8, 32, 125, 12}, 13, {9, 35, 135, 13}},
        {"halves away from zero", {6, 18, 6, 6}, 13, {7, 20, 6, 6}},
        {"client extent", {0, 0, 817, 385}, 13, {0, 0, 885, 417}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scaleBounds(c.design, c.textHeight), c.scaled);
    }
}

TEST(FormScaling, MulDivRoundsHalvesAwayFromZero) {
    EXPECT_EQ(mulDivRounded(1, 1, 2), 1);
    EXPECT_EQ(mulDivRounded(-1, 1, 2), -1);
    EXPECT_EQ(mulDivRounded(5, 1, 4), 1);
    EXPECT_EQ(mulDivRounded(-12, 120, 96), -15);
    EXPECT_EQ(mulDivRounded(3, 1, -2), -2);
}

}  // namespace
}  // namespace junction
