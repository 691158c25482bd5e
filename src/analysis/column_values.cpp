/*
 * Decides when two fields of a column hold the same value, and tallies a column's distinct values
 * with their counts and runs. Numbers are matched through a short rounded key and anything else by
 * its text. A tally grows by single values, or by joining tallies made separately: merge ignores
 * the order of the rows, while append builds on it and then repairs the run count where the two
 * parts meet. Once there are too many distinct values the list is dropped for good.
 */
#include "analysis/column_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analysis/number_field.h"
#include "results/round_trip_text.h"

namespace junction::analysis {

ColumnValue columnValue(std::string_view field, bool decimalComma) {
    return {parseNumberField(field, decimalComma), field};
}

NumberKey numberKey(double value) {
    NumberKey key;
    if (value == 0)
        value = 0;  // -0 is 0
    // Gives every NaN one key, whatever its sign or payload.
    if (std::isnan(value)) {
        std::copy_n("nan", 3, key.digits);
        return key;
    }
    // "-1.23457e+300" is 13 characters: it fits.
    std::to_chars(key.digits, key.digits + sizeof key.digits - 1, value,
                  std::chars_format::scientific, 5);
    return key;
}

bool sameValue(const ColumnValue& a, const ColumnValue& b) {
    if (a.number && b.number)
        return numberKey(*a.number) == numberKey(*b.number);
    return a.text == b.text;
}

void ValueTally::add(const ColumnValue& value) {
    // Updated before the early return, so it still covers values that arrive after counting has
    // stopped.
    numeric_ = numeric_ && value.number.has_value();
    if (tooMany_)
        return;
    const NumberKey key = value.number ? numberKey(*value.number) : NumberKey{};
    for (std::size_t e = 0; e < values_.size(); ++e) {
        Entry& entry = values_[e];
        const bool same =
            value.number && entry.number ? entry.key == key : entry.text == value.text;
        if (same) {
            ++entry.count;
            // Adds one only when the value differs from the one before: A A B A makes three runs.
            runs_ += e != last_;
            last_ = e;
            return;
        }
    }
    if (values_.size() == kMostListedValues) {
        tooMany_ = true;
        values_.clear();
        values_.shrink_to_fit();
        return;
    }
    // The text is copied because the value only views its field; later equal values keep this
    // first spelling.
    values_.push_back({std::string(value.text), value.number, key, 1});
    ++runs_;
    last_ = values_.size() - 1;
    if (first_ == SIZE_MAX)
        first_ = last_;
}

void ValueTally::merge(const ValueTally& other) {
    numeric_ = numeric_ && other.numeric_;
    // Summed up front because add() below changes runs_ as it goes.
    const std::size_t runs = runs_ + other.runs_;
    if (other.tooMany_) {
        tooMany_ = true;
        values_.clear();
        values_.shrink_to_fit();
    }
    for (const Entry& entry : other.values_) {
        if (tooMany_)
            return;
        add({entry.number, entry.text});
        // add() counted it once; the rest of its count goes to whichever entry took it.
        for (Entry& mine : values_) {
            const bool same =
                entry.number && mine.number ? mine.key == entry.key : mine.text == entry.text;
            if (same) {
                mine.count += entry.count - 1;
                break;
            }
        }
    }
    runs_ = runs;
    // The order across the two tallies is unknown, so the next value added starts a new run.
    last_ = SIZE_MAX;
}

namespace {

// A template because Entry is private to ValueTally and a free function cannot name it.
template <typename Entry>
bool sameEntry(const Entry& a, const Entry& b) {
    return a.number && b.number ? a.key == b.key : a.text == b.text;
}

}  // namespace

void ValueTally::append(const ValueTally& next) {
    const bool counted = !tooMany_ && !next.tooMany_ && next.first_ != SIZE_MAX;
    if (!counted) {
        merge(next);
        return;
    }
    const Entry nextFirst = next.values_[next.first_];
    const Entry nextLast = next.values_[next.last_];
    // Must be settled before merge(), which resets last_.
    const bool runGoesOn = last_ != SIZE_MAX && sameEntry(values_[last_], nextFirst);
    const std::size_t first = first_;
    merge(next);
    if (tooMany_)
        return;
    // The run across the join was counted in both parts: A A B followed by B A gives 2 + 2 - 1 = 3
    // runs.
    if (runGoesOn)
        --runs_;
    // Entries of next may sit at other positions here, so its last value is looked up again.
    for (std::size_t e = 0; e < values_.size(); ++e) {
        if (sameEntry(values_[e], nextLast))
            last_ = e;
        if (first == SIZE_MAX && sameEntry(values_[e], nextFirst))
            first_ = e;
    }
    if (first != SIZE_MAX)
        first_ = first;
}

std::vector<ValueCount> ValueTally::counts() const {
    std::vector<ValueCount> counts;
    // The 0 for a non-number is only a filler; it never affects the order, since sorting needs
    // numeric_.
    for (const Entry& entry : values_)
        counts.push_back({entry.text, entry.number.value_or(0), entry.count});
    if (numeric_) {
        std::stable_sort(
            counts.begin(), counts.end(),
            [](const ValueCount& a, const ValueCount& b) { return a.number < b.number; });
    }
    return counts;
}

std::string valueText(const ValueCount& value, bool numeric) {
    return numeric ? roundTripText(value.number) : value.text;
}

}  // namespace junction::analysis
