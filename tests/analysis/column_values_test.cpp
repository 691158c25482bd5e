/*
 * Checks that a column's values can be tallied in parts and joined without changing the result.
 * Fields are turned into values and added to a tally one by one; the same column is cut at each
 * possible place, the second tally is appended to the first, and the outcome is held against one
 * tally of the whole. Order matters, since a tally stops counting at the first value beyond the
 * twenty it lists.
 */
#include "analysis/reading/column_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace junction::analysis {
namespace {

// Takes the fields from first up to but not including end, so equal bounds give the tally of no
// rows.
ValueTally tallyOf(const std::vector<std::string>& fields, std::size_t first, std::size_t end) {
    ValueTally tally;
    for (std::size_t i = first; i < end; ++i)
        tally.add(columnValue(fields[i], false));
    return tally;
}

// The lists are compared in order and by their text, so a join must also keep the same spelling
// and the same sequence.
void expectSameTallies(const ValueTally& a, const ValueTally& b) {
    EXPECT_EQ(a.tooMany(), b.tooMany());
    EXPECT_EQ(a.numeric(), b.numeric());
    EXPECT_EQ(a.runs(), b.runs());
    const std::vector<ValueCount> x = a.counts();
    const std::vector<ValueCount> y = b.counts();
    ASSERT_EQ(x.size(), y.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(x[i].text, y[i].text);
        EXPECT_EQ(x[i].count, y[i].count);
    }
}

std::vector<std::string> numbers(int first, int count) {
    std::vector<std::string> fields;
    for (int i = first; i < first + count; ++i)
        fields.push_back(std::to_string(i));
    return fields;
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The rows of a column tallied in two parts, the second appended to the first, count what one
// tally of every row counts: wherever the parts meet, whatever values each holds.
TEST(ValueTally, AppendedPartsCountWhatOneTallyCounts) {
    // Some tables cross the limit only when joined: 0 to 14 followed by 5 to 24 hold 15 and 20
    // values, neither beyond twenty, but 25 between them.
    struct Case {
        const char* name;
        std::vector<std::string> fields;
    } const cases[] = {
        {"a few values in runs", {"1", "1", "2", "2", "2", "1", "3", "3"}},
        {"numbers written otherwise", {"1e3", "1000", "1.00000E+03", "1e4", "10000.0004", "1e3"}},
        {"texts and numbers", {"a", "1", "b", "a", "1.0", "b", "c"}},
        {"twenty values, then more", joined({numbers(0, 20), numbers(0, 20), numbers(20, 5)})},
        {"a value for every row, a text after the twenty-first",
         joined({numbers(0, 25), {"n/a"}, numbers(25, 5)})},
        {"a text at the twenty-first value", joined({numbers(0, 20), {"n/a"}, numbers(20, 3)})},
        {"a text before the twenty-first value",
         joined({numbers(0, 10), {"n/a"}, numbers(10, 15)})},
        {"values shared by the parts, more than listed in all",
         joined({numbers(0, 15), numbers(5, 15), numbers(10, 15)})},
        {"one value held long", joined({{"7", "7", "7", "7"}, {"7", "7"}, {"8"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ValueTally whole = tallyOf(c.fields, 0, c.fields.size());
        // Both ends are included, so an empty tally is appended to a full one and a full one to an
        // empty one.
        for (std::size_t split = 0; split <= c.fields.size(); ++split) {
            SCOPED_TRACE(split);
            ValueTally parts = tallyOf(c.fields, 0, split);
            // Flags cannot simply be combined here. With 0 to 24, "n/a", 25 to 29 cut after ten
            // rows, the second part meets the text as its sixteenth value, yet the whole had
            // stopped counting at 20, before the text.
            parts.append(tallyOf(c.fields, split, c.fields.size()));
            expectSameTallies(parts, whole);
            // Counting goes on after the join as after any row.
            ValueTally more = parts;
            ValueTally wholeMore = whole;
            for (const char* field : {"1", "zz", "1"}) {
                more.add(columnValue(field, false));
                wholeMore.add(columnValue(field, false));
            }
            expectSameTallies(more, wholeMore);
        }
    }
}

TEST(ValueTally, StopsCountingAtTheFirstValueBeyondThoseListed) {
    const std::vector<std::string> fields = joined({numbers(0, 21), {"text"}});
    const ValueTally tally = tallyOf(fields, 0, fields.size());
    EXPECT_TRUE(tally.tooMany());
    // Once there are too many values the list is dropped and distinct() is 0, so tooMany() has to
    // be asked before a zero is read as an empty column.
    EXPECT_TRUE(tally.counts().empty());
    EXPECT_EQ(tally.distinct(), 0u);
    // The text came after the counting stopped.
    EXPECT_TRUE(tally.numeric());
    // No two neighbours among the 22 fields are equal, yet runs() stays at 20: it stops with the
    // counting.
    EXPECT_EQ(tally.runs(), 20u);
}

}  // namespace
}  // namespace junction::analysis
