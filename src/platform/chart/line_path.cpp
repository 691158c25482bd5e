#include "platform/chart/line_path.h"

#include <algorithm>
#include <cmath>

namespace junction {

namespace {

struct ValuePoint {
    double x;
    double y;
};

// Liang-Barsky clipping in value space, on halved values so that no difference overflows. A
// clipped end is put on the edge it crosses and its other coordinate taken from the slope, which
// stays exact where the segment is far longer than the ranges. Returns false when no part of the
// segment lies in the ranges.
bool clipSegment(ValuePoint& a, ValuePoint& b, const PlotRanges& r) {
    const double ax = a.x * 0.5, ay = a.y * 0.5;
    const double dx = b.x * 0.5 - ax, dy = b.y * 0.5 - ay;
    const double edges[4] = {r.bottom.min, r.bottom.max, r.left.min, r.left.max};
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - edges[0] * 0.5, edges[1] * 0.5 - ax, ay - edges[2] * 0.5,
                         edges[3] * 0.5 - ay};
    double enter = 0, leave = 1;
    int enterEdge = -1, leaveEdge = -1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > leave)
                return false;
            if (t > enter) {
                enter = t;
                enterEdge = i;
            }
        } else {
            if (t < enter)
                return false;
            if (t < leave) {
                leave = t;
                leaveEdge = i;
            }
        }
    }
    const auto onEdge = [&](int edge, ValuePoint end) {
        ValuePoint clipped = end;
        if (edge == 0 || edge == 1) {
            clipped.x = edges[edge];
            clipped.y = (ay + (clipped.x * 0.5 - ax) * (dy / dx)) * 2;
        } else if (edge == 2 || edge == 3) {
            clipped.y = edges[edge];
            clipped.x = (ax + (clipped.y * 0.5 - ay) * (dx / dy)) * 2;
        }
        return ValuePoint{std::clamp(clipped.x, r.bottom.min, r.bottom.max),
                          std::clamp(clipped.y, r.left.min, r.left.max)};
    };
    const ValuePoint clippedA = onEdge(enterEdge, a);
    b = onEdge(leaveEdge, b);
    a = clippedA;
    return true;
}

// Collects the runs; keeps the same-pixel rule and drops runs of a single point.
class PathWriter {
public:
    PathWriter(LinePath& path, const AxisMap& bottom, const AxisMap& left)
        : path_(path), bottom_(bottom), left_(left) {}

    // p lies within the ranges, in axis space.
    void StartRun(ValuePoint p) {
        EndRun();
        runBegin_ = path_.points.size();
        path_.points.push_back({bottom_.axisPixelOnAxis(p.x), left_.axisPixelOnAxis(p.y)});
        open_ = true;
    }
    // p lies within the ranges, in axis space.
    void Extend(ValuePoint p) {
        const PixelPoint pixel{bottom_.axisPixelOnAxis(p.x), left_.axisPixelOnAxis(p.y)};
        if (!(pixel == path_.points.back()))
            path_.points.push_back(pixel);
    }
    void EndRun() {
        if (!open_)
            return;
        open_ = false;
        if (path_.points.size() - runBegin_ >= 2)
            path_.runEnds.push_back(path_.points.size());
        else
            path_.points.resize(runBegin_);
    }
    bool Open() const { return open_; }

private:
    LinePath& path_;
    const AxisMap& bottom_;
    const AxisMap& left_;
    std::size_t runBegin_ = 0;
    bool open_ = false;
};

}  // namespace

namespace {

// The loop over the points; `toAxis` takes a point into axis space.
template <typename ToAxis>
void joinPoints(std::span<const double> x, std::span<const double> y, const PlotRanges& ranges,
                PathWriter& writer, ToAxis toAxis) {
    const std::size_t count = std::min(x.size(), y.size());
    ValuePoint previous{};
    bool havePrevious = false;
    bool previousInside = false;
    for (std::size_t i = 0; i < count; ++i) {
        const ValuePoint current = toAxis(x[i], y[i]);
        if (!std::isfinite(current.x) || !std::isfinite(current.y)) {
            writer.EndRun();
            havePrevious = false;
            previousInside = false;
            continue;
        }
        const bool inside = current.x >= ranges.bottom.min && current.x <= ranges.bottom.max &&
                            current.y >= ranges.left.min && current.y <= ranges.left.max;
        if (inside && previousInside) {
            writer.Extend(current);
        } else if (havePrevious) {
            ValuePoint a = previous, b = current;
            if (clipSegment(a, b, ranges)) {
                if (!previousInside || !writer.Open())
                    writer.StartRun(a);
                writer.Extend(b);
            }
            if (!inside)
                writer.EndRun();
        } else if (inside) {
            writer.StartRun(current);
        }
        previous = current;
        previousInside = inside;
        havePrevious = true;
    }
    writer.EndRun();
}

}  // namespace

void buildLinePath(std::span<const double> x, std::span<const double> y,
                   const PlotRanges& valueRanges, const AxisMap& bottom, const AxisMap& left,
                   LinePath& path) {
    path.Clear();
    // Clipping and pixels work in axis space, where a logarithmic axis is linear.
    const PlotRanges ranges{
        {bottom.toAxis(valueRanges.bottom.min), bottom.toAxis(valueRanges.bottom.max)},
        {left.toAxis(valueRanges.left.min), left.toAxis(valueRanges.left.max)}};
    PathWriter writer(path, bottom, left);
    // Linear axes, the common case, take the values as they are.
    if (bottom.Scale() == AxisScale::Linear && left.Scale() == AxisScale::Linear) {
        joinPoints(x, y, ranges, writer, [](double vx, double vy) { return ValuePoint{vx, vy}; });
    } else {
        joinPoints(x, y, ranges, writer, [&](double vx, double vy) {
            return ValuePoint{bottom.toAxis(vx), left.toAxis(vy)};
        });
    }
}

}  // namespace junction
