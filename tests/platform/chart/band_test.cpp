/*
 * Checks how the two edges of a chart band follow the mouse. A pixel position is turned into the
 * edge it grabs, and that edge with an axis value and a list of snap values into a new range. The
 * snap lists are in ascending order throughout, and an empty list means free movement. Band and
 * expected results are compared exactly, without a tolerance.
 */
#include "platform/chart/band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace junction {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Band, NearestSnapValue) {
    // Ascending with uneven gaps, so the nearest value cannot be found from a fixed step: -2.8
    // lies 1.7 from -4.5 and 1.8 from -1, which makes -4.5 the answer.
    const std::vector<double> values = {-5, -4.5, -1, 0, 0.3};
    const struct {
        const char* name;
        std::vector<double> sorted;
        double x;
        double expected;
    } cases[] = {
        {"no values: x itself", {}, 1.7, 1.7},    {"below the first", values, -100, -5},
        {"above the last", values, 7, 0.3},       {"exactly a value", values, -1, -1},
        {"nearer the upper", values, -0.4, 0},    {"nearer the lower", values, -2.8, -4.5},
        {"halfway: the lower", values, -0.5, -1}, {"one value", {2}, -3, 2},
        {"NaN stays NaN", values, kNaN, kNaN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double snapped = nearestSnapValue(c.sorted, c.x);
        // NaN compares unequal even to itself, so EXPECT_EQ would fail on the right result.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(snapped));
        else
            EXPECT_EQ(snapped, c.expected);
    }
}

TEST(Band, NearestOfAMillionValues) {
    std::vector<double> values(1'000'000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = -5 + static_cast<double>(i) * 1e-5;
    // The exact place is (0.123456 + 5) / 1e-5 = 512345.6, which is nearer to index 512346 than to
    // 512345.
    EXPECT_EQ(nearestSnapValue(values, 0.123456), values[512346]);
    EXPECT_EQ(nearestSnapValue(values, -5.000001), values.front());
    EXPECT_EQ(nearestSnapValue(values, 100), values.back());
}

TEST(Band, DraggedEdgesSnapAndNeverCross) {
    // With snap values the edges keep at least one value apart: the low edge dragged to 4 ends at
    // 3. Without them the edges may meet, as in {1, 1}. If no snap value lies on the right side of
    // the other edge, the band stays as it was.
    const std::vector<double> snaps = {0, 1, 2, 3, 4, 5};
    const BandRange band{1, 4};
    const struct {
        const char* name;
        BandEdge edge;
        double x;
        std::vector<double> snaps;
        BandRange expected;
    } cases[] = {
        {"low edge to the nearest value", BandEdge::Low, 2.4, snaps, {2, 4}},
        {"high edge to the nearest value", BandEdge::High, 4.6, snaps, {1, 5}},
        {"beyond the values: the last", BandEdge::High, 99, snaps, {1, 5}},
        {"low edge onto the high one stops a value before", BandEdge::Low, 4, snaps, {3, 4}},
        {"low edge past the high one likewise", BandEdge::Low, 4.9, snaps, {3, 4}},
        {"high edge past the low one stops a value after", BandEdge::High, -3, snaps, {1, 2}},
        {"no edge: unchanged", BandEdge::None, 2, snaps, band},
        {"NaN: unchanged", BandEdge::Low, kNaN, snaps, band},
        {"without snap values: follows the mouse", BandEdge::Low, 1.25, {}, {1.25, 4}},
        {"without snap values: stops at the other edge", BandEdge::High, 0.5, {}, {1, 1}},
        {"no value before the other edge: stays", BandEdge::Low, 9, {4, 5}, band},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draggedBand(band, c.edge, c.x, c.snaps), c.expected);
    }
}

TEST(Band, APressGrabsTheNearerEdgeWithinFourPixels) {
    // One unit is ten pixels: the band 2..6 has its edges at pixels 20 and 60.
    const AxisMap bottom({0, 10}, 0, 100);
    // With both edges in reach the distance decides: 2..2.5 has edges at pixels 20 and 25, so 24
    // takes the high one. For {2, 2} both distances are equal and the side of the press decides
    // instead.
    const struct {
        const char* name;
        BandRange band;
        double x;
        BandEdge expected;
    } cases[] = {
        {"on the low edge", {2, 6}, 20, BandEdge::Low},
        {"four pixels left of it", {2, 6}, 16, BandEdge::Low},
        {"four pixels right of it", {2, 6}, 24, BandEdge::Low},
        {"five pixels away: none", {2, 6}, 25, BandEdge::None},
        {"inside the band: none", {2, 6}, 40, BandEdge::None},
        {"on the high edge", {2, 6}, 62, BandEdge::High},
        {"both near: the nearer", {2, 2.5}, 21, BandEdge::Low},
        {"both near: the nearer high", {2, 2.5}, 24, BandEdge::High},
        {"one pixel wide, pressed left: low", {2, 2}, 18, BandEdge::Low},
        {"one pixel wide, pressed on or right: high", {2, 2}, 20, BandEdge::High},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grabbedBandEdge(c.band, bottom, c.x), c.expected);
    }
}

}  // namespace
}  // namespace junction
