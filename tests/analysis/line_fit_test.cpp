#include "analysis/fit/line_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace junction::analysis {
namespace {

// Reference values worked out in exact rational arithmetic.
TEST(LineFit, SlopeInterceptsStandardErrorsAndRSquared) {
    const std::vector<double> x = {0, 1, 2, 3, 4};
    const std::vector<double> y = {10.5, 8.1, 6.2, 3.9, 2.1};
    const LineFit fit = fitLine(x, y);
    EXPECT_EQ(fit.points, 5u);
    EXPECT_NEAR(fit.slope, -2.1, 1e-15);
    EXPECT_NEAR(fit.intercept, 10.36, 1e-14);
    EXPECT_NEAR(fit.xIntercept, 4.933333333333334, 1e-15);
    EXPECT_NEAR(fit.slopeSigma, 0.05537749241945383, 1e-16);
    EXPECT_NEAR(fit.interceptSigma, 0.1356465996625054, 1e-15);
    EXPECT_NEAR(fit.xInterceptSigma, 0.08587326037383651, 1e-16);
    EXPECT_NEAR(fit.rSquared, 0.9979181752353367, 1e-15);
}

TEST(LineFit, ExactLineHasNoScatter) {
    // Values of the size 1/C^2 has, every one exact in binary: the sums about the means keep
    // every bit, so nothing is left over.
    const double scale = std::ldexp(1.0, 80);
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i <= 20; ++i) {
        x.push_back(-20 + i);
        y.push_back(-5 * scale * x.back() + 4 * scale);
    }
    const LineFit fit = fitLine(x, y);
    EXPECT_EQ(fit.slope, -5 * scale);
    EXPECT_EQ(fit.intercept, 4 * scale);
    EXPECT_EQ(fit.xIntercept, 0.8);
    EXPECT_EQ(fit.slopeSigma, 0);
    EXPECT_EQ(fit.interceptSigma, 0);
    EXPECT_EQ(fit.xInterceptSigma, 0);
    EXPECT_EQ(fit.rSquared, 1);
}

TEST(LineFit, FlatDataHasNoRSquared) {
    const std::vector<double> x = {1, 2, 3};
    const std::vector<double> y = {4, 4, 4};
    const LineFit fit = fitLine(x, y);
    EXPECT_EQ(fit.slope, 0);
    EXPECT_TRUE(std::isnan(fit.rSquared));
}

}  // namespace
}  // namespace junction::analysis
