/*
 * Completes a table after its lines are read: it finds the lines that lie outside the blocks, puts
 * groups in their final order and words the hints and warnings shown to the user. The functions
 * work on the block list, column summaries and row arrays that the reader has already filled, and
 * change the table in place. Warnings about several sweeps are left out as soon as the user has
 * chosen rows with --where or --group-by.
 */
#include "analysis/reading/table_account.h"

#include <algorithm>
#include <optional>

#include "analysis/reading/column_values.h"
#include "analysis/report/printable_text.h"

namespace junction::analysis {

namespace {

std::string columnName(const ColumnSummary& column) {
    std::string text = "column " + std::to_string(column.number);
    if (!column.name.empty())
        text += " (" + printableText(column.name) + ")";
    return text;
}

}  // namespace

void accountForMetadata(MeasuredTable& table) {
    std::size_t next = 1;
    for (const TableBlock& block : table.blocks) {
        if (block.firstLine > next)
            table.metadata.push_back({next, block.firstLine - 1});
        table.metadata.insert(table.metadata.end(), block.commentLines.begin(),
                              block.commentLines.end());
        next = block.lastLine + 1;
    }
    if (table.lineCount >= next)
        table.metadata.push_back({next, table.lineCount});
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
        // A column with too many values is left out of the hint.
        if (!asked || column.tooMany)
            continue;
        text += "; " + columnName(column) + " holds ";
        for (std::size_t i = 0; i < column.values.size(); ++i)
            text += (i ? ", " : "") + printableText(valueText(column.values[i], column.numeric));
    }
    return text;
}

// Group numbers are indices into groups until here. The rows and the group list must change
// together, or rows would point at the wrong key.
void sortGroups(MeasuredTable& table, std::vector<GroupKey> groups, std::string name) {
    table.groupColumnName = std::move(name);
    const bool numeric =
        std::all_of(groups.begin(), groups.end(), [](const GroupKey& key) { return key.numeric; });
    std::vector<std::uint32_t> order(groups.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (numeric) {
        // Sorting indices rather than keys keeps the old numbers for the renumbering below; being
        // stable, it leaves keys of equal number in the order they came.
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return groups[a].number < groups[b].number;
        });
    } else {
        // One key that is text makes the whole column text, so the order of arrival stays and no
        // key is marked as a number.
        for (GroupKey& key : groups)
            key.numeric = false;
    }
    // The inverse of order: for keys 300, 100, 200 order is 1, 2, 0 and rank is 2, 0, 1, so a row
    // of old group 0 (300) becomes group 2.
    std::vector<std::uint32_t> rank(groups.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        rank[order[i]] = i;
        table.groups.push_back(groups[order[i]]);
    }
    for (std::uint32_t& group : table.group)
        group = rank[group];
}

namespace {

// "column 2 (Freq)" as the options take it: "Freq", else "2".
std::string optionName(std::size_t index, const std::vector<std::string>& names) {
    if (index < names.size() && !names[index].empty())
        return writtenColumnName(names[index]);
    return std::to_string(index + 1);
}

std::string sweepsWarning(const RepeatedSweeps& sweeps, bool severalBlocks) {
    constexpr std::size_t kMostListed = 5;
    std::string text = severalBlocks ? "block " + std::to_string(sweeps.block + 1) + ": " : "";
    text += "the voltage sweeps " + std::to_string(sweeps.passes.size()) +
            " times over the rows (lines ";
    for (std::size_t k = 0; k < sweeps.passes.size() && k < kMostListed; ++k) {
        text += (k ? ", " : "") + std::to_string(sweeps.passes[k].first) + "-" +
                std::to_string(sweeps.passes[k].last);
    }
    text += sweeps.passes.size() > kMostListed ? ", ...)" : ")";
    const std::vector<std::size_t>& columns = sweeps.constantColumns;
    if (columns.empty())
        return text + ": choose the rows of one sweep";
    text += columns.size() == 1 ? "; column " : "; columns ";
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // Joins three columns as "2, 3 and 5" and two as "2 and 3".
        text += k == 0 ? "" : k + 1 == columns.size() ? " and " : ", ";
        text += std::to_string(columns[k] + 1);
        if (columns[k] < sweeps.names.size() && !sweeps.names[columns[k]].empty())
            text += " (" + sweeps.names[columns[k]] + ")";
    }
    // Only the first of the constant columns goes into the suggested option.
    const std::string name = optionName(columns.front(), sweeps.names);
    return text + (columns.size() == 1 ? " is" : " are") +
           " constant within each sweep: choose one with --where " + name +
           "=VALUE or analyse each with --group-by " + name;
}

// Most rows lie in runs at one voltage: each voltage held while something else changes.
bool heldAtEveryVoltage(const std::vector<double>& voltage) {
    std::size_t held = 0;
    for (std::size_t i = 0; i < voltage.size(); ++i) {
        // A row is held if it equals either neighbour, so both ends of a run count. For 0, 0, 1,
        // 1, 2 that is 4 rows of 5, short of the nine tenths asked for below.
        held += (i > 0 && voltage[i] == voltage[i - 1]) ||
                (i + 1 < voltage.size() && voltage[i] == voltage[i + 1]);
    }
    return 10 * held >= 9 * voltage.size();
}

}  // namespace

// Several sweeps read as one curve, unless the user chose.
void addSweepWarnings(MeasuredTable& table, const TableReadOptions& options,
                      const std::vector<RepeatedSweeps>& sweeps) {
    if (!options.where.empty() || options.groupBy)
        return;
    for (const RepeatedSweeps& block : sweeps)
        table.warnings.push_back(sweepsWarning(block, table.blocks.size() > 1));
    // A setpoint taken in turn at every voltage (frequencies measured one after another at
    // each bias): the column changes at almost every row while the voltage is held. A measured
    // quantity read to few digits changes too, but the voltage moves on between its rows.
    std::optional<bool> held;
    for (const ColumnSummary& column : table.columns) {
        const std::size_t distinct = column.values.size();
        std::size_t rows = 0;
        for (const ValueCount& value : column.values)
            rows += value.count;
        const bool inTurn = 10 * column.runs >= 9 * rows;
        // A column passes only with at least two values that occur twice each on average. A
        // voltage already found to sweep repeatedly has its own warning above, so this one is
        // skipped.
        if (!sweeps.empty() || column.tooMany || distinct < 2 || rows < 2 * distinct || !inTurn)
            continue;
        // Found at most once, and only when a column gets this far, since it scans all the rows.
        if (!held)
            held = heldAtEveryVoltage(table.voltage_V);
        // The voltage is the same for every column, so no later column could pass either.
        if (!*held)
            break;
        const std::string name = column.name.empty()
                                     ? std::to_string(column.number)
                                     : printableText(writtenColumnName(column.name));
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
    // Only used blocks count: a repeated block adds no rows to the curve.
    if (used > 1 && !options.block) {
        table.warnings.push_back(std::to_string(used) +
                                 " blocks are analysed as one curve; choose one with "
                                 "--block N");
    }
}

}  // namespace junction::analysis
