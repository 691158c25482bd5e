/*
 * Runs the same inputs through recordSweep and through the test recorder and expects identical
 * points, plotted values, lines and error counts, then checks what a failing sweep leaves behind.
 * Doubles are compared by bit pattern and texts line by line. The error cases set an unusual
 * rounding mode first, so that a sweep which changes the mode without putting it back shows up.
 */
#include "python/sweep_record.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "support/sweep_recorder.h"
#include "support/worked_example.h"

namespace junction {
namespace {

using testing::withField;
using testing::workedExample;

// Comparing bits instead of doubles makes a NaN equal to the same NaN and keeps -0 apart from 0;
// == on doubles does neither.
std::vector<std::uint64_t> bitsOf(const std::vector<double>& values) {
    std::vector<std::uint64_t> out;
    for (double x : values)
        out.push_back(testing::bits(x));
    return out;
}

// Each entry of lineEnds closes one line, so its size is the number of lines and bounds the index
// given to line().
std::vector<std::string> linesOf(const SweepRecord& record) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < record.lineEnds.size(); ++i)
        lines.emplace_back(record.line(i));
    return lines;
}

// The record holds, point by point, what the sweep gives any other sink.
TEST(SweepRecord, HoldsWhatTheSweepGives) {
    struct Case {
        const char* name;
        SweepKind kind;
        FieldTexts texts;
        const char* separator;
    } const cases[] = {
        {"worked example, C-V", SweepKind::Capacitance, workedExample(), "."},
        {"worked example, 1/C^2", SweepKind::InverseSquare, workedExample(), "."},
        {"negative square roots", SweepKind::InverseSquare, testing::beyondDiffusionPotential(),
         "."},
        {"decimal comma", SweepKind::Capacitance, testing::commaSeparatedExample(), ","},
        {"no point", SweepKind::Capacitance, withField(kStart, "1"), "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SweepRecord record = recordSweep(c.kind, c.texts, c.separator);
        const testing::SweepRecorder expected = testing::recordSweep(c.kind, c.texts, c.separator);
        EXPECT_EQ(bitsOf(record.voltages), bitsOf(expected.PointX()));
        EXPECT_EQ(bitsOf(record.plotted), bitsOf(expected.PointY()));
        EXPECT_EQ(bitsOf(record.values), bitsOf(expected.LineValues()));
        EXPECT_EQ(linesOf(record), expected.Lines(c.separator));
        EXPECT_EQ(record.mathErrors, expected.MathErrors());
    }
}

// The error that ends a sweep leaves the record, before or after points, and the caller's
// floating-point setting comes back on that way out too.
TEST(SweepRecord, AnEndingErrorIsThrownAndTheCallersSettingComesBack) {
    struct Case {
        const char* name;
        FieldTexts texts;
        std::string message;
    } const cases[] = {
        {"not a number", withField(kDonorDensity, "abc"), "'abc' は浮動小数点数ではありません"},
        {"division by zero after six points", withField(kDiffusionPotential, "0"),
         kZeroDivideMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Downward is not the default mode, so a sweep that merely set round-to-nearest on its way
        // out would fail here.
        std::fesetround(FE_DOWNWARD);
        // Stays empty when nothing is thrown, so a missing error fails the comparison with the
        // expected text.
        std::string message;
        try {
            recordSweep(SweepKind::Capacitance, c.texts, ".");
        } catch (const Exception& e) {
            message = e.message();
        }
        // Read the mode before resetting it. The reset comes ahead of the expectations so that
        // neither they nor later tests run rounding downward.
        const int rounding = std::fegetround();
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(rounding, FE_DOWNWARD);
    }
}

}  // namespace
}  // namespace junction
