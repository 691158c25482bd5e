#pragma once

#include <cstddef>
#include <vector>

#include "analysis/line_fit.h"
#include "analysis/measured_curve.h"
#include "analysis/mott_schottky.h"
#include "analysis/sample.h"

namespace junction::analysis {

// The voltage indices [first, end) of a curve cut into kStraightnessSegments segments of equal
// numbers of voltages (the first ones one shorter where they do not divide): the segments'
// first voltage indices, and end last.
std::vector<std::size_t> segmentBounds(std::size_t first, std::size_t end);

// A segment's part of the test, with its density as a ratio to the whole range's and that
// ratio's standard error: |ratio - 1| <= tolerance + 2 sigma.
inline bool segmentWithin(double ratio, double ratioSigma, double tolerance) {
    return ratio > 0 && ratio - 1 <= tolerance + 2 * ratioSigma &&
           1 - ratio <= tolerance + 2 * ratioSigma;
}

// The straightness test (see fit_range.h) of the fitted range, from the printed numbers of
// fitLine over the range and over every segment. Fills the fit's segments, spread and verdict;
// the fit's line, density and voltages must be set.
void testStraightness(const MeasuredCurve& curve, const Sample& sample, double tolerance,
                      MottSchottkyFit& fit);

}  // namespace junction::analysis
