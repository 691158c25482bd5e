/*
 * Reduces a point series to the distinct pixels of its marks. Each point passes a range test, a
 * comparison with the last pixel and a lookup in a row-by-row table holding one byte per plot
 * pixel.
 */
#include "platform/chart/mark_pixels.h"

#include <algorithm>
#include <cstddef>

namespace junction {

void collectMarkPixels(std::span<const double> x, std::span<const double> y,
                       const PlotRanges& ranges, const AxisMap& bottom, const AxisMap& left,
                       const PlotPixels& plot, std::vector<unsigned char>& seen,
                       std::vector<PixelPoint>& pixels) {
    pixels.clear();
    if (plot.width <= 0 || plot.height <= 0)
        return;
    const auto width = static_cast<std::size_t>(plot.width);
    const auto height = static_cast<std::size_t>(plot.height);
    // Also wipes the marks of an earlier call, since the caller reuses the buffer.
    seen.assign(width * height, 0);
    const AxisRange& xs = ranges.bottom;
    const AxisRange& ys = ranges.left;
    const std::size_t count = std::min(x.size(), y.size());
    // Neighbouring points mostly share a pixel: that is checked before the table.
    PixelPoint last{-1, -1};
    for (std::size_t i = 0; i < count; ++i) {
        const double vx = x[i], vy = y[i];
        // Negated as a whole so that NaN, which fails every comparison, is skipped too.
        if (!(vx >= xs.min && vx <= xs.max && vy >= ys.min && vy <= ys.max))
            continue;
        const PixelPoint pixel{bottom.pixelOnAxis(vx), left.pixelOnAxis(vy)};
        if (pixel == last)
            continue;
        last = pixel;
        // Within the ranges is within the frame; the clamp only catches a rounding at an edge.
        const auto column =
            static_cast<std::size_t>(std::clamp(pixel.x - plot.left, 0, plot.width - 1));
        const auto row =
            static_cast<std::size_t>(std::clamp(pixel.y - plot.top, 0, plot.height - 1));
        // In a plot 100 pixels wide, row 2, column 5 is entry 205.
        unsigned char& marked = seen[row * width + column];
        if (marked)
            continue;
        marked = 1;
        // Goes out unclamped and still offset by the plot's origin; column and row only index the
        // table.
        pixels.push_back(pixel);
    }
}

}  // namespace junction
