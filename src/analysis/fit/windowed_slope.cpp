#include "analysis/fit/windowed_slope.h"

#include "analysis/large_arrays.h"
#include "analysis/two_halves.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace junction::analysis {

namespace {

// Above this many points the windows are shared between two threads.
constexpr std::size_t kPointsForTwoThreads = 200000;

// Windows of at most this many points are summed directly, which costs no more than the sums
// shared between windows and keeps the central difference exact.
constexpr std::size_t kWidestSummedDirectly = 7;

// How much larger than a window's own spread of x the terms that an anchor away from the
// window's mean adds to its sums may be (and the same for the product with y): beyond it the
// sums would lose more than 8 of the 11 bits that extended precision holds beyond a double,
// and the window is summed directly.
constexpr long double kAnchorRatio = 256;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A window wider than the data counts as wide as the data, so that the window a profile
// reports (the narrower of the two) says all there is to say about its windows.
std::size_t halfOf(std::size_t window, std::size_t n) {
    return std::max<std::size_t>(std::min(window, n) / 2, 1);
}

// The slope from sums about the means of `count` points from x and y in extended precision. A
// count known when compiling (std::integral_constant) lets the processor work on several
// windows at once.
template <typename Count>
double slopeOfPoints(const double* x, const double* y, Count count) {
    const long double n = static_cast<long double>(static_cast<std::size_t>(count));
    long double sumX = 0;
    long double sumY = 0;
    for (std::size_t k = 0; k < count; ++k) {
        sumX += x[k];
        sumY += y[k];
    }
    const long double meanX = sumX / n;
    const long double meanY = sumY / n;
    long double sxx = 0;
    long double sxy = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const long double dx = x[k] - meanX;
        const long double dy = y[k] - meanY;
        sxx += dx * dx;
        sxy += dx * dy;
    }
    return sxx > 0 ? static_cast<double>(sxy / sxx) : kNaN;
}

double slopeSummedDirectly(std::span<const double> x, std::span<const double> y,
                           SlopeWindow window) {
    return slopeOfPoints(&x[window.first], &y[window.first], window.size());
}

// Sums over a run of points of u = x - a and w = y - b, about an anchor (a, b).
struct AnchoredSums {
    long double u = 0;
    long double w = 0;
    long double uu = 0;
    long double uw = 0;
    long double ww = 0;

    void add(long double du, long double dw) {
        u += du;
        w += dw;
        uu += du * du;
        uw += du * dw;
        ww += dw * dw;
    }
};

AnchoredSums operator+(const AnchoredSums& a, const AnchoredSums& b) {
    return {a.u + b.u, a.w + b.w, a.uu + b.uu, a.uw + b.uw, a.ww + b.ww};
}

// The slope from a window's sums of `count` points, or false when the anchor lies too far from
// the window's means for the sums to hold it (or they hold no spread of x or y, or a value
// that is not finite). All the sums about the means are taken `count` times, which spares
// dividing by it.
bool slopeFromSums(const AnchoredSums& sums, std::size_t count, double& slope) {
    const long double n = static_cast<long double>(count);
    const long double anchorXX = sums.u * sums.u;
    const long double anchorXY = sums.u * sums.w;
    const long double sxx = n * sums.uu - anchorXX;
    const long double syy = n * sums.ww - sums.w * sums.w;
    const long double sxy = n * sums.uw - anchorXY;
    const bool held = sxx > 0 && syy > 0 && anchorXX <= kAnchorRatio * sxx &&
                      anchorXY * anchorXY <= kAnchorRatio * kAnchorRatio * sxx * syy;
    if (held)
        slope = static_cast<double>(sxy / sxx);
    return held;
}

// Where the last change of value up to a window's last point lies: the window's values are all
// one when it lies at or before the window's first point.
class LastChange {
public:
    LastChange(std::span<const double> values, std::size_t from) : values_(values), at_(from) {}
    void extendTo(std::size_t k) {
        if (values_[k] != values_[k - 1])
            at_ = k;
    }
    bool allOne(SlopeWindow window) const { return at_ <= window.first; }

private:
    std::span<const double> values_;
    std::size_t at_;
};

