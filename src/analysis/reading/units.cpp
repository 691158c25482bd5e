/*
 * Looks up how many of a named unit make one base unit, and parses an area with its unit into
 * square metres. Both tables hold factors to divide by, so a smaller unit has a larger factor. An
 * area that cannot be used comes back with a message in problem instead of a number.
 */
#include "analysis/reading/units.h"

#include <cmath>

#include "analysis/reading/number_field.h"

namespace junction::analysis {

namespace {

struct NamedUnit {
    std::string_view name;
    double perBaseUnit;
};

// "u" and "µ" both stand for micro.
constexpr NamedUnit kCapacitanceUnits[] = {
    {"F", 1.0}, {"mF", 1e3}, {"uF", 1e6}, {"\u00B5F", 1e6}, {"nF", 1e9}, {"pF", 1e12}, {"fF", 1e15},
};

constexpr NamedUnit kAreaUnits[] = {
    {"m2", 1.0}, {"cm2", 1e4}, {"mm2", 1e6}, {"um2", 1e12}, {"\u00B5m2", 1e12},
};

}  // namespace

std::optional<double> unitsPerFarad(std::string_view unit) {
    for (const NamedUnit& u : kCapacitanceUnits) {
        if (u.name == unit)
            return u.perBaseUnit;
    }
    return std::nullopt;
}

AreaReading readArea(std::string_view text) {
    const std::size_t unitStart = text.find_first_not_of("0123456789.+-eE");
    // "1e-3cm2" would otherwise lose its unit's letters to the exponent: an "e" belongs to the
    // number only where a digit or a sign follows it.
    std::size_t split = unitStart == std::string_view::npos ? text.size() : unitStart;
    // For "3em2" the search stops at "m"; stepping back over the "e" leaves "3" as the number and
    // "em2" as the unit, which is then refused as unknown.
    while (split > 0 && (text[split - 1] == 'e' || text[split - 1] == 'E'))
        --split;
    const std::string_view number = text.substr(0, split);
    std::string_view unit = text.substr(split);
    while (!unit.empty() && unit.front() == ' ')
        unit.remove_prefix(1);

    const std::string units(kAreaUnitNames);
    if (unit.empty())
        return {0, "the area needs its unit (" + units + "), as in 0.785mm2"};
    const NamedUnit* found = nullptr;
    for (const NamedUnit& u : kAreaUnits) {
        if (u.name == unit)
            found = &u;
    }
    if (!found)
        return {0, "unknown area unit \"" + std::string(unit) + "\": use " + units};
    const std::optional<double> value = parseNumberField(number, false);
    if (!value)
        return {0, "the area \"" + std::string(text) + "\" does not start with a number"};
    // "0.785mm2" gives 0.785 / 1e6 = 7.85e-7. The negated comparison also catches NaN, which area
    // <= 0 would let through.
    const double area = *value / found->perBaseUnit;
    if (!(area > 0) || !std::isfinite(area))
        return {0, "the area must be positive and finite"};
    return {area, {}};
}

}  // namespace junction::analysis
