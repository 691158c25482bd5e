#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analysis/fit/measured_curve.h"
#include "analysis/fit/slope_change.h"

namespace junction::analysis {

// Sums of points about fixed centres, from which any run's line follows in O(1). They find
// candidates and draw previews; fitLine's two passes give every number shown.
struct Sums {
    long double n = 0;
    long double x = 0;
    long double y = 0;
    long double xx = 0;
    long double xy = 0;
    long double yy = 0;
    // For the parabola of the straightness test.
    long double xxx = 0;
    long double xxxx = 0;
    long double xxy = 0;

    void add(long double px, long double py) {
        n += 1;
        x += px;
        y += py;
        const long double pxx = px * px;
        xx += pxx;
        xy += px * py;
        yy += py * py;
        xxx += pxx * px;
        xxxx += pxx * pxx;
        xxy += pxx * py;
    }
    Sums& operator+=(const Sums& o);
    Sums operator-(const Sums& o) const;
};

// A least-squares line from sums, in their centred and scaled units.
struct QuickLine {
    bool valid = false;  // three points and two voltages at least
    long double slope = 0;
    long double slopeSigma = 0;
    long double intercept = 0;  // at the centre
};
QuickLine lineOf(const Sums& sums);

// The least-squares parabola from sums, in their units.
Parabola parabolaOf(const Sums& sums);

// The sums of any run of the voltages of a curve's usable points: whole blocks from prefix
// sums, the parts of blocks at the ends point by point, so a query costs at most two blocks.
// The curve is cut into `chunks` chunks for a search over runs of them, each chunk into up to
// blocksPerChunk blocks, so that a run of whole chunks costs nothing and any other run little.
class RunSums {
public:
    RunSums(const MeasuredCurve& curve, std::size_t chunks, std::size_t blocksPerChunk = 1);

    std::size_t chunks() const { return chunks_; }
    std::size_t chunkStart(std::size_t c) const { return c * voltages_ / chunks_; }

    // The sums over the voltages [first, end).
    Sums over(std::size_t first, std::size_t end) const;

    // A line from these sums back in F^-2 and volts: 1/C^2 at voltage V, and the slope.
    long double lineAt(const QuickLine& line, double voltage) const;
    long double slopeOf(const QuickLine& line) const { return line.slope * scaleY_; }

    // The change of the slope of 1/C^2 over the voltages [first, end), as slopeChangeOf gives
    // it from the points.
    SlopeChange slopeChange(std::size_t first, std::size_t end) const;

    double voltage(std::size_t voltageIndex) const;
    double lastVoltage(std::size_t voltageEnd) const;

private:
    std::size_t blockOf(std::size_t voltageIndex) const;
    Sums direct(std::size_t firstVoltage, std::size_t endVoltage) const;

    const MeasuredCurve& curve_;
    std::span<const double> v_;
    std::span<const double> y_;
    long double centreX_ = 0;
    long double centreY_ = 0;
    long double scaleY_ = 1;
    std::size_t voltages_ = 0;
    std::size_t chunks_ = 1;
    std::vector<std::size_t> blockStart_;
    std::vector<Sums> prefix_;
};

}  // namespace junction::analysis
