/*
 * Checks how repeatedSweeps splits a column of voltages into passes, each case giving the voltages
 * and the row ranges expected. ramp and joined build the voltages, and Pass holds a range in a
 * form that can be compared. An empty result means that the rows count as one sweep, so a single
 * ramp yields no range rather than one.
 */
#include "analysis/reading/sweep_passes.h"

#include <gtest/gtest.h>

#include <vector>

namespace junction::analysis {
namespace {

// Evenly spaced values with both ends included: ramp(-5, 0, 11) steps by 0.5. The count must be at
// least 2, since the step divides by count - 1.
std::vector<double> ramp(double first, double last, int count) {
    std::vector<double> v;
    for (int i = 0; i < count; ++i)
        v.push_back(first + (last - first) * i / (count - 1));
    return v;
}

std::vector<double> joined(std::vector<std::vector<double>> parts) {
    std::vector<double> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Rows from first up to but not including end, counted from 0. Six rows down and five up give {0,
// 6} and {6, 11}: the turning row belongs to the pass that reached it.
struct Pass {
    std::size_t first;
    std::size_t end;
    bool operator==(const Pass&) const = default;
};

// A pass ends where the voltage comes back inside the range it has covered; passes count as
// sweeps only when each is a sweep of its own over most of the range.
TEST(SweepPasses, FindsWhereTheVoltageComesBack) {
    struct Case {
        const char* name;
        std::vector<double> voltage;
        std::vector<Pass> passes;
    } const cases[] = {
        {"one sweep", ramp(-5, 0, 11), {}},
        {"one sweep held at its end", joined({ramp(-5, 0, 11), {0, 0, 0, 0}}), {}},
        {"held at every voltage", {-1, -1, -1, 0, 0, 0, 1, 1, 1}, {}},
        {"the same sweep three times",
         joined({ramp(-4, 0, 5), ramp(-4, 0, 5), ramp(-4, 0, 5)}),
         {{0, 5}, {5, 10}, {10, 15}}},
        {"down and up", joined({ramp(0, -5, 6), ramp(-4, 0, 5)}), {{0, 6}, {6, 11}}},
        {"down and up, held at the turn",
         joined({ramp(0, -5, 6), {-5}, ramp(-4, 0, 5)}),
         {{0, 7}, {7, 12}}},
        {"down, up and down again",
         joined({ramp(0, -3, 4), ramp(-2, 0, 3), ramp(-1, -3, 3)}),
         {{0, 4}, {4, 7}, {7, 10}}},
        {"a stray point", {-3, -2, -1, -1.5, 0, 1}, {}},
        {"a last reading back at the start", joined({ramp(0, -5, 6), {0}}), {}},
        {"unsorted", {0, 3, 1, 2, -1, 4}, {}},
        {"a second pass over a sliver of the range",
         joined({ramp(-5, 0, 11), ramp(-0.4, 0, 3)}),
         {}},
        {"a hold drifting by a little",
         joined({ramp(-5, 0, 6), {0.001, -0.001, 0.002, -0.002}}),
         {}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Pass> passes;
        for (const RowRange& rows : repeatedSweeps(c.voltage))
            passes.push_back({rows.first, rows.end});
        EXPECT_EQ(passes, c.passes);
    }
}

}  // namespace
}  // namespace junction::analysis
