#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/chart/axis_scale.h"
#include "platform/chart/zoom_state.h"

namespace junction {

struct PixelPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// The series' line as pixel polylines: run i holds points [runEnds[i-1], runEnds[i]).
struct LinePath {
    std::vector<PixelPoint> points;
    std::vector<std::size_t> runEnds;

    std::size_t RunCount() const { return runEnds.size(); }
    std::size_t RunBegin(std::size_t run) const { return run == 0 ? 0 : runEnds[run - 1]; }
    void Clear() {
        points.clear();
        runEnds.clear();
    }
};

// Joins the points in series order, clipped to the plot frame (the ranges), each point rounded to
// whole pixels. A point on the same pixel as the one drawn before it is skipped, so the work of
// drawing follows the pixels rather than the points. A point with a NaN (or infinite) value
// breaks the line: no segment leads to or from it, and so does a point that is zero or negative on
// a logarithmic axis. Along a logarithmic axis the line is straight in decades, as it is drawn.
// A run that ends up with one point is dropped: one point draws no line.
void buildLinePath(std::span<const double> x, std::span<const double> y, const PlotRanges& ranges,
                   const AxisMap& bottom, const AxisMap& left, LinePath& path);

}  // namespace junction
