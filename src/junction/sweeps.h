#pragma once

#include <string_view>

#include "junction/junction_parameters.h"
#include "junction/sweep_output.h"

namespace junction {

enum class SweepKind { Capacitance, InverseSquare };

// C = S * sqrt(K / ((Vd - v) * 2)) at every sweep voltage v whose root is positive: the point
// (v, C * 1e12) and the result line of (v, C). Ends with the first error, keeping what it added.
void runCapacitanceSweep(const FieldTexts& texts, std::string_view separator, SweepOutput& out);

// y = 1 / (C * C) at every sweep voltage: the point (v, 0.1 * y) and the result line of (v, y).
void runInverseSquareSweep(const FieldTexts& texts, std::string_view separator, SweepOutput& out);

void runSweep(SweepKind kind, const FieldTexts& texts, std::string_view separator,
              SweepOutput& out);

}  // namespace junction
