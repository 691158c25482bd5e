#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/measured_table.h"

namespace junction::analysis {

// Values of a column compare as numbers to six significant digits where both are numbers
// (1e3 equals 1.00000E+03 and 1000.0004), else as text.
struct ColumnValue {
    std::optional<double> number;
    std::string_view text;
};
ColumnValue columnValue(std::string_view field, bool decimalComma);

// The six-digit key of a number: equal keys, equal values.
struct NumberKey {
    char digits[16] = {};
    bool operator==(const NumberKey&) const = default;
};
NumberKey numberKey(double value);

bool sameValue(const ColumnValue& a, const ColumnValue& b);

// The distinct values of one column, counted while there are at most kMostListedValues.
class ValueTally {
public:
    void add(const ColumnValue& value);
    // Adds another tally's values and counts.
    void merge(const ValueTally& other);
    // Adds the tally of the rows that come right after these: a run may go on across.
    void append(const ValueTally& next);
    bool tooMany() const noexcept { return tooMany_; }
    bool numeric() const noexcept { return numeric_; }
    std::size_t distinct() const noexcept { return values_.size(); }
    // Runs of equal values in the order they came: as many as values for sweeps one after
    // another, about one per row for values taken in turn.
    std::size_t runs() const noexcept { return runs_; }
    // The values with their counts, numbers ascending when all are numbers, else in order of
    // first appearance.
    std::vector<ValueCount> counts() const;

private:
    struct Entry {
        std::string text;
        std::optional<double> number;
        NumberKey key;
        std::size_t count = 0;
    };
    std::vector<Entry> values_;
    std::size_t runs_ = 0;
    std::size_t first_ = SIZE_MAX;  // the entry of the first value counted
    std::size_t last_ = SIZE_MAX;   // the entry of the last value counted
    bool numeric_ = true;
    bool tooMany_ = false;
};

// A value as the outputs show it: the number in shortest form, else the text.
std::string valueText(const ValueCount& value, bool numeric);

}  // namespace junction::analysis