// The slopes at points [first, end) from sums shared between windows, with nothing ever taken
// away from a sum (taking away would leave the rounding of large terms in small sums). The
// points are cut into chunks of `width`; a window of at most `width` points holds at most one
// chunk boundary B (a multiple of width, or the end): its sums are those of the points from
// its first up to B, summed backwards from B, plus those from B up to its last, summed
// forwards. Both about the point at B, which every window sharing B lies next to, so that no
// window's sums cancel much more than its own. A window whose x or y are all one has no slope
// or a zero one, exactly.
void sharedSumSlopes(std::span<const double> x, std::span<const double> y, std::size_t window,
                     std::size_t width, std::size_t first, std::size_t end, double* out) {
    const std::size_t n = x.size();
    std::vector<AnchoredSums> backwards(width);
    SlopeWindow current = slopeWindow(first, n, window);
    LastChange xChange(x, current.first);
    LastChange yChange(y, current.first);
    std::size_t seen = current.first;  // the trackers have seen points up to here
    // The first boundary at or after a window's first point.
    const auto boundaryOf = [&](SlopeWindow w) {
        return std::min((w.first + width - 1) / width * width, n);
    };
    std::size_t i = first;
    while (i < end) {
        const std::size_t boundary = boundaryOf(current);
        const std::size_t lowest = current.first;
        const std::size_t anchor = std::min(boundary, n - 1);
        const long double a = x[anchor];
        const long double b = y[anchor];
        AnchoredSums sums;
        for (std::size_t k = boundary; k-- > lowest;) {
            sums.add(x[k] - a, y[k] - b);
            backwards[k - lowest] = sums;
        }
        AnchoredSums forwards;
        std::size_t forwardEnd = boundary;
        for (; i < end; ++i) {
            current = slopeWindow(i, n, window);
            if (boundaryOf(current) != boundary)
                break;
            for (; forwardEnd <= current.last; ++forwardEnd)
                forwards.add(x[forwardEnd] - a, y[forwardEnd] - b);
            for (; seen < current.last; ++seen) {
                xChange.extendTo(seen + 1);
                yChange.extendTo(seen + 1);
            }
            if (xChange.allOne(current)) {
                out[i] = kNaN;
            } else if (yChange.allOne(current)) {
                out[i] = 0;
            } else {
                const AnchoredSums whole = current.first < boundary
                                               ? backwards[current.first - lowest] + forwards
                                               : forwards;
                if (!slopeFromSums(whole, current.size(), out[i]))
                    out[i] = slopeSummedDirectly(x, y, current);
            }
        }
    }
}

template <std::size_t Width>
void directSlopesOfWidth(std::span<const double> x, std::span<const double> y, std::size_t window,
                         std::size_t first, std::size_t end, double* out) {
    for (std::size_t i = first; i < end; ++i) {
        const SlopeWindow span = slopeWindow(i, x.size(), window);
        out[i] = span.size() == Width ? slopeOfPoints(&x[span.first], &y[span.first],
                                                      std::integral_constant<std::size_t, Width>())
                                      : slopeSummedDirectly(x, y, span);
    }
}

void directSlopes(std::span<const double> x, std::span<const double> y, std::size_t window,
                  std::size_t width, std::size_t first, std::size_t end, double* out) {
    static_assert(kWidestSummedDirectly == 7);
    switch (width) {
        case 3:
            return directSlopesOfWidth<3>(x, y, window, first, end, out);
        case 5:
            return directSlopesOfWidth<5>(x, y, window, first, end, out);
        case 7:
            return directSlopesOfWidth<7>(x, y, window, first, end, out);
        default:
            for (std::size_t i = first; i < end; ++i)
                out[i] = slopeSummedDirectly(x, y, slopeWindow(i, x.size(), window));
    }
}

}  // namespace

SlopeWindow slopeWindow(std::size_t i, std::size_t n, std::size_t window) {
    const std::size_t half = halfOf(window, n);
    SlopeWindow span{i > half ? i - half : 0, std::min(i + half, n - 1)};
    if (span.size() < 3 && n >= 3) {
        if (span.first == 0)
            span.last = 2;
        else
            span.first = n - 3;
    }
    return span;
}

std::vector<double> windowedSlopes(std::span<const double> x, std::span<const double> y,
                                   std::size_t window) {
    const std::size_t n = x.size();
    if (n == 0)
        return {};
    std::vector<double> slopes;
    resizeLarge(slopes, n);
    const std::size_t width = 2 * halfOf(window, n) + 1;
    const auto slopesOf = [&](std::size_t first, std::size_t end) {
        if (width <= kWidestSummedDirectly)
            directSlopes(x, y, window, width, first, end, slopes.data());
        else
            sharedSumSlopes(x, y, window, width, first, end, slopes.data());
    };
    inTwoHalves(n, kPointsForTwoThreads, slopesOf);
    return slopes;
}

}  // namespace junction::analysis
