/*
 * Compares two measured tables part by part and returns a short name for the first part that
 * differs, or an empty string. tableDifference is the entry point: it checks the row values first,
 * then the blocks and columns, and puts the block or column number before what blockDifference or
 * columnDifference returns. The search stops at the first difference, so a later one shows only
 * once the earlier is gone. Sizes are compared before elements throughout, which keeps the shared
 * index within both tables.
 */
#pragma once

#include <cmath>
#include <cstring>
#include <string>

#include "analysis/reading/measured_table.h"

// Where two tables read from one text differ: "" when they are the same in every part the
// outputs show or the analysis uses.
namespace junction::fuzz {

// With == alone, a NaN would differ from itself and 0 would equal -0. Here any two NaNs are the
// same and the sign of a zero counts, so sameDouble(0.0, -0.0) is false.
inline bool sameDouble(double a, double b) {
    return a == b ? std::signbit(a) == std::signbit(b) : std::isnan(a) && std::isnan(b);
}

inline bool sameDoubles(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameDouble(a[i], b[i]))
            return false;
    }
    return true;
}

// The order of the ranges counts: the same ranges listed in another order are a difference.
inline bool sameRanges(const std::vector<analysis::LineRange>& a,
                       const std::vector<analysis::LineRange>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].first != b[i].first || a[i].last != b[i].last)
            return false;
    }
    return true;
}

inline std::string blockDifference(const analysis::TableBlock& a, const analysis::TableBlock& b) {
    if (a.firstLine != b.firstLine || a.lastLine != b.lastLine)
        return "lines";
    if (a.rows != b.rows || a.badLines != b.badLines || a.usedRows != b.usedRows)
        return "rows";
    if (!sameRanges(a.commentLines, b.commentLines))
        return "comment lines";
    if (a.fieldCount != b.fieldCount || a.separator != b.separator ||
        a.decimalComma != b.decimalComma)
        return "shape";
    if (a.headerLine != b.headerLine || a.headerInComment != b.headerInComment ||
        a.names != b.names || a.unitsLine != b.unitsLine || a.units != b.units)
        return "header";
    if (a.repeats != b.repeats || a.used != b.used)
        return "use";
    if (a.holds.size() != b.holds.size() || a.moreHolds != b.moreHolds)
        return "holds";
    // Holds are numbered from 0 in the result, unlike blocks, which tableDifference numbers from
    // 1.
    for (std::size_t h = 0; h < a.holds.size(); ++h) {
        const analysis::VoltageHold& x = a.holds[h];
        const analysis::VoltageHold& y = b.holds[h];
        if (x.firstLine != y.firstLine || x.lastLine != y.lastLine || x.rows != y.rows ||
            !sameDouble(x.voltage_V, y.voltage_V))
            return "hold " + std::to_string(h);
    }
    return {};
}

inline std::string columnDifference(const analysis::ColumnSummary& a,
                                    const analysis::ColumnSummary& b) {
    if (a.number != b.number || a.name != b.name)
        return "name";
    if (a.numeric != b.numeric)
        return "numeric";
    if (a.tooMany != b.tooMany)
        return "too many";
    if (a.runs != b.runs)
        return "runs";
    if (a.values.size() != b.values.size())
        return "values";
    for (std::size_t v = 0; v < a.values.size(); ++v) {
        const analysis::ValueCount& x = a.values[v];
        const analysis::ValueCount& y = b.values[v];
        // The text is compared as well as the number, so "1.0" and "1" differ although they are
        // the same value. sameDouble lets two entries whose number is NaN agree.
        if (x.text != y.text || !sameDouble(x.number, y.number) || x.count != y.count)
            return "value " + std::to_string(v);
    }
    return {};
}

inline std::string tableDifference(const analysis::MeasuredTable& a,
                                   const analysis::MeasuredTable& b) {
    if (!sameDoubles(a.voltage_V, b.voltage_V))
        return "voltages";
    if (!sameDoubles(a.capacitance_F, b.capacitance_F))
        return "capacitances";
    if (a.unphysical.size() != b.unphysical.size())
        return "unphysical rows";
    // The problem text is part of the comparison, so two tables that reject the same row for
    // different reasons differ.
    for (std::size_t i = 0; i < a.unphysical.size(); ++i) {
        if (a.unphysical[i].row != b.unphysical[i].row ||
            a.unphysical[i].line != b.unphysical[i].line ||
            a.unphysical[i].problem != b.unphysical[i].problem)
            return "unphysical row " + std::to_string(i);
    }
    if (a.group != b.group || a.groups.size() != b.groups.size() ||
        a.groupColumnName != b.groupColumnName)
        return "groups";
    if (a.blocks.size() != b.blocks.size())
        return "blocks";
    for (std::size_t k = 0; k < a.blocks.size(); ++k) {
        const std::string difference = blockDifference(a.blocks[k], b.blocks[k]);
        // Adds 1 to the index, so a difference in the rows of blocks[0] reads "block 1: rows".
        if (!difference.empty())
            return "block " + std::to_string(k + 1) + ": " + difference;
    }
    if (!sameRanges(a.metadata, b.metadata) || a.metadataLines != b.metadataLines)
        return "metadata";
    if (a.skippedLines != b.skippedLines || a.firstSkippedLine != b.firstSkippedLine ||
        a.rowsLeftOutByWhere != b.rowsLeftOutByWhere || a.lineCount != b.lineCount)
        return "counts";
    if (a.columns.size() != b.columns.size())
        return "columns";
    for (std::size_t c = 0; c < a.columns.size(); ++c) {
        const std::string difference = columnDifference(a.columns[c], b.columns[c]);
        // Uses the column's own number and not its place in the list. If the two numbers
        // themselves differ, the result is "name" under the number from a.
        if (!difference.empty())
            return "column " + std::to_string(a.columns[c].number) + ": " + difference;
    }
    if (a.warnings != b.warnings)
        return "warnings";
    if (a.voltageLabel != b.voltageLabel || a.columnHint != b.columnHint ||
        a.headerNames != b.headerNames)
        return "labels";
    return {};
}

}  // namespace junction::fuzz
