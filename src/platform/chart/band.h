#pragma once

#include <span>

#include "platform/chart/axis_scale.h"

namespace junction {

// A shaded band over a range of X, whose two edges the user drags: a fit range picked with the
// mouse.
struct BandRange {
    double lo = 0;
    double hi = 0;

    friend bool operator==(const BandRange&, const BandRange&) = default;
};

// A range over X drawn beside the band in a tint of its own: more ranges than one in a chart
// (a sensor's rise and plateau beside the fit range).
struct TintedRange {
    BandRange range;
    // Red, green and blue of the fill and the edges.
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;

    friend bool operator==(const TintedRange&, const TintedRange&) = default;
};

// Pixels either side of an edge within which a press grabs it.
constexpr double kBandGrabPixels = 4;

enum class BandEdge { None, Low, High };

// The edge that a press at pixel column `x` grabs: the nearer one within kBandGrabPixels, or
// none. Where both edges are as near (a narrow band), a press left of the low edge takes the low
// one and any other the high one, so the band can be widened either way.
BandEdge grabbedBandEdge(const BandRange& band, const AxisMap& bottom, double x);

// The value of `sorted` (ascending) nearest to x, by binary search; the lower one of two as near.
// x itself when there is none, or when x is NaN.
double nearestSnapValue(std::span<const double> sorted, double x);

// The band with one edge moved to the snap value nearest to x. The edges never cross: an edge
// stops at the last snap value before the other edge, so the band keeps at least two distinct
// values; without snap values it stops at the other edge.
BandRange draggedBand(const BandRange& band, BandEdge edge, double x,
                      std::span<const double> sortedSnapValues);

}  // namespace junction
