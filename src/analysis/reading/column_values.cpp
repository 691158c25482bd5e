/*
 * Compares column values by a six-digit text key and tallies the distinct ones with their counts
 * and runs. Rows enter through add, which searches the entries linearly; tallies made apart are
 * joined by merge, which ignores row order, or by append, which treats the other tally as the rows
 * that follow. For append to match row-by-row adding, each entry remembers its first row and the
 * runs before it. Once tooMany_ is set it stays set, and counts gives nothing.
 */
#include "analysis/reading/column_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analysis/reading/number_field.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {

ColumnValue columnValue(std::string_view field, bool decimalComma) {
    return {parseNumberField(field, decimalComma), field};
}

NumberKey numberKey(double value) {
    // The digits start zeroed and the last one is never written, so whole arrays can be compared
    // however short the text is.
    NumberKey key;
    if (value == 0)
        value = 0;  // -0 is 0
    if (std::isnan(value)) {
        // A fixed text, so that NaNs of either sign share one key.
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

bool ValueTally::same(const Entry& entry, const ColumnValue& value, const NumberKey& key) const {
    return value.number && entry.number ? entry.key == key : entry.text == value.text;
}

std::optional<std::size_t> ValueTally::find(const Entry& entry) const {
    const ColumnValue value{entry.number, entry.text};
    for (std::size_t e = 0; e < values_.size(); ++e) {
        if (same(values_[e], value, entry.key))
            return e;
    }
    return std::nullopt;
}

void ValueTally::add(const ColumnValue& value) {
    if (tooMany_)
        return;
    const std::size_t row = rows_++;
    if (!value.number) {
        numeric_ = false;
        firstTextRow_ = std::min(firstTextRow_, row);
    }
    const NumberKey key = value.number ? numberKey(*value.number) : NumberKey{};
    for (std::size_t e = 0; e < values_.size(); ++e) {
        Entry& entry = values_[e];
        if (same(entry, value, key)) {
            ++entry.count;
            // A new run starts when the entry differs from the last one counted; after a merge
            // last_ is SIZE_MAX, so the next value starts one too.
            runs_ += e != last_;
            last_ = e;
            return;
        }
    }
    // The entry takes runs_ before this value raises it. A value beyond the limit doesn't raise it
    // at all, and append relies on that.
    values_.push_back({std::string(value.text), value.number, key, 1, row, runs_});
    if (values_.size() > kMostListedValues) {
        tooMany_ = true;
        return;
    }
    ++runs_;
    last_ = values_.size() - 1;
}

void ValueTally::merge(const ValueTally& other) {
    numeric_ = numeric_ && other.numeric_;
    runs_ += other.runs_;
    // Merged rows have no place in this tally's order, so no run can go on from here.
    last_ = SIZE_MAX;
    tooMany_ = tooMany_ || other.tooMany_;
    for (const Entry& entry : other.values_) {
        if (tooMany_)
            return;
        if (const auto e = find(entry)) {
            values_[*e].count += entry.count;
        } else if (values_.size() == kMostListedValues) {
            tooMany_ = true;
        } else {
            values_.push_back(entry);
        }
    }
}

void ValueTally::append(const ValueTally& next) {
    if (tooMany_ || next.rows_ == 0)
        return;
    // Where each value of next stands here; a value new here that is one too many stops the
    // counting at its first row, as adding the rows one by one would.
    std::vector<std::optional<std::size_t>> found(next.values_.size());
    std::size_t distinct = values_.size();
    // Entries stand in order of first appearance, so the front one is the value of next's first
    // row.
    const bool runGoesOn = last_ != SIZE_MAX && find(next.values_.front()) == last_;
    for (std::size_t e = 0; e < next.values_.size(); ++e) {
        const Entry& entry = next.values_[e];
        found[e] = find(entry);
        if (found[e])
            continue;
        if (distinct == kMostListedValues) {
            tooMany_ = true;
            // Only text up to the overflowing row may clear numeric_, since add would have counted
            // nothing after it.
            numeric_ = numeric_ && next.firstTextRow_ > entry.firstRow;
            runs_ += entry.runsBefore - (runGoesOn && entry.firstRow > 0 ? 1 : 0);
            return;
        }
        ++distinct;
    }
    if (next.tooMany_) {
        // Unreachable: of more values than are listed, more than fit here are new.
        tooMany_ = true;
        return;
    }
    numeric_ = numeric_ && next.numeric_;
    if (next.firstTextRow_ != SIZE_MAX)
        firstTextRow_ = std::min(firstTextRow_, rows_ + next.firstTextRow_);
    // A run across the border was counted on both sides: A B followed by B C has 2 + 2 - 1 = 3
    // runs, and C, with 1 run before it in next, ends up with 1 + 1 = 2.
    const std::size_t runs = runs_ - (runGoesOn ? 1 : 0);
    for (std::size_t e = 0; e < next.values_.size(); ++e) {
        const Entry& entry = next.values_[e];
        if (found[e]) {
            values_[*found[e]].count += entry.count;
        } else {
            // New entries are recorded too, because next.last_ may be one of them and is
            // translated through found below.
            found[e] = values_.size();
            values_.push_back(entry);
            values_.back().firstRow += rows_;
            values_.back().runsBefore += runs;
        }
    }
    runs_ = runs + next.runs_;
    last_ = *found[next.last_];
    rows_ += next.rows_;
}

std::vector<ValueCount> ValueTally::counts() const {
    std::vector<ValueCount> counts;
    if (tooMany_)
        return counts;
    for (const Entry& entry : values_)
        counts.push_back({entry.text, entry.number.value_or(0), entry.count});
    // Text entries carry 0 as their number, so sorting by number makes sense only when all are
    // numbers.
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
