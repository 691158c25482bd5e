/*
 * Collects the impedance quantities that stand beside the voltage in a table already read. The
 * header names and units of each used block are first matched to quantities, giving for each
 * column its index, the member it fills and its factor to SI. Only if some block has columns worth
 * reading is the text walked again, row by row in step with the table's line numbers and blocks,
 * and the values stored at the index of their row. Pointers to members let one loop serve all
 * quantities.
 */
#include "analysis/reading/impedance_columns.h"

#include <limits>
#include <optional>

#include "analysis/reading/field_splitter.h"
#include "analysis/reading/measured_table.h"
#include "analysis/reading/number_field.h"
#include "analysis/reading/text_lines.h"

namespace junction::analysis {

namespace {

// Marks a row without a value, so that the columns stay as long as the table and one index fits
// them all.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t kQuantities = 10;

// The member a quantity is stored in, or null for the voltage, which the table itself already
// holds.
std::vector<double> ImpedanceColumns::*memberOf(ImpedanceQuantity quantity) {
    switch (quantity) {
        case ImpedanceQuantity::ParallelCapacitance:
            return &ImpedanceColumns::parallelCapacitance_F;
        case ImpedanceQuantity::SeriesCapacitance:
            return &ImpedanceColumns::seriesCapacitance_F;
        case ImpedanceQuantity::Dissipation:
            return &ImpedanceColumns::dissipation;
        case ImpedanceQuantity::Conductance:
            return &ImpedanceColumns::conductance_S;
        case ImpedanceQuantity::ParallelResistance:
            return &ImpedanceColumns::parallelResistance_Ohm;
        case ImpedanceQuantity::SeriesResistance:
            return &ImpedanceColumns::seriesResistance_Ohm;
        case ImpedanceQuantity::Reactance:
            return &ImpedanceColumns::reactance_Ohm;
        case ImpedanceQuantity::Impedance:
            return &ImpedanceColumns::impedance_Ohm;
        case ImpedanceQuantity::PhaseAngle:
            return &ImpedanceColumns::phase_rad;
        case ImpedanceQuantity::Frequency:
            return &ImpedanceColumns::frequency_Hz;
        case ImpedanceQuantity::Voltage:
            break;
    }
    return nullptr;
}

// What empty and ofRows go through: a quantity left out here would be ignored by the one and lost
// by the other. A new one also needs its case in memberOf and its place in rows.
constexpr std::vector<double> ImpedanceColumns::*kMembers[kQuantities] = {
    &ImpedanceColumns::parallelCapacitance_F,
    &ImpedanceColumns::seriesCapacitance_F,
    &ImpedanceColumns::dissipation,
    &ImpedanceColumns::conductance_S,
    &ImpedanceColumns::parallelResistance_Ohm,
    &ImpedanceColumns::seriesResistance_Ohm,
    &ImpedanceColumns::reactance_Ohm,
    &ImpedanceColumns::impedance_Ohm,
    &ImpedanceColumns::phase_rad,
    &ImpedanceColumns::frequency_Hz,
};

// A column of one block: where it is and what it holds.
struct BlockColumn {
    std::size_t index;
    std::vector<double> ImpedanceColumns::*member;
    double toSi;
};

bool isCapacitance(ImpedanceQuantity quantity) {
    return quantity == ImpedanceQuantity::ParallelCapacitance ||
           quantity == ImpedanceQuantity::SeriesCapacitance;
}

// The columns of a block its header names, the unit from the header or else from a units line.
std::vector<BlockColumn> blockColumns(const TableBlock& block, const TableReadOptions& options) {
    std::vector<BlockColumn> columns;
    for (std::size_t i = 0; i < block.names.size(); ++i) {
        std::string name = block.names[i];
        // The name is tried alone first. If it is known, carries no bracket and the units row has
        // an entry, it is tried again with that unit: "Cp" over "pF" becomes "Cp [pF]". When that
        // form is not recognised, the first result stays.
        ImpedanceHeader header = impedanceColumnNamed(name);
        if (header.column && i < block.units.size() && !block.units[i].empty() &&
            name.find_first_of("[(") == std::string::npos) {
            const ImpedanceHeader withUnit =
                impedanceColumnNamed(name + " [" + block.units[i] + "]");
            if (withUnit.column)
                header = withUnit;
        }
        if (!header.column)
            continue;
        auto member = memberOf(header.column->quantity);
        if (!member)
            continue;
        double toSi = header.column->toSi;
        const bool unitWritten =
            name.find_first_of("[(") != std::string::npos ||
            (i < block.units.size() && !block.units[i].empty() && header.column->toSi != 1);
        // A bare capacitance follows the unit chosen for the capacitance column: with 1e12 units
        // per farad the factor is 1e-12.
        if (isCapacitance(header.column->quantity) && !unitWritten)
            toSi = 1 / options.unitsPerFarad;
        columns.push_back({i, member, toSi});
    }
    return columns;
}

// Whether the columns can change or judge the capacitance: more than a capacitance alone.
bool worthReading(const std::vector<BlockColumn>& columns) {
    std::size_t capacitances = 0;
    for (const BlockColumn& column : columns) {
        if (column.member == &ImpedanceColumns::parallelCapacitance_F ||
            column.member == &ImpedanceColumns::seriesCapacitance_F)
            ++capacitances;
    }
    // The voltage is not among the columns, so a table of V and Cp has one entry, a capacitance,
    // and is not worth a pass; V, Cp and D have two, and V with Z has one that is no capacitance.
    return columns.size() > 1 || (columns.size() == 1 && capacitances == 0);
}

}  // namespace

bool ImpedanceColumns::empty() const noexcept {
    // A column of nothing but NaN still counts as present, since only the length is looked at.
    for (const auto member : kMembers) {
        if (!(this->*member).empty())
            return false;
    }
    return true;
}

ImpedanceColumns ImpedanceColumns::ofRows(std::span<const std::size_t> rows) const {
    ImpedanceColumns subset;
    for (const auto member : kMembers) {
        const std::vector<double>& all = this->*member;
        // A quantity the table lacks stays an empty vector in the subset, not a column of NaN.
        if (all.empty())
            continue;
        std::vector<double>& values = subset.*member;
        values.reserve(rows.size());
        // The indices are not checked and must be below the number of rows; their order and
        // repeats are kept.
        for (const std::size_t r : rows)
            values.push_back(all[r]);
    }
    return subset;
}

ImpedanceRows ImpedanceColumns::rows() const {
    // The order matters: all ten have the same type, so two exchanged here would still compile and
    // mix up the quantities.
    return {parallelCapacitance_F, seriesCapacitance_F,    dissipation,
            conductance_S,         parallelResistance_Ohm, seriesResistance_Ohm,
            reactance_Ohm,         impedance_Ohm,          phase_rad,
            frequency_Hz};
}

ImpedanceColumns readImpedanceColumns(std::string_view text, const MeasuredTable& table,
                                      const TableReadOptions& options) {
    ImpedanceColumns result;
    if (options.columns.wide() || table.voltage_V.empty())
        return result;
    // Indexed like table.blocks; an unused block keeps an empty list.
    std::vector<std::vector<BlockColumn>> columnsOfBlock(table.blocks.size());
    bool any = false;
    for (std::size_t b = 0; b < table.blocks.size(); ++b) {
        if (!table.blocks[b].used)
            continue;
        columnsOfBlock[b] = blockColumns(table.blocks[b], options);
        // One block worth reading is enough for the columns of all used blocks to be read, also
        // those with a capacitance alone.
        any = any || worthReading(columnsOfBlock[b]);
    }
    if (!any)
        return result;
    const std::size_t rows = table.voltage_V.size();
    for (const auto& columns : columnsOfBlock) {
        for (const BlockColumn& column : columns) {
            // Each column spans all rows of the table, not just those of its block, so rows of
            // blocks that lack the quantity stay NaN.
            if ((result.*column.member).empty())
                (result.*column.member).assign(rows, kNone);
        }
    }
    TextLines lines(text);
    TextLine line;
    std::vector<std::string_view> fields;
    std::size_t block = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t number = lineOfRow(table.rowLines, r);
        // Lines are only read forward, so the rows must come in the order of their lines. If the
        // text ends before a row's line is found, it does not match the table, and nothing is
        // returned rather than columns filled in part.
        while (line.number != number) {
            if (!lines.next(line))
                return ImpedanceColumns{};
        }
        // Moves on to the used block this row lies in; like the lines, the blocks are never gone
        // back to.
        while (block < table.blocks.size() &&
               (!table.blocks[block].used || table.blocks[block].lastLine < number))
            ++block;
        if (block == table.blocks.size())
            break;
        const TableBlock& info = table.blocks[block];
        // Split by the separator of the block, so that the indices taken from its header names fit
        // the fields.
        splitFields(line.content, info.separator, fields);
        for (const BlockColumn& column : columnsOfBlock[block]) {
            // A row may be shorter than its header; the missing field leaves NaN.
            if (column.index >= fields.size())
                continue;
            const std::optional<double> value =
                parseNumberField(fields[column.index], info.decimalComma);
            // With a factor of 1e-12 a field of 100 is stored as 1e-10. If two columns of a block
            // hold the same quantity, the later one with a number wins.
            if (value)
                (result.*column.member)[r] = *value * column.toSi;
        }
    }
    return result;
}

}  // namespace junction::analysis
