#pragma once

#include <string>
#include <vector>

#include "analysis/measured_table.h"

namespace junction::analysis {

// What the reader adds to a table once every line is read.

// The lines outside the blocks, as ranges and counted: the table's lineCount and blocks set.
void accountForMetadata(MeasuredTable& table);

// What the --where columns hold, to choose a value from: "; column 2 (F) holds 1000, 10000".
std::string whereHint(const MeasuredTable& table, const std::vector<RowCondition>& conditions);

// The groups in order (numbers ascending, else as they came), each row's group renumbered.
void sortGroups(MeasuredTable& table, std::vector<GroupKey> groups, std::string columnName);

// Several sweeps read as one curve, unless the user chose: a column of a few values that
// repeat (a setpoint), several blocks.
void addSweepWarnings(MeasuredTable& table, const TableReadOptions& options);

}  // namespace junction::analysis
