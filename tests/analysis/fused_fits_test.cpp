/*
 * Checks two routines against another route to the same answer: the line and parabola fitted
 * together against the two fitted apart, and a rank picked from non-negative values against
 * std::nth_element. Each test walks a table of named cases and runs both routes on the same input,
 * so no expected number is written down by hand. The random inputs come from fixed seeds, which
 * lets a failing case be repeated. The fits must agree to the last bit, through expectSameBits,
 * while the ranks are compared with plain ==.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analysis/fit/line_fit.h"
#include "analysis/fit/order_statistic.h"
#include "analysis/fit/slope_change.h"

namespace junction::analysis {
namespace {

// Bit for bit: NaN equals NaN, 0 differs from -0.
void expectSameBits(long double a, long double b, const char* what) {
    const double x = static_cast<double>(a);
    const double y = static_cast<double>(b);
    // Both halves are needed. The bit patterns tell 0 from -0, which == does not, and == on the
    // long doubles catches a difference too small to survive the rounding to double.
    EXPECT_TRUE(std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y) &&
                (a == b || (std::isnan(a) && std::isnan(b))))
        << what << ": " << x << " against " << y;
}

struct Points {
    std::vector<double> x;
    std::vector<double> y;
};

Points noisyParabola(std::size_t n, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, 1e-3);
    Points p;
    for (std::size_t i = 0; i < n; ++i) {
        // i / (n - 1) runs from 0 to 1, so x runs from -10 to 0 with both ends included; n = 1
        // would give 0 / 0. Without noise y falls from 3e20 + 2.5e20 + 4e19 = 5.9e20 at -10 to
        // 3e20 at 0.
        const double v = -10 + 10.0 * static_cast<double>(i) / static_cast<double>(n - 1);
        p.x.push_back(v);
        // The noise multiplies the value, so the scatter is about 0.1 % of y at either end rather
        // than a fixed amount.
        p.y.push_back((3e20 - 2.5e19 * v + 4e17 * v * v) * (1 + noise(random)));
    }
    return p;
}

// The line and the parabola from the shared passes are those of the two fits made apart,
// wherever one of them stops early.
TEST(LineAndParabola, SameBitsAsTheTwoFitsApart) {
    struct Case {
        const char* name;
        Points points;
    } const cases[] = {
        {"a noisy parabola", noisyParabola(5000, 1)},
        {"three points, too few for a parabola", {{-2, -1, 0}, {3, 2, 1.5}}},
        {"one voltage: no spread of x", {{1, 1, 1, 1, 1}, {1, 2, 3, 4, 5}}},
        {"two voltages: no quadratic term", {{0, 0, 1, 1, 0, 1}, {1, 1.1, 2, 2.1, 0.9, 2}}},
        {"an exact line", {{0, 1, 2, 3, 4, 5, 6}, {1, 3, 5, 7, 9, 11, 13}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Points& p = c.points;
        // -1 cannot be the size of a residual, so an entry the shared pass left unwritten shows up
        // in the comparison below.
        std::vector<double> sizes(p.x.size(), -1);
        const LineAndParabola both = fitLineAndParabola(p.x, p.y, sizes);
        const LineFit line = fitLine(p.x, p.y);
        expectSameBits(both.line.slope, line.slope, "slope");
        expectSameBits(both.line.slopeSigma, line.slopeSigma, "slope sigma");
        expectSameBits(both.line.intercept, line.intercept, "intercept");
        expectSameBits(both.line.interceptSigma, line.interceptSigma, "intercept sigma");
        expectSameBits(both.line.xIntercept, line.xIntercept, "x intercept");
        expectSameBits(both.line.xInterceptSigma, line.xInterceptSigma, "x intercept sigma");
        expectSameBits(both.line.rSquared, line.rSquared, "r squared");
        const Parabola alone = fitParabola(p.x, p.y);
        const Parabola& fused = both.parabola;
        EXPECT_EQ(fused.valid, alone.valid);
        expectSameBits(fused.meanX, alone.meanX, "mean x");
        expectSameBits(fused.meanY, alone.meanY, "mean y");
        expectSameBits(fused.sxx, alone.sxx, "sxx");
        expectSameBits(fused.linear, alone.linear, "linear");
        expectSameBits(fused.quadratic, alone.quadratic, "quadratic");
        expectSameBits(fused.skew, alone.skew, "skew");
        expectSameBits(fused.spread, alone.spread, "spread");
        expectSameBits(fused.spp, alone.spp, "spp");
        expectSameBits(fused.residualSquares, alone.residualSquares, "residual squares");
        // Without a valid parabola there is no curve to measure residuals from, so sizes is
        // compared only where the fit made apart is valid.
        if (alone.valid) {
            for (std::size_t i = 0; i < p.x.size(); ++i) {
                expectSameBits(sizes[i], static_cast<double>(std::fabs(p.y[i] - alone.at(p.x[i]))),
                               "residual size");
            }
        }
    }
}

// The rank found by counting bits is the one std::nth_element finds, for small and large
// arrays, ties, zeros and infinities.
TEST(OrderStatistic, TheValueNthElementFinds) {
    const auto made = [](std::size_t n, std::uint32_t seed, int kinds) {
        std::mt19937 random(seed);
        std::lognormal_distribution<double> size(-40, 3);
        std::vector<double> values(n);
        for (double& value : values) {
            value = size(random);
            // With kinds = 5 the values are 0 to 4 times 1e-21, so 150000 entries share five
            // values, 0 among them, and the ties are long.
            if (kinds > 0)
                value = static_cast<double>(random() % static_cast<std::uint32_t>(kinds)) * 1e-21;
        }
        return values;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> withInfinities = made(100000, 3, 0);
    // Every third index from 0 gives 33334 infinities in 100000 values. Sorted they come last, so
    // rank n - 1 is infinite while ranks n / 3 and n / 2 stay finite.
    for (std::size_t i = 0; i < withInfinities.size(); i += 3)
        withInfinities[i] = infinity;
    struct Case {
        const char* name;
        std::vector<double> values;
    } const cases[] = {
        {"a few values", made(11, 1, 0)},
        {"many, spread over decades", made(200000, 2, 0)},
        {"many, few of them different", made(150000, 4, 5)},
        {"many, all zero", std::vector<double>(70000, 0.0)},
        {"many, a third infinite", withInfinities},
        {"many, one bucket", std::vector<double>(90000, 1.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t n = c.values.size();
        for (const std::size_t k : {std::size_t{0}, n / 3, n / 2, n - 1}) {
            // std::nth_element reorders its range, so it works on a copy; afterwards copy[k] holds
            // what a full sort would put there.
            std::vector<double> copy = c.values;
            std::nth_element(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(k),
                             copy.end());
            EXPECT_EQ(kthSmallestOfNonNegative(c.values, k), copy[k]) << "rank " << k;
        }
    }
}

}  // namespace
}  // namespace junction::analysis
