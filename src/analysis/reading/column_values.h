#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/reading/measured_table.h"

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

// The distinct values of one column, counted while there are at most kMostListedValues: the
// first value beyond them makes the tally "too many", and nothing after it is counted.
class ValueTally {
public:
    void add(const ColumnValue& value);
    // Adds another tally's values and counts.
    void merge(const ValueTally& other);
    // Adds the tally of the rows that come right after these, exactly as adding those rows one
    // by one would have: a run may go on across, and where their values would have made this
    // tally too many, the counting stops at that row.
    void append(const ValueTally& next);
    bool tooMany() const noexcept { return tooMany_; }
    bool numeric() const noexcept { return numeric_; }
    std::size_t distinct() const noexcept { return tooMany_ ? 0 : values_.size(); }
    // Runs of equal values in the order they came: as many as values for sweeps one after
    // another, about one per row for values taken in turn.
    std::size_t runs() const noexcept { return runs_; }
    // The values with their counts, numbers ascending when all are numbers, else in order of
    // first appearance; none when there are too many.
    std::vector<ValueCount> counts() const;

private:
    struct Entry {
        std::string text;
        std::optional<double> number;
        NumberKey key;
        std::size_t count = 0;
        std::size_t firstRow = 0;    // of the rows added, where it came first
        std::size_t runsBefore = 0;  // the runs of the rows before that one
    };
    bool same(const Entry& entry, const ColumnValue& value, const NumberKey& key) const;
    std::optional<std::size_t> find(const Entry& entry) const;

    // In order of first appearance; when too many, the last is the value that made them so.
    std::vector<Entry> values_;
    std::size_t rows_ = 0;                 // rows added
    std::size_t firstTextRow_ = SIZE_MAX;  // the first row added that was not a number
    std::size_t runs_ = 0;
    std::size_t last_ = SIZE_MAX;  // the entry of the last value counted
    bool numeric_ = true;
    bool tooMany_ = false;
};

// A value as the outputs show it: the number in shortest form, else the text.
std::string valueText(const ValueCount& value, bool numeric);

}  // namespace junction::analysis
