#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace junction::analysis {

// How messages name the two chosen columns: `column 2 (capacitance)` or `column "Cp" ...`.
struct ColumnLabels {
    std::string voltage;
    std::string capacitance;
};

struct DataPoint {
    double voltage_V;
    double capacitance_F;
};

// Reads the voltage and capacitance fields of one data row. Gives the point, or the text of
// what is wrong with the row: a field that is not a number, a voltage that is not finite, a
// capacitance that is not positive and finite, or one so small that 1/C^2 leaves the double
// range.
struct RowReading {
    DataPoint point{};
    std::optional<std::string> problem;
};

RowReading readDataRow(std::string_view voltageField, std::string_view capacitanceField,
                       bool decimalComma, double unitsPerFarad, const ColumnLabels& labels);

}  // namespace junction::analysis
