#include "junction/junction_parameters.h"

#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "support/sweep_recorder.h"
#include "support/worked_example.h"

namespace junction {
namespace {

using testing::bits;
using testing::recordSweep;
using testing::workedExample;

TEST(JunctionParameters, WorkedExampleChargeProductAndAreaFactor) {
    const JunctionParameters p = readJunctionParameters(workedExample(), ".");
    EXPECT_EQ(bits(chargeProduct(p.permittivity, p.donorDensity)), 0x3E86A79C53D85A50u);
    EXPECT_EQ(bits(areaFactor(p.contactArea)), 0x3E112E0BE826D695u);
}

TEST(JunctionParameters, ChargeProductOrAreaFactorBeyondTheDoubleRangeOverflows) {
    EXPECT_THROW(chargeProduct(1e300, 1e300), EOverflow);
    EXPECT_EQ(chargeProduct(1e-300, 1e-300), 0.0);  // underflow is silent
}

// Each field in turn holds a bad text, and every later field another one: the error quotes the
// first, so no later field was converted, and the chart was never cleared.
TEST(JunctionParameters, FirstFailureEndsTheReadBeforeTheChartIsCleared) {
    for (int field = 0; field < 6; ++field) {
        SCOPED_TRACE(field);
        FieldTexts texts = workedExample();
        for (int later = field; later < 6; ++later)
            texts[later] = "bad" + std::to_string(later);
        const auto recorder = recordSweep(SweepKind::Capacitance, texts);
        EXPECT_EQ(recorder.Transcript(),
                  std::vector<std::string>{"error 'bad" + std::to_string(field) +
                                           "' は浮動小数点数ではありません"});
    }
}

// A value beyond the double range overflows when it is narrowed: before the next field is read
// for the first five fields, after the chart has been cleared for the end voltage.
TEST(JunctionParameters, OverflowOfEachFieldInTurn) {
    const std::string overflow = "error 浮動小数点数のオーバーフロー";
    for (int field = 0; field < 6; ++field) {
        SCOPED_TRACE(field);
        FieldTexts texts = workedExample();
        texts[field] = field % 2 ? "-1e400" : "1e400";
        for (int later = field + 1; later < 6; ++later)
            texts[later] = "bad";
        for (SweepKind kind : {SweepKind::Capacitance, SweepKind::InverseSquare}) {
            const auto recorder = recordSweep(kind, texts);
            const std::vector<std::string> expected =
                field < 5 ? std::vector<std::string>{overflow}
                          : std::vector<std::string>{"clear", overflow};
            EXPECT_EQ(recorder.Transcript(), expected);
        }
    }
}

TEST(JunctionParameters, EmptyFieldsFailOnTheFirst) {
    const auto recorder = recordSweep(SweepKind::InverseSquare, FieldTexts{});
    EXPECT_EQ(recorder.Transcript(),
              std::vector<std::string>{"error '' は浮動小数点数ではありません"});
}

}  // namespace
}  // namespace junction
