/*
 * Checks how a series becomes the pixel lines of a chart: which points are joined, which are
 * skipped, and where a line breaks or is cut at the frame. Each case gives values in axis units
 * and the expected runs in pixels, with both axes at ten pixels per unit. The path stores its
 * points in one flat list with the end of each run, which is split up again for comparison.
 */
#include "platform/chart/line_path.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace junction {
namespace {

using Run = std::vector<PixelPoint>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A run goes from RunBegin(r) up to but not including runEnds[r]: ends 2 and 4 over four points
// give two runs of two points.
std::vector<Run> runsOf(const LinePath& path) {
    std::vector<Run> runs;
    for (std::size_t r = 0; r < path.RunCount(); ++r)
        runs.emplace_back(path.points.begin() + static_cast<std::ptrdiff_t>(path.RunBegin(r)),
                          path.points.begin() + static_cast<std::ptrdiff_t>(path.runEnds[r]));
    return runs;
}

struct Case {
    const char* name;
    std::vector<double> x, y;
    std::vector<Run> expected;
};

// Ranges mapped at 10 pixels per unit: the bottom axis from pixel 0 to the right, the left axis
// from the bottom pixel upwards.
void expectPaths(const PlotRanges& ranges, const std::vector<Case>& cases) {
    const auto pixels = [](AxisRange r) { return (r.max - r.min) * 10; };
    const AxisMap bottom(ranges.bottom, 0, pixels(ranges.bottom));
    // Start and end are swapped against the bottom axis because pixel rows count downwards: the
    // range's minimum lands on the largest row.
    const AxisMap left(ranges.left, pixels(ranges.left), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh path for each case, so that no runs of the case before can reach the comparison.
        LinePath path;
        buildLinePath(c.x, c.y, ranges, bottom, left, path);
        EXPECT_EQ(runsOf(path), c.expected);
    }
}

// Skipping goes by rounded pixels: (0.01, 0.01) maps to (0.1, 99.9), the same pixel (0, 100) as
// the origin. Only the last drawn pixel matters, so a line may come back to an earlier one. A run
// needs two different pixels, and a point alone between NaNs leaves nothing.
TEST(LinePath, JoinsPointsSkipsSamePixelsAndBreaksAtNaN) {
    expectPaths(
        {{0, 10}, {0, 10}},
        {
            {"joined in series order", {0, 5, 10}, {0, 5, 10}, {{{0, 100}, {50, 50}, {100, 0}}}},
            {"one point draws no line", {3}, {3}, {}},
            {"no points", {}, {}, {}},
            {"points on the last drawn pixel are skipped",
             {0, 0.01, 0.02, 5},
             {0, 0.01, 0, 5},
             {{{0, 100}, {50, 50}}}},
            {"two points on one pixel draw nothing", {1, 1.01}, {1, 1.02}, {}},
            {"a point returning to an earlier pixel is drawn",
             {0, 1, 2},
             {0, 1, 0},
             {{{0, 100}, {10, 90}, {20, 100}}}},
            {"NaN breaks the line",
             {0, 1, 2, 3, 4},
             {0, 1, kNaN, 3, 4},
             {{{0, 100}, {10, 90}}, {{30, 70}, {40, 60}}}},
            {"NaN on both sides leaves single points: nothing",
             {0, 1, 2, 3},
             {0, kNaN, 2, kNaN},
             {}},
            {"NaN from the inverse sweep above the diffusion potential",
             {0, 1, 2, 3},
             {8, 6, kNaN, kNaN},
             {{{0, 20}, {10, 40}}}},
        });
}

// A segment is cut where it crosses the frame, and coming back starts a new run: from (10, 5) to
// (5, 6) the edge X 8 is crossed at Y 5.4, which is pixel (60, 26). The extreme cases need care
// with arithmetic: the largest double minus the lowest overflows to infinity, yet the cut line has
// to run from (30, 0) to (30, 60).
TEST(LinePath, ClippedToTheHeldRanges) {
    // Held ranges 2..8 on both axes: the frame is 60 pixels square.
    expectPaths({{2, 8}, {2, 8}},
                {
                    {"diagonal through the frame", {0, 10}, {0, 10}, {{{0, 60}, {60, 0}}}},
                    {"leaving on the right", {5, 10}, {5, 5}, {{{30, 30}, {60, 30}}}},
                    {"leaving and entering again",
                     {5, 10, 5},
                     {5, 5, 6},
                     {{{30, 30}, {60, 30}}, {{60, 26}, {30, 20}}}},
                    {"passing outside", {0, 10}, {9, 9}, {}},
                    {"points far outside the double range of pixels",
                     {-1e300, 1e300},
                     {5, 5},
                     {{{0, 30}, {60, 30}}}},
                    {"from the largest to the lowest double",
                     {5, 5},
                     {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()},
                     {{{30, 0}, {30, 60}}}},
                });
}

}  // namespace
}  // namespace junction
