#include "platform/floating_point.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace junction {
namespace {

struct BoxRecorder final : MathErrorReport {
    std::vector<std::string> boxes;
    void reportMathError(const std::string& text) override { boxes.push_back(text); }
};

TEST(FloatingPoint, SquareRoot) {
    BoxRecorder report;
    const long double root = squareRoot(2.0, report);
    EXPECT_EQ(root, std::sqrt(2.0L));
    EXPECT_NE(root, static_cast<long double>(static_cast<double>(root)));  // not rounded to double
    EXPECT_TRUE(std::signbit(squareRoot(-0.0, report)));
    EXPECT_EQ(squareRoot(-0.0, report), 0.0L);
    EXPECT_TRUE(report.boxes.empty());

    const long double negative = squareRoot(-4.0, report);
    EXPECT_EQ(report.boxes, std::vector<std::string>{"sqrt: DOMAIN error"});
    EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(negative)), 0x7FF8002000000000u);
}

TEST(FloatingPoint, MathErrorTextNamesTheKind) {
    EXPECT_EQ(mathErrorText("sqrt", MathErrorKind::Domain), "sqrt: DOMAIN error");
    EXPECT_EQ(mathErrorText("log", MathErrorKind::Singularity), "log: SING error");
    EXPECT_EQ(mathErrorText("exp", MathErrorKind::PartialLoss), "exp: PLOSS error");
}

}  // namespace
}  // namespace junction
