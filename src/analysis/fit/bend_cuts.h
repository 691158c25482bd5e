#pragma once

#include <cstddef>
#include <vector>

#include "analysis/fit/measured_curve.h"

namespace junction::analysis {

// A run of the usable points [first, end) of a curve.
struct PointRun {
    std::size_t first;
    std::size_t end;

    std::size_t size() const noexcept { return end - first; }
};

// The runs that cutting 1/C^2 at its bends gives: the whole curve is cut where the slopes on
// either side differ by more than `tolerance` and the cut explains the scatter beyond chance,
// then each piece again, until no piece needs a cut or 16 generations of cuts are made (each
// costs one pass over the points). Every piece on the way is listed, widest
// first (of two as wide, the one at lower voltage): the candidates for a straight run. Cuts
// fall only between two voltages.
struct BendSearch {
    std::vector<PointRun> pieces;
    // Where the data show a bend: the cuts whose neighbouring pieces (between the cuts kept)
    // differ in slope by more than the tolerance with two standard errors to spare, as the
    // first usable point after each, ascending.
    std::vector<std::size_t> cuts;
};
BendSearch runsBetweenBends(const MeasuredCurve& curve, double tolerance);

}  // namespace junction::analysis
