#include "platform/chart/legend_layout.h"

#include <gtest/gtest.h>

namespace junction {
namespace {

TEST(LegendRowsThatFit, AsManyAsFitNeverMoreThanPoints) {
    // A 177-pixel chart: top edge at 18, bottom margin at 169, 13-pixel rows, 9 pixels of frame,
    // padding and shadow: 143 pixels for rows, 11 rows.
    struct Case {
        const char* name;
        int points, top, bottom, rowHeight, chrome;
        int expected;
    } const cases[] = {
        {"all seven points fit", 7, 18, 169, 13, 9, 7},
        {"a long sweep lists what fits", 100000, 18, 169, 13, 9, 11},
        {"the last row fits exactly", 100, 0, 2 * 13 + 9 - 1, 13, 9, 2},
        {"one pixel short of the last row", 100, 0, 2 * 13 + 9 - 2, 13, 9, 1},
        {"an empty series has no rows", 0, 18, 169, 13, 9, 0},
        {"not even one row fits", 5, 18, 30, 13, 9, 0},
        {"a chart smaller than its legend top", 5, 18, 10, 13, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(legendRowsThatFit(c.points, c.top, c.bottom, c.rowHeight, c.chrome), c.expected);
    }
}

}  // namespace
}  // namespace junction
