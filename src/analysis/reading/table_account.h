#pragma once

#include <string>
#include <vector>

#include "analysis/reading/measured_table.h"

namespace junction::analysis {

// What the reader adds to a table once every line is read.

// The lines outside the blocks, as ranges and counted: the table's lineCount and blocks set.
void accountForMetadata(MeasuredTable& table);

// What the --where columns hold, to choose a value from: "; column 2 (F) holds 1000, 10000".
std::string whereHint(const MeasuredTable& table, const std::vector<RowCondition>& conditions);

// The groups in order (numbers ascending, else as they came), each row's group renumbered.
void sortGroups(MeasuredTable& table, std::vector<GroupKey> groups, std::string columnName);

// A block whose voltage sweeps its range several times: the lines of each pass, and the
// columns (0-based) that hold one value within each pass and not the same in all of them.
struct RepeatedSweeps {
    std::size_t block = 0;  // 0-based
    std::vector<LineRange> passes;
    std::vector<std::size_t> constantColumns;
    std::vector<std::string> names;  // of the block's columns, from its header
};

// Several sweeps read as one curve, unless the user chose: a voltage that comes back to sweep
// again, a column of a few values taken in turn at every voltage held, several blocks.
void addSweepWarnings(MeasuredTable& table, const TableReadOptions& options,
                      const std::vector<RepeatedSweeps>& sweeps);

}  // namespace junction::analysis
