/*
 * Checks the way from a meter's column headers to a capacitance: headers become quantities with a
 * factor to SI units, rows of these become Cp or Cs with the dissipation D, and D is then judged
 * over the fit range and over frequency. A failed conversion is told by a text in the problem
 * field, while a warning or note that does not apply is an empty optional. The tests share no
 * state, and those that run a table name the case in a SCOPED_TRACE, so a failure shows which row
 * broke.
 */
#include "analysis/fit/capacitance_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace junction::analysis {
namespace {

// The spellings vary on purpose: either letter case, round or square brackets, blanks around the
// header, a suffix as in "V_detector", and theta as a Greek letter in both cases.
TEST(CapacitanceModel, RecognisesMeterColumnsWithTheirUnits) {
    using Q = ImpedanceQuantity;
    // An angle without a unit is read as degrees, hence the factor pi/180, about 0.01745; the
    // header that says rad keeps 1. The other headers without a unit count as SI already.
    constexpr double kDegree = std::numbers::pi / 180;
    struct Case {
        const char* header;
        Q quantity;
        double toSi;
    } const cases[] = {
        {"Cp [F]", Q::ParallelCapacitance, 1},
        {"cs(pF)", Q::SeriesCapacitance, 1e-12},
        {"C_p", Q::ParallelCapacitance, 1},
        {"D", Q::Dissipation, 1},
        {"G(S)", Q::Conductance, 1},
        {"G [uS]", Q::Conductance, 1e-6},
        {"Rs", Q::SeriesResistance, 1},
        {"R", Q::SeriesResistance, 1},
        {"Rp [MOhm]", Q::ParallelResistance, 1e6},
        {"X", Q::Reactance, 1},
        {"|Z| [kOhm]", Q::Impedance, 1e3},
        {"theta", Q::PhaseAngle, kDegree},
        {"\u0398", Q::PhaseAngle, kDegree},
        {"\u03b8 [rad]", Q::PhaseAngle, 1},
        {"Freq [kHz]", Q::Frequency, 1e3},
        {"V_detector", Q::Voltage, 1},
        {" Vbias (V) ", Q::Voltage, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const ImpedanceHeader header = impedanceColumnNamed(c.header);
        ASSERT_TRUE(header.column) << header.problem;
        EXPECT_EQ(header.column->quantity, c.quantity);
        EXPECT_DOUBLE_EQ(header.column->toSi, c.toSi);
    }
    // An unknown name gives neither a column nor a problem, so it can be told from a known name
    // whose unit belongs to another quantity: that one gives no column but a problem quoting the
    // header.
    EXPECT_FALSE(impedanceColumnNamed("Temperature").column);
    EXPECT_TRUE(impedanceColumnNamed("Temperature").problem.empty());
    const ImpedanceHeader wrongUnit = impedanceColumnNamed("G [pF]");
    EXPECT_FALSE(wrongUnit.column);
    EXPECT_EQ(wrongUnit.problem, "\"G [pF]\": pF is no unit of a conductance");
}

// Hand values: Cs = 100 pF with D = 0.5 is Cp = 80 pF; at 10 kHz a Cp of 100 pF beside
// G = pi uS has D = 0.5, so Cs = 125 pF; at 1 kHz X = -159154.943... ohm is Cs = 1 nF, and with
// R = X / 2 D = 0.5, Cp = 0.8 nF; |Z| = 200 ohm at -60 degrees is R = 100 ohm, X = -173.2 ohm,
// D = 1/sqrt(3), Cs = 918.881 nF, Cp = 689.161 nF.
TEST(CapacitanceModel, ConvertsBetweenTheModelsAgainstHandValues) {
    // The hand values rest on Cp = Cs / (1 + D^2), here 100 pF / 1.25 = 80 pF. With G, D = G / (2
    // pi f Cp) = 3.14e-6 / 6.28e-6 = 0.5. With R and X, D = R / |X| and Cs = -1 / (2 pi f X),
    // which is why the reactance and the phase of a capacitor are negative here.
    const std::vector<double> cs{100e-12};
    const std::vector<double> cp{80e-12};
    const std::vector<double> cp100{100e-12};
    const std::vector<double> d{0.5};
    const std::vector<double> g{std::numbers::pi * 1e-6};
    const std::vector<double> x{-159154.94309189535};
    const std::vector<double> r{79577.471545947673};
    const std::vector<double> z{200};
    const std::vector<double> theta{-60 * std::numbers::pi / 180};
    const std::vector<double> f10k{1e4};
    // The frequency_Hz of a case is the one given apart from the file, while rows may carry a
    // frequency column. Two cases differ in nothing else and must both give 125 pF.
    struct Case {
        const char* name;
        ImpedanceRows rows;
        CapacitanceModel model;
        std::optional<double> frequency_Hz;
        double capacitance_F;
        double dissipation;
    } const cases[] = {
        {"Cs, D to Cp",
         {.seriesCapacitance_F = cs, .dissipation = d},
         CapacitanceModel::Parallel,
         {},
         80e-12,
         0.5},
        {"Cp, D to Cs",
         {.parallelCapacitance_F = cp, .dissipation = d},
         CapacitanceModel::Series,
         {},
         100e-12,
         0.5},
        {"Cp, G to Cs, frequency column",
         {.parallelCapacitance_F = cp100, .conductance_S = g, .frequency_Hz = f10k},
         CapacitanceModel::Series,
         {},
         125e-12,
         0.5},
        {"Cp, G to Cs, frequency given",
         {.parallelCapacitance_F = cp100, .conductance_S = g},
         CapacitanceModel::Series,
         1e4,
         125e-12,
         0.5},
        {"Cp, G kept",
         {.parallelCapacitance_F = cp100, .conductance_S = g},
         CapacitanceModel::Parallel,
         1e4,
         100e-12,
         0.5},
        {"R, X to Cs",
         {.seriesResistance_Ohm = r, .reactance_Ohm = x},
         CapacitanceModel::Series,
         1e3,
         1e-9,
         0.5},
        {"R, X to Cp",
         {.seriesResistance_Ohm = r, .reactance_Ohm = x},
         CapacitanceModel::Parallel,
         1e3,
         0.8e-9,
         0.5},
        {"Z, theta to Cs",
         {.impedance_Ohm = z, .phase_rad = theta},
         CapacitanceModel::Series,
         1e3,
         918.881e-9,
         0.577350},
        {"Z, theta to Cp",
         {.impedance_Ohm = z, .phase_rad = theta},
         CapacitanceModel::Parallel,
         1e3,
         689.161e-9,
         0.577350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModelCapacitance out = modelCapacitance(c.rows, c.model, c.frequency_Hz);
        ASSERT_TRUE(out.problem.empty()) << out.problem;
        // The size is asserted before the element is read, since indexing an empty vector is
        // undefined.
        ASSERT_EQ(out.capacitance_F.size(), 1u);
        // The expected values are written to about six digits; rounding 918.881 nF alone can cost
        // 5e-7 of it, so a bound of 2e-6 lets that pass and little more.
        EXPECT_NEAR(out.capacitance_F[0], c.capacitance_F, 2e-6 * c.capacitance_F);
        ASSERT_EQ(out.dissipation.size(), 1u);
        EXPECT_NEAR(out.dissipation[0], c.dissipation, 2e-6);
    }
}

// No case gives a frequency, yet only the second complains of that alone: the columns are judged
// first, so X without R is told as missing columns.
TEST(CapacitanceModel, SaysWhatAConversionLacks) {
    const std::vector<double> cp{100e-12};
    const std::vector<double> g{1e-6};
    const std::vector<double> x{-159.15};
    struct Case {
        const char* name;
        ImpedanceRows rows;
        CapacitanceModel model;
        const char* problem;
    } const cases[] = {
        {"Cp alone to Cs",
         {.parallelCapacitance_F = cp},
         CapacitanceModel::Series,
         "the series capacitance from Cp needs D, or G (with Cp) or Rs (with Cs) and the "
         "frequency"},
        {"Cp, G without frequency",
         {.parallelCapacitance_F = cp, .conductance_S = g},
         CapacitanceModel::Series,
         "the capacitance from Cp, G needs the frequency: a frequency column or --frequency"},
        {"X alone",
         {.reactance_Ohm = x},
         CapacitanceModel::Series,
         "no capacitance: the file needs Cp or Cs, or R and X, or Z and theta columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modelCapacitance(c.rows, c.model, {}).problem, c.problem);
    }
    // Cp itself needs no frequency: D is then unknown, not a fault.
    const ModelCapacitance kept = modelCapacitance(
        {.parallelCapacitance_F = cp, .conductance_S = g}, CapacitanceModel::Parallel, {});
    EXPECT_TRUE(kept.problem.empty());
    // Compared exactly: a capacitance already in the wanted model must come through unscaled.
    EXPECT_EQ(kept.capacitance_F, cp);
    EXPECT_TRUE(kept.dissipation.empty());
}

TEST(CapacitanceModel, WarnsWhereDissipationDistortsTheFitRange) {
    // Between -40 V and -20 V lie D = 0.02, 0.2 and 0.05, so one point exceeds 0.1. The 4 % is D^2
    // = 0.04, the amount by which Cs / Cp = 1 + D^2 departs from one.
    const std::vector<double> v{-10, -20, -30, -40, -50};
    const std::vector<double> d{0.01, 0.02, 0.2, 0.05, 0.3};
    EXPECT_EQ(dissipationWarning(v, d, -40, -20).value_or(""),
              "D exceeds 0.1 at 1 point of the fit range, up to 0.2 at -30 V: a resistance "
              "distorts C (Cp and Cs differ by 4 % there)");
    // The ends of the range belong to it: the second point counted is the 0.3 at -50 V itself.
    EXPECT_EQ(dissipationWarning(v, d, -50, -10).value_or("").substr(0, 31),
              "D exceeds 0.1 at 2 points of th");
    EXPECT_FALSE(dissipationWarning(v, d, -25, -10));
}

TEST(CapacitanceModel, TellsSeriesResistanceFromLeakageByTheTrendOfD) {
    // Two points at each of three frequencies, so a trend has to show through their scatter. A
    // series resistance makes D = 2 pi f Rs Cs grow with frequency, a leakage makes D = G / (2 pi
    // f Cp) fall; the last case peaks in the middle and ends where it began, which is neither.
    const std::vector<double> f{1e3, 1e3, 1e4, 1e4, 1e5, 1e5};
    struct Case {
        const char* name;
        std::vector<double> d;
        const char* cause;  // empty: no note
    } const cases[] = {
        {"rising", {0.01, 0.01, 0.05, 0.07, 0.3, 0.4}, "series resistance"},
        {"falling", {0.5, 0.3, 0.05, 0.04, 0.01, 0.001}, "leakage"},
        {"no trend", {0.01, 0.02, 0.5, 0.5, 0.02, 0.01}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto note = dissipationTrend(f, c.d);
        if (*c.cause == '\0') {
            EXPECT_FALSE(note);
        } else {
            ASSERT_TRUE(note);
            EXPECT_NE(note->find(c.cause), std::string::npos) << *note;
        }
    }
    // With a single frequency there is no trend to read, though D doubles between the two points.
    const std::vector<double> one{1e3, 1e3};
    const std::vector<double> d{0.1, 0.2};
    EXPECT_FALSE(dissipationTrend(one, d));
}

}  // namespace
}  // namespace junction::analysis
