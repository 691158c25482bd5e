// A dragged edge of the fit range stops where three measured voltages remain in the range.
#include "analysis_window/band_limits.h"

#include <gtest/gtest.h>

#include <vector>

namespace junction {
namespace {

TEST(BandLimits, AnEdgeDraggedPastTheOtherStopsAtThreeVoltages) {
    const std::vector<double> voltages = {-5, -4, -3, -2, -1, 0};
    const struct {
        const char* name;
        VoltageBand before;
        // The edge that differs from the band before is the one dragged; the other keeps its
        // value, even between two voltages, as -4.5 does.
        VoltageBand dragged;
        // From -4.5 up, the first three voltages are -4, -3 and -2, so an upper edge dragged to
        // -3.5 stops at -2. From -1 up there are only -1 and 0, so that edge ends at 0 with two
        // voltages in the band.
        VoltageBand expected;
    } cases[] = {
        {"upper edge within reach", {-5, 0}, {-5, -2}, {-5, -2}},
        {"upper edge to two voltages", {-5, 0}, {-5, -4}, {-5, -3}},
        {"upper edge past the lower", {-5, 0}, {-5, -6}, {-5, -3}},
        {"upper edge between voltages", {-4.5, 0}, {-4.5, -3.5}, {-4.5, -2}},
        {"lower edge past the upper", {-5, -1}, {2, -1}, {-3, -1}},
        {"lower edge to two voltages", {-5, 0}, {-0.5, 0}, {-2, 0}},
        {"band moved whole", {-5, -3}, {-4, -2}, {-4, -2}},
        {"nothing moved", {-5, -3}, {-5, -3}, {-5, -3}},
        {"upper edge near the top end", {-1, 0}, {-1, -1.5}, {-1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(heldBand(voltages, c.before, c.dragged), c.expected);
    }
}

// With two voltages or none, three can never remain, so even a crossed band, its lower edge above
// its upper, comes back unchanged.
TEST(BandLimits, FewerThanThreeVoltagesLeaveTheBandAsDragged) {
    const std::vector<double> two = {-1, 0};
    EXPECT_EQ(heldBand(two, {-1, 0}, {-1, -2}), (VoltageBand{-1, -2}));
    EXPECT_EQ(heldBand({}, {-1, 0}, {-1, -2}), (VoltageBand{-1, -2}));
}

}  // namespace
}  // namespace junction
