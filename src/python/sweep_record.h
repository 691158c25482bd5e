#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "junction/junction_parameters.h"
#include "junction/sweeps.h"

namespace junction {

// One sweep's output as the Python module hands it over: per point its voltage, value (C or
// 1/C^2), the chart's Y and the result line, in the sweep's order; and the math-error reports.
struct SweepRecord {
    std::vector<double> voltages;
    std::vector<double> values;
    std::vector<double> plotted;
    // The result lines one after another, without line breaks, and where each one ends: one
    // allocation for all of them, not one per line.
    std::string linesText;
    std::vector<std::size_t> lineEnds;
    std::vector<std::string> mathErrors;

    std::string_view line(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : lineEnds[i - 1];
        return std::string_view(linesText).substr(begin, lineEnds[i] - begin);
    }
};

// Runs the sweep as junction-sweep does, under the numeric model's floating-point setting, and
// gives the calling thread its own setting back. The error that ends a sweep is thrown (the
// Exception family); what was recorded before it is dropped with the record.
SweepRecord recordSweep(SweepKind kind, const FieldTexts& texts, std::string_view separator);

}  // namespace junction
