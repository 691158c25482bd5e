#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace junction::analysis {

// Which two columns of a table hold the voltage and the capacitance: by 1-based number, or by
// their names in a header line.
struct ColumnChoice {
    bool byName = false;
    std::size_t voltageNumber = 1;
    std::size_t capacitanceNumber = 2;
    std::string voltageName;
    std::string capacitanceName;
};

struct TableReadOptions {
    ColumnChoice columns;
    double unitsPerFarad = 1;  // of the capacitance column: 1e12 for picofarads
    bool skipBadLines = false;
};

// The data rows of a measured table in file order.
struct MeasuredTable {
    std::vector<double> voltage_V;
    std::vector<double> capacitance_F;
    std::size_t skippedLines = 0;      // with skipBadLines: lines that were not good data
    std::size_t firstSkippedLine = 0;  // 0 when none was skipped
    std::size_t lineCount = 0;         // lines of the whole text
};

}  // namespace junction::analysis
