#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace junction::analysis {

// The capacitance units a table may be written in, for messages.
inline constexpr std::string_view kCapacitanceUnitNames = "F, mF, uF, nF, pF or fF";

// How many of the named unit make one farad (1e12 for "pF"); nothing for an unknown unit.
// A value divided by this exact power of ten is off the nearest double by one rounding at most.
std::optional<double> unitsPerFarad(std::string_view unit);

// The area units, for messages: an area given without one is refused, since an area off by a
// power of ten is the usual mistake in this analysis.
inline constexpr std::string_view kAreaUnitNames = "mm2, cm2, m2 or um2";

struct AreaReading {
    double area_m2 = 0;
    std::string problem;  // empty when the text was a positive area with its unit
};

// A contact area with its unit, such as "0.785mm2", "1e-3cm2", "7.85e-7m2" or "2500um2".
AreaReading readArea(std::string_view text);

}  // namespace junction::analysis
