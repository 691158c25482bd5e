/*
 * Completes a table whose rows are already read: lists the lines outside its blocks, orders its
 * groups, and words the hint and warnings that help a user pick one sweep. The functions do not
 * call one another; each works on the shared MeasuredTable. The texts draw on the column summaries
 * and leave out columns flagged tooMany.
 */
#include "analysis/table_account.h"

#include <algorithm>

#include "analysis/column_values.h"
#include "analysis/printable_text.h"

namespace junction::analysis {

namespace {

// The name comes from the table's own text, so it passes through printableText before it enters a
// message; without a name the number stands alone.
std::string columnName(const ColumnSummary& column) {
    std::string text = "column " + std::to_string(column.number);
    if (!column.name.empty())
        text += " (" + printableText(column.name) + ")";
    return text;
}

}  // namespace

void accountForMetadata(MeasuredTable& table) {
    // The first line not yet accounted for. Blocks must come in ascending order: in 20 lines,
    // blocks 4-10 and 13-20 leave the ranges 1-3 and 11-12.
    std::size_t next = 1;
    for (const TableBlock& block : table.blocks) {
        if (block.firstLine > next)
            table.metadata.push_back({next, block.firstLine - 1});
        next = block.lastLine + 1;
    }
    // Without blocks this takes the whole text as one range; with no lines it adds nothing.
    if (table.lineCount >= next)
        table.metadata.push_back({next, table.lineCount});
    // The ranges are appended and the count is added to, so a second call on the same table would
    // count twice.
    for (const LineRange& range : table.metadata)
        table.metadataLines += range.last - range.first + 1;
}

// What the --where columns hold, to choose a value from.
std::string whereHint(const MeasuredTable& table, const std::vector<RowCondition>& conditions) {
    std::string text;
    for (const ColumnSummary& column : table.columns) {
        const bool asked = std::any_of(conditions.begin(), conditions.end(), [&](const auto& c) {
            return c.column.byName() ? c.column.name == column.name
                                     : c.column.number == column.number;
        });
        // The hint comes back empty when no asked column can be listed.
        if (!asked || column.tooMany)
            continue;
        text += "; " + columnName(column) + " holds ";
        for (std::size_t i = 0; i < column.values.size(); ++i)
            text += (i ? ", " : "") + printableText(valueText(column.values[i], column.numeric));
    }
    return text;
}

void sortGroups(MeasuredTable& table, std::vector<GroupKey> groups, std::string name) {
    table.groupColumnName = std::move(name);
    // A single key that is not a number makes the whole set text, kept in order of arrival.
    const bool numeric =
        std::all_of(groups.begin(), groups.end(), [](const GroupKey& key) { return key.numeric; });
    // order maps a new place to the old index, and rank is its inverse. Groups 300, 100, 200 give
    // order 1, 2, 0 and rank 2, 0, 1.
    std::vector<std::uint32_t> order(groups.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (numeric) {
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return groups[a].number < groups[b].number;
        });
    } else {
        // Clears the flag on the keys that did parse, so that a mixed set is not treated partly as
        // numbers.
        for (GroupKey& key : groups)
            key.numeric = false;
    }
    std::vector<std::uint32_t> rank(groups.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        rank[order[i]] = i;
        table.groups.push_back(groups[order[i]]);
    }
    // Rows hold indices into the unsorted groups, so each must be below groups.size() here.
    for (std::uint32_t& group : table.group)
        group = rank[group];
}

// Several sweeps read as one curve, unless the user chose.
void addSweepWarnings(MeasuredTable& table, const TableReadOptions& options) {
    if (!options.where.empty() || options.groupBy)
        return;
    for (const ColumnSummary& column : table.columns) {
        const std::size_t distinct = column.values.size();
        std::size_t rows = 0;
        for (const ValueCount& value : column.values)
            rows += value.count;
        // A setpoint repeats: in runs, one sweep after another, or in turn at every
        // voltage. A measured quantity read to few digits jumps between its values.
        const bool inRuns = column.runs == distinct;
        // At least 90 % of the rows start a new run, in whole numbers: three values taken in turn
        // over 60 rows make 60 runs, and 600 >= 540. Three blocks of 20 equal rows make 3 runs and
        // count as inRuns instead.
        const bool inTurn = 10 * column.runs >= 9 * rows;
        // A constant column is no sweep, and values must occur twice on average to count as
        // repeating.
        if (column.tooMany || distinct < 2 || rows < 2 * distinct || !(inRuns || inTurn))
            continue;
        // The bare name or number, as it goes into the suggested options.
        const std::string name =
            column.name.empty() ? std::to_string(column.number) : printableText(column.name);
        std::string values;
        for (std::size_t i = 0; i < distinct && i < 3; ++i)
            values += (i ? ", " : "") + printableText(valueText(column.values[i], column.numeric));
        if (distinct > 3)
            values += ", ...";
        table.warnings.push_back(columnName(column) + " takes " + std::to_string(distinct) +
                                 " values (" + values + ") over the rows: they may be " +
                                 "several sweeps in one curve; choose one with --where " + name +
                                 "=VALUE or analyse each with --group-by " + name);
    }
    std::size_t used = 0;
    for (const TableBlock& block : table.blocks)
        used += block.used;
    if (used > 1 && !options.block) {
        table.warnings.push_back(std::to_string(used) +
                                 " blocks are analysed as one curve; choose one with "
                                 "--block N");
    }
}

}  // namespace junction::analysis
