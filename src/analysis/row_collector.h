#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/data_error.h"
#include "analysis/data_row.h"
#include "analysis/measured_table.h"

namespace junction::analysis {

// Collects the data rows of one table: a good row joins the table; a bad one ends the reading
// with a DataError, or with skipBadLines is skipped and counted.
class RowCollector {
public:
    RowCollector(std::string_view text, const TableReadOptions& options) : options_(options) {
        // One row per line at most: reserving that spares the copies of a growing table.
        const std::size_t lines =
            static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        table_.voltage_V.reserve(lines);
        table_.capacitance_F.reserve(lines);
    }

    void add(const RowReading& row, std::size_t line) {
        if (row.problem) {
            reject(line, *row.problem);
        } else {
            table_.voltage_V.push_back(row.point.voltage_V);
            table_.capacitance_F.push_back(row.point.capacitance_F);
        }
    }

    void reject(std::size_t line, const std::string& problem) {
        if (!options_.skipBadLines)
            throw DataError(line, problem);
        if (table_.skippedLines++ == 0)
            table_.firstSkippedLine = line;
    }

    bool empty() const noexcept { return table_.voltage_V.empty(); }

    // For a message about the whole table: how many lines were skipped, if any.
    std::string skippedText() const {
        if (table_.skippedLines == 0)
            return {};
        return " (" + std::to_string(table_.skippedLines) + " bad " +
               (table_.skippedLines == 1 ? "line" : "lines") + " skipped)";
    }

    MeasuredTable finish(std::size_t lineCount) {
        table_.lineCount = lineCount;
        // Only a table that lost many lines (metadata, skipped rows) is worth a copy.
        if (table_.voltage_V.capacity() / 8 > table_.voltage_V.size()) {
            table_.voltage_V.shrink_to_fit();
            table_.capacitance_F.shrink_to_fit();
        }
        return std::move(table_);
    }

private:
    const TableReadOptions& options_;
    MeasuredTable table_;
};

}  // namespace junction::analysis
