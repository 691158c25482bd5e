/*
 * Shifts or scales the table of a synthetic junction the way a wrong unit, a wrong area or a
 * misplaced fit range would, and compares the warnings of the analysis with the expected texts.
 * Each case goes the same way: a fresh table is built, its columns are distorted in place,
 * settings and error context are filled to match, and the sorted curve is analysed. Only the
 * junction is shared between the cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/synthetic_cv.h"

namespace junction::analysis {
namespace {

using testing::SyntheticJunction;
using testing::syntheticTable;

// Results no junction can give are named with their likely cause; the analysis still
// finishes, its numbers as they are.
TEST(Plausibility, ImpossibleResultsAreNamedWithTheirCause) {
    // The expected numbers follow from the undistorted junction. W goes as A / C, so 3.19e+05 um
    // under a capacitance factor of 1e-6 means a true 0.319 um. N goes as C^2 / A^2, so 1e+40
    // under a factor of 1e12 means about 1e+16 cm^-3. A voltage shift moves the intercept by the
    // same amount: 0.8 + 29 = 29.8 V, and 0.8 - 21 = -20.2 V.
    struct Case {
        const char* name;
        double capacitanceScale;  // the capacitances as read, over the true ones
        double voltageShift_V;    // added to every voltage
        double areaScale;         // the area given, over the true one
        // The unit decides how far the advice goes: a depth of 3.19e+05 um read as pF names uF,
        // while the same depth read as F names no other unit, only the options to check.
        std::string unitRead;
        double unitsPerFarad;
        std::vector<std::string> warnings;
    } const cases[] = {
        {"plausible", 1, 0, 1, "F", 1, {}},
        {"picofarads read as farads",
         1e12,
         0,
         1,
         "F",
         1,
         {"the depth W = eps0 ER A / C runs from 3.19e-13 um to 8.71e-13 um over the fit range, "
          "below 1 nm, less than an atom: the capacitances may be in pF (--capacitance-unit "
          "pF), or the area wrong (--area)",
          "N = 1e+40 cm^-3 is more than the atoms of a solid (about 5e22 cm^-3): check "
          "--capacitance-unit and --area"}},
        {"microfarads read as picofarads",
         1e-6,
         0,
         1,
         "pF",
         1e12,
         {"the depth W = eps0 ER A / C runs from 3.19e+05 um to 8.71e+05 um over the fit "
          "range, beyond 10 mm, more than any wafer: the capacitances may be in uF "
          "(--capacitance-unit uF), or the area wrong (--area)"}},
        {"an area a million times too large",
         1,
         0,
         1e6,
         "F",
         1,
         {"the depth W = eps0 ER A / C runs from 3.19e+05 um to 8.71e+05 um over the fit range, "
          "beyond 10 mm, more than any wafer: check --capacitance-unit and --area"}},
        {"an intercept far in forward bias",
         1,
         29,
         1,
         "F",
         1,
         {"V_bi = 29.8 V is not a built-in potential (outside 0 V to 5 V): the fit range may lie "
          "past full depletion, in forward saturation or on a second doping step"}},
        {"a negative intercept",
         1,
         -21,
         1,
         "F",
         1,
         {"V_bi = -20.2 V is not a built-in potential (outside 0 V to 5 V): the fit range may lie "
          "past full depletion, in forward saturation or on a second doping step"}},
    };
    const SyntheticJunction junction;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuredTable table = syntheticTable(junction, -5, 0, 51);
        for (double& capacitance : table.capacitance_F)
            capacitance *= c.capacitanceScale;
        for (double& voltage : table.voltage_V)
            voltage += c.voltageShift_V;
        AnalysisSettings settings;
        settings.sample = junction.sample;
        settings.sample.area_m2 *= c.areaScale;
        // Wide enough for the shifted tables too, which run from 24 V to 29 V and from -26 V to
        // -21 V, so the range leaves out no point.
        settings.fitRange = VoltageRange{-100, 100};
        ErrorContext context;
        context.capacitanceUnit = c.unitRead;
        context.unitsPerFarad = c.unitsPerFarad;
        const Analysis analysis = analyzeCurve(sortedCurve(table), settings, context);
        // Whole lists are compared: an extra, missing or reordered warning fails the case, and the
        // plausible one must give none.
        EXPECT_EQ(analysis.warnings, c.warnings);
    }
}

}  // namespace
}  // namespace junction::analysis
