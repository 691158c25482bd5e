/*
 * Checks how an area typed with its unit becomes square metres, and how many of a capacitance unit
 * make one farad. A refused area comes back as 0 with a message, an unknown capacitance unit as an
 * empty optional.
 */
#include "analysis/reading/units.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace junction::analysis {
namespace {

// The number is read as far as it goes and the rest is the unit. So "0,785mm2" leaves ",785mm2",
// and "5em2" leaves "em2" because no exponent digits follow the e. 1e400 overflows a double and is
// refused as not finite.
TEST(Units, AreaWithItsUnit) {
    struct Case {
        const char* text;
        double area_m2;  // 0: refused
        const char* problem;
    } const cases[] = {
        {"0.785mm2", 0.785e-6, ""},
        {"1e-3cm2", 1e-7, ""},
        {"7.85e-7m2", 7.85e-7, ""},
        {"2500um2", 2.5e-9, ""},
        {"2500\u00B5m2", 2.5e-9, ""},
        {"1E-3 cm2", 1e-7, ""},
        {"1e-9m2", 1e-9, ""},
        {"0.785", 0, "the area needs its unit (mm2, cm2, m2 or um2), as in 0.785mm2"},
        {"1e-3", 0, "the area needs its unit (mm2, cm2, m2 or um2), as in 0.785mm2"},
        {"0.785mm", 0, "unknown area unit \"mm\": use mm2, cm2, m2 or um2"},
        {"0.785 mm^2", 0, "unknown area unit \"mm^2\": use mm2, cm2, m2 or um2"},
        {"5em2", 0, "unknown area unit \"em2\": use mm2, cm2, m2 or um2"},
        {"mm2", 0, "the area \"mm2\" does not start with a number"},
        {"0,785mm2", 0, "unknown area unit \",785mm2\": use mm2, cm2, m2 or um2"},
        {"0mm2", 0, "the area must be positive and finite"},
        {"-1mm2", 0, "the area must be positive and finite"},
        {"1e400m2", 0, "the area must be positive and finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const AreaReading reading = readArea(c.text);
        EXPECT_EQ(reading.problem, c.problem);
        // Compared within a few units in the last place, since scaling such as 2500 * 1e-12 may
        // round.
        EXPECT_DOUBLE_EQ(reading.area_m2, c.area_m2);
    }
}

// Unit names are case-sensitive: "pF" is known, "pf" is not. A value in pF is divided by 1e12 to
// get farads.
TEST(Units, CapacitanceUnits) {
    struct Case {
        const char* unit;
        std::optional<double> perFarad;
    } const cases[] = {
        {"F", 1},     {"mF", 1e3},  {"uF", 1e6},          {"\u00B5F", 1e6},   {"nF", 1e9},
        {"pF", 1e12}, {"fF", 1e15}, {"pf", std::nullopt}, {"", std::nullopt}, {"aF", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(unitsPerFarad(c.unit), c.perFarad);
    }
}

}  // namespace
}  // namespace junction::analysis
