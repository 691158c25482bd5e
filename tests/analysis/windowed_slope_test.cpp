#include "analysis/windowed_slope.h"

#include <gtest/gtest.h>

#include <cmath>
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
        // At the ends the window shifts inward: the first point takes the first three.
        EXPECT_EQ(slopes[0], slopes[1]);
        EXPECT_EQ(slopes[v.size() - 1], slopes[v.size() - 2]);
    }
}

TEST(WindowedSlope, LeastSquaresOverTheWindowShiftedInwardAtTheEnds) {
    // On y = x^2 a centred window's slope is the derivative 2x; a shifted one gives the slope
    // at its own centre.
    const std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<double> y;
    for (double v : x)
        y.push_back(v * v);
    const std::vector<double> slopes = windowedSlopes(x, y, 5);
    const std::vector<double> expected = {4, 4, 4, 6, 8, 10, 10, 10};
    EXPECT_EQ(slopes, expected);
}

TEST(WindowedSlope, DegenerateWindows) {
    const std::vector<double> x = {1, 2, 4};
    const std::vector<double> y = {3, 5, 9};
    // More points asked than there are: all of them, everywhere.
    EXPECT_EQ(windowedSlopes(x, y, 7), (std::vector<double>{2, 2, 2}));

    // A window whose voltages are all one has no slope.
    const std::vector<double> repeated = {1, 1, 1, 2, 3};
    const std::vector<double> values = {5, 6, 7, 8, 9};
    const std::vector<double> slopes = windowedSlopes(repeated, values, 3);
    EXPECT_TRUE(std::isnan(slopes[0]));
    EXPECT_TRUE(std::isnan(slopes[1]));
    EXPECT_FALSE(std::isnan(slopes[2]));
}

}  // namespace
}  // namespace junction::analysis
