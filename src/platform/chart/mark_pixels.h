#pragma once

#include <span>
#include <vector>

#include "platform/chart/axis_scale.h"
#include "platform/chart/line_path.h"
#include "platform/chart/zoom_state.h"

namespace junction {

// The plot frame in pixels: first column and row, and how many.
struct PlotPixels {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PlotPixels&, const PlotPixels&) = default;
};

// The pixels of a point series' marks: each point within the ranges mapped to its pixel, in
// series order, every pixel once however many points land on it. Points with a NaN value, or
// without a logarithm on a logarithmic axis, have none. `seen` is a buffer reused between calls.
void collectMarkPixels(std::span<const double> x, std::span<const double> y,
                       const PlotRanges& ranges, const AxisMap& bottom, const AxisMap& left,
                       const PlotPixels& plot, std::vector<unsigned char>& seen,
                       std::vector<PixelPoint>& pixels);

}  // namespace junction
