#include "results/chart_data.h"

#include <gtest/gtest.h>

#include <limits>

namespace junction {
namespace {

TEST(ChartData, HeaderThenOneRowPerPoint) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<double> x, y;
        const char* xTitle;
        const char* yTitle;
        char separator;
        const char* table;
    } cases[] = {
        {"no points", {}, {}, "voltage (V)", "C (pF)", ',', "voltage (V),C (pF)\n"},
        {"shortest round-trip numbers",
         {-6, 0.5},
         {0.11140509189440131, 1e-300},
         "V",
         "C",
         ',',
         "V,C\n-6,0.11140509189440131\n0.5,1e-300\n"},
        {"NaN of a point above the diffusion potential",
         {1},
         {kNaN},
         "V",
         "Y",
         '\t',
         "V\tY\n1\tnan\n"},
        {"titles holding the separator or quotes are quoted",
         {1},
         {2},
         "a,b",
         "say \"c\"",
         ',',
         "\"a,b\",\"say \"\"c\"\"\"\n1,2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chartDataTable(c.x, c.y, c.xTitle, c.yTitle, c.separator), c.table);
    }
}

}  // namespace
}  // namespace junction
