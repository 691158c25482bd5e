#pragma once

#include "platform/numbers/floating_point.h"

namespace junction {

// The outside operations of a sweep: the chart's series, the result log and the math-error box.
// The window implements them with its widgets; tests and the command line with recorders.
class SweepOutput : public MathErrorReport {
public:
    // Empties the sweep's chart series.
    virtual void clearPoints() = 0;
    // Adds the chart point (X, Y) with an empty label in the series' own colour.
    virtual void addPoint(double x, double y) = 0;
    // Appends the result line of (voltage, value) to the log.
    virtual void appendResultLine(double voltage, double value) = 0;

protected:
    ~SweepOutput() = default;
};

}  // namespace junction
