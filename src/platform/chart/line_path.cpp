#include "platform/chart/line_path.h"

#include <algorithm>
#include <cmath>

namespace junction {

namespace {

struct ValuePoint {
    double x;
    double y;
};

// Liang-Barsky clipping in value space, on halved values so that no difference overflows.
// Returns false when no part of the segment lies in the ranges.
bool clipSegment(ValuePoint& a, ValuePoint& b, const PlotRanges& r) {
    const double ax = a.x * 0.5, ay = a.y * 0.5;
    const double dx = b.x * 0.5 - ax, dy = b.y * 0.5 - ay;
    double enter = 0, leave = 1;
    const auto edge = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > leave)
                return false;
            enter = std::max(enter, t);
        } else {
            if (t < enter)
                return false;
            leave = std::min(leave, t);
        }
        return true;
    };
    if (!edge(-dx, ax - r.bottom.min * 0.5) || !edge(dx, r.bottom.max * 0.5 - ax) ||
        !edge(-dy, ay - r.left.min * 0.5) || !edge(dy, r.left.max * 0.5 - ay))
        return false;
    const auto at = [&](double t) {
        return ValuePoint{std::clamp((ax + t * dx) * 2, r.bottom.min, r.bottom.max),
                          std::clamp((ay + t * dy) * 2, r.left.min, r.left.max)};
    };
    const ValuePoint clippedA = at(enter);
    b = at(leave);
    a = clippedA;
    return true;
}

// Collects the runs; keeps the same-pixel rule and drops runs of a single point.
class PathWriter {
public:
    PathWriter(LinePath& path, const AxisMap& bottom, const AxisMap& left)
        : path_(path), bottom_(bottom), left_(left) {}

    void StartRun(ValuePoint p) {
        EndRun();
        runBegin_ = path_.points.size();
        path_.points.push_back(toPixel(p));
        open_ = true;
    }
    void Extend(ValuePoint p) {
        const PixelPoint pixel = toPixel(p);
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
    PixelPoint toPixel(ValuePoint p) const { return {bottom_.pixel(p.x), left_.pixel(p.y)}; }

    LinePath& path_;
    const AxisMap& bottom_;
    const AxisMap& left_;
    std::size_t runBegin_ = 0;
    bool open_ = false;
};

}  // namespace

void buildLinePath(std::span<const double> x, std::span<const double> y, const PlotRanges& ranges,
                   const AxisMap& bottom, const AxisMap& left, LinePath& path) {
    path.Clear();
    PathWriter writer(path, bottom, left);
    const std::size_t count = std::min(x.size(), y.size());
    ValuePoint previous{};
    bool havePrevious = false;
    bool previousInside = false;
    for (std::size_t i = 0; i < count; ++i) {
        const ValuePoint current{x[i], y[i]};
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

}  // namespace junction
