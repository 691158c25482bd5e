#include "analysis/fit/windowed_slope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "analysis/synthetic_cv.h"

namespace junction::analysis {
namespace {

// Users compare profiles with tools that take the central difference: with three points on
// evenly spaced voltages the windowed slope is exactly that. Decimal steps are not exactly
// even in binary; there the two agree to a few units in the last place.
TEST(WindowedSlope, WindowThreeIsTheCentralDifference) {
    const testing::SyntheticJunction junction;
    struct Case {
        const char* name;
        double first;
        double step;
        bool evenInBinary;
    } const cases[] = {
        {"whole volts", -40, 1, true},      {"quarter volts", -10, 0.25, true},
        {"1/1024 V", -1, 1.0 / 1024, true}, {"tenths, as a sweep writes them", -5, 0.1, false},
        {"millivolts", -1, 0.001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> v;
        std::vector<double> y;
        for (int i = 0; i < 41; ++i) {
            v.push_back(c.first + c.step * i);
            const double capacitance = testing::syntheticCapacitance_F(junction, v.back());
            y.push_back(1 / (capacitance * capacitance) * (1 + 0.01 * std::sin(i)));
        }
        const std::vector<double> slopes = windowedSlopes(v, y, 3);
        for (std::size_t i = 1; i + 1 < v.size(); ++i) {
            SCOPED_TRACE(i);
            const double centralDifference = (y[i + 1] - y[i - 1]) / (v[i + 1] - v[i - 1]);
            if (c.evenInBinary) {
                EXPECT_EQ(slopes[i], centralDifference);
            } else {
                EXPECT_DOUBLE_EQ(slopes[i], centralDifference);
            }
        }
        // A window keeps three points: the first point takes the first three, as its
        // neighbour does.
        EXPECT_EQ(slopes[0], slopes[1]);
        EXPECT_EQ(slopes[v.size() - 1], slopes[v.size() - 2]);
    }
}

TEST(WindowedSlope, WindowsAreTruncatedAtTheEndsToAtLeastThreePoints) {
    struct Case {
        const char* name;
        std::size_t n;
        std::size_t window;
        std::size_t i;
        std::size_t first;
        std::size_t last;
    } const cases[] = {
        {"inner point, window 5", 10, 5, 4, 2, 6},
        {"first point, window 5: one-sided", 10, 5, 0, 0, 2},
        {"second point, window 5", 10, 5, 1, 0, 3},
        {"last point, window 5", 10, 5, 9, 7, 9},
        {"first point, window 1001", 5000, 1001, 0, 0, 500},
        {"point 499, window 1001", 5000, 1001, 499, 0, 999},
        {"point 500, window 1001: the first full window", 5000, 1001, 500, 0, 1000},
        {"last point, window 1001", 5000, 1001, 4999, 4499, 4999},
        {"first point, window 3: shifted to keep three", 10, 3, 0, 0, 2},
        {"last point, window 3: shifted to keep three", 10, 3, 9, 7, 9},
        {"inner point, window 3", 10, 3, 5, 4, 6},
        {"window wider than the data", 4, 7, 1, 0, 3},
        {"three points: all of them at the first", 3, 5, 0, 0, 2},
        {"two points: both", 2, 5, 1, 0, 1},
        {"one point", 1, 5, 0, 0, 0},
        {"window 1 counts as 3", 10, 1, 4, 3, 5},
        {"even window 6 counts as 7", 10, 6, 4, 1, 7},
        {"window 7 on 5 points counts as 5", 5, 7, 0, 0, 2},
        {"window 7 on 5 points, second point", 5, 7, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SlopeWindow window = slopeWindow(c.i, c.n, c.window);
        EXPECT_EQ(window.first, c.first);
        EXPECT_EQ(window.last, c.last);
    }
}

TEST(WindowedSlope, LeastSquaresOverTheWindowTruncatedAtTheEnds) {
    // On y = x^2 a window's slope is the derivative 2x at the window's centre: the centred
    // windows give it at their point, the truncated ones at the ends at their own centres.
    const std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<double> y;
    for (double v : x)
        y.push_back(v * v);
    struct Case {
        const char* name;
        std::size_t window;
        std::vector<double> expected;
    } const cases[] = {
        // The ends once repeated the nearest full window's slope: {4, 4, 4, 6, 8, 10, 10, 10}.
        {"window 5: truncated to 3 and 4 points at the ends", 5, {2, 3, 4, 6, 8, 10, 11, 12}},
        {"window 3: three points at the ends", 3, {2, 2, 4, 6, 8, 10, 12, 12}},
        {"window 7: truncated to 4, 5 and 6 points", 7, {3, 4, 5, 6, 8, 9, 10, 11}},
        {"window 9, wider than the data: no full window", 9, {4, 5, 6, 7, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowedSlopes(x, y, c.window), c.expected);
    }
}

TEST(WindowedSlope, DegenerateWindows) {
    const std::vector<double> x = {1, 2, 4};
    const std::vector<double> y = {3, 5, 9};
    // More points asked than there are: every window clipped to all of them.
    EXPECT_EQ(windowedSlopes(x, y, 7), (std::vector<double>{2, 2, 2}));
    EXPECT_TRUE(windowedSlopes({}, {}, 5).empty());
    EXPECT_TRUE(std::isnan(windowedSlopes(std::vector<double>{1}, std::vector<double>{2}, 5)[0]));

    // A window whose voltages are all one has no slope.
    const std::vector<double> repeated = {1, 1, 1, 2, 3};
    const std::vector<double> values = {5, 6, 7, 8, 9};
    const std::vector<double> slopes = windowedSlopes(repeated, values, 3);
    EXPECT_TRUE(std::isnan(slopes[0]));
    EXPECT_TRUE(std::isnan(slopes[1]));
    EXPECT_FALSE(std::isnan(slopes[2]));
}

// The slope at each point from sums about its window's means, the window found here on its own
// terms: points i-h..i+h clipped to the data, widened inward to three points, h at most half
// the data.
std::vector<double> twoPassSlopes(const std::vector<double>& x, const std::vector<double>& y,
                                  std::size_t window) {
    const std::size_t n = x.size();
    const std::size_t half = std::max<std::size_t>(std::min(window, n) / 2, 1);
    std::vector<double> slopes;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t first = i >= half ? i - half : 0;
        std::size_t last = std::min(i + half, n - 1);
        if (last - first < 2 && n >= 3) {
            first = std::min(first, n - 3);
            last = std::max<std::size_t>(last, 2);
        }
        const long double count = static_cast<long double>(last - first + 1);
        long double sumX = 0;
        long double sumY = 0;
        for (std::size_t k = first; k <= last; ++k) {
            sumX += x[k];
            sumY += y[k];
        }
        long double sxx = 0;
        long double sxy = 0;
        for (std::size_t k = first; k <= last; ++k) {
            sxx += (x[k] - sumX / count) * (x[k] - sumX / count);
            sxy += (x[k] - sumX / count) * (y[k] - sumY / count);
        }
        slopes.push_back(sxx > 0 ? static_cast<double>(sxy / sxx)
                                 : std::numeric_limits<double>::quiet_NaN());
    }
    return slopes;
}

// A uniform draw in [-1, 1) from a seeded stream, the same on every platform.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : bits_(seed) {}
    double next() { return static_cast<double>(bits_() >> 11) * 0x1p-52 - 1; }

private:
    std::mt19937_64 bits_;
};

struct Curve {
    std::vector<double> x;
    std::vector<double> y;
};

// 1/C^2 near 1e24 F^-2 from -500 V on, falling by `slope` per volt, with relative noise.
Curve highVoltageSweep(double step, std::size_t count, double slope, double noise,
                       std::uint64_t seed) {
    Curve curve;
    Draws draws(seed);
    for (std::size_t i = 0; i < count; ++i) {
        const double v = -500 + step * static_cast<double>(i);
        curve.x.push_back(v);
        curve.y.push_back((1e24 - slope * (v + 500)) * (1 + noise * draws.next()));
    }
    return curve;
}

// Windows slide over thousands of points of data whose offsets dwarf their steps; the slopes
// stay within 1e-12 of sums about each window's own means, and are NaN where those are.
TEST(WindowedSlope, SharedSumsAgreeWithTwoPassSums) {
    const double slope = 2e21;  // 1/C^2 of a diode: 1e24 F^-2 at -500 V
    Curve joined = highVoltageSweep(0.1, 400, slope, 1e-4, 3);
    const Curve fine = highVoltageSweep(1e-3, 3000, slope, 1e-4, 4);
    for (std::size_t i = 0; i < fine.x.size(); ++i) {
        joined.x.push_back(joined.x.back() + 1e-3);
        joined.y.push_back(fine.y[i]);
    }
    // Points already averaged by voltage never share one, but windowedSlopes does not ask.
    Curve runs = highVoltageSweep(1e-3, 3000, slope, 1e-4, 5);
    for (std::size_t i = 0; i < runs.x.size(); ++i)
        runs.x[i] = -500 + 1e-3 * static_cast<double>(std::clamp<std::size_t>(i, 1200, 1800));
    Curve flat = highVoltageSweep(1e-3, 3000, slope, 0, 6);
    std::fill(flat.y.begin() + 1000, flat.y.begin() + 2500, 1.25e24);
    Curve jittered = highVoltageSweep(1e-3, 3000, slope, 1e-4, 7);
    Draws jitter(8);
    for (double& v : jittered.x)
        v += 4e-4 * jitter.next();
    std::sort(jittered.x.begin(), jittered.x.end());

    struct Case {
        const char* name;
        Curve curve;
        bool someWindowAtOneVoltage;
    } const cases[] = {
        {"-500 V in millivolt steps, 1/C^2 near 1e24 with 1e-4 noise",
         highVoltageSweep(1e-3, 5000, slope, 1e-4, 1), false},
        {"noise alone, no trend", highVoltageSweep(1e-3, 3000, 0, 1e-4, 2), false},
        {"a coarse sweep joined to a fine one", joined, false},
        {"runs of one voltage wider than a window", runs, true},
        {"1/C^2 flat over a stretch", flat, false},
        {"voltages with jitter", jittered, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::size_t window : {3, 5, 9, 31, 1001}) {
            SCOPED_TRACE(window);
            const std::vector<double> slopes = windowedSlopes(c.curve.x, c.curve.y, window);
            const std::vector<double> expected = twoPassSlopes(c.curve.x, c.curve.y, window);
            ASSERT_EQ(slopes.size(), expected.size());
            double worst = 0;
            std::size_t nan = 0;
            std::size_t nanAgreed = 0;
            for (std::size_t i = 0; i < slopes.size(); ++i) {
                if (std::isnan(expected[i])) {
                    ++nan;
                    nanAgreed += std::isnan(slopes[i]);
                } else {
                    worst = std::max(worst, std::abs(slopes[i] / expected[i] - 1));
                }
            }
            EXPECT_LE(worst, 1e-12);

            EXPECT_EQ(nanAgreed, nan);
            EXPECT_EQ(nan > 0, c.someWindowAtOneVoltage);
        }
    }
}

// Enough points for the windows to be shared between threads: where one thread's points end
// and the other's begin the slopes are as everywhere else.
TEST(WindowedSlope, LargeInputsAgreeWithTwoPassSums) {
    const Curve curve = highVoltageSweep(1e-3, 250001, 2e21, 1e-4, 9);
    for (const std::size_t window : {5, 31}) {
        SCOPED_TRACE(window);
        const std::vector<double> slopes = windowedSlopes(curve.x, curve.y, window);
        const std::vector<double> expected = twoPassSlopes(curve.x, curve.y, window);
        ASSERT_EQ(slopes.size(), expected.size());
        double worst = 0;
        for (std::size_t i = 0; i < slopes.size(); ++i)
            worst = std::max(worst, std::abs(slopes[i] / expected[i] - 1));
        EXPECT_LE(worst, 1e-12);
    }
}

}  // namespace
}  // namespace junction::analysis
