#pragma once

#include "junction/sweeps.h"
#include "platform/chart/tchart.h"
#include "platform/controls.h"

namespace junction {

// Runs a sweep with the window as its outside operations: points into series 0 of the chart,
// result lines into the log on the memo, the math-error box through the application. Lines are
// inserted in one edit at the end, and before any box shows so that it repaints over them.
void runWindowSweep(SweepKind kind, const FieldTexts& texts, TChart& chart, TMemo& memo);

// Empties the log on the memo.
void clearResultLog(TMemo& memo);

}  // namespace junction
