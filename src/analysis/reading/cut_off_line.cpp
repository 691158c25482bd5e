/*
 * Warns when the unterminated last line of a measurement looks cut short. cutOffWarning picks one
 * of two tests: a line that was read as the table's last row is compared with the rows above it,
 * first by capacitance and then by voltage step, while a line just below the last block, or a
 * shorter row that became a block of its own, is checked for missing fields. Each test gives at
 * most one message, and too little data to compare with gives none.
 */
#include "analysis/reading/cut_off_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "analysis/reading/field_splitter.h"
#include "analysis/reading/number_field.h"

namespace junction::analysis {

namespace {

// The rows above the last one that it is compared with.
constexpr std::size_t kRowsAbove = 5;
// A voltage this many steps away from where the sweep's next step would put it stands out.
constexpr double kStepsOff = 10;

std::string sixDigits(double value) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::optional<double> median(std::vector<double> values) {
    if (values.empty())
        return std::nullopt;
    // With an even count this is the upper of the two middle values: index 2 of 4.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

std::string cutOff(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line) + ", the last, has no line end and " + what +
           ": the file may have been cut while it was written";
}

std::optional<std::string> rowWarning(const MeasuredTable& table, const LastLine& last,
                                      double unitsPerFarad) {
    const TableBlock& block = table.blocks.back();
    const std::size_t rows = table.voltage_V.size();
    // The block's last row is the one under test, hence the + 1 and - 1: 8 used rows give 5 above,
    // 3 give 2. usedRows must be at least 1, or the unsigned subtraction wraps.
    const std::size_t above = std::min(block.usedRows, kRowsAbove + 1) - 1;
    if (above < 2)
        return std::nullopt;
    const std::size_t first = rows - 1 - above;
    const double capacitance = table.capacitance_F.back();
    std::vector<double> capacitances;
    for (std::size_t i = first; i + 1 < rows; ++i) {
        const double c = table.capacitance_F[i];
        if (std::isfinite(c) && c > 0)
            capacitances.push_back(c);
    }
    if (capacitances.size() >= 2) {
        const double typical = *median(capacitances);
        // Written as a negation so that NaN is reported too, as are zero and negative values. With
        // a median of 200 pF, 2 pF to 20000 pF pass.
        if (!(capacitance >= typical / kCutOffRatio && capacitance <= typical * kCutOffRatio)) {
            return cutOff(last.number, "its capacitance " + sixDigits(capacitance * unitsPerFarad) +
                                           " is far from those of the rows above it (about " +
                                           sixDigits(typical * unitsPerFarad) + ")");
        }
    }
    std::vector<double> steps;
    // The step into the last row is left out, so a cut voltage can't shift the median it is judged
    // by.
    for (std::size_t i = first + 1; i + 1 < rows; ++i)
        steps.push_back(table.voltage_V[i] - table.voltage_V[i - 1]);
    const std::optional<double> step = median(steps);
    // With a step of zero the tolerance would be zero too, and the slightest change of voltage
    // would be reported.
    if (!step || *step == 0 || !std::isfinite(*step))
        return std::nullopt;
    const double voltage = table.voltage_V.back();
    const double expected = table.voltage_V[rows - 2] + *step;
    // With steps of 0.1 V and 0.4 V in the row above, 0.5 V is expected, and voltages from about
    // -0.5 V to 1.5 V pass.
    if (std::fabs(voltage - expected) > kStepsOff * std::fabs(*step)) {
        return cutOff(last.number, "its voltage " + sixDigits(voltage) +
                                       " V is far off the sweep's step of " + sixDigits(*step) +
                                       " V from the row above it");
    }
    return std::nullopt;
}

std::optional<std::string> shortLineWarning(const TableBlock& block, const LastLine& last) {
    std::vector<std::string_view> fields;
    splitFields(last.content, block.separator, fields);
    std::size_t count = fields.size();
    // Empty fields at the end don't count as written: "0.3,," has one field.
    while (count > 0 && fields[count - 1].empty())
        --count;
    if (count == 0 || count >= block.fieldCount)
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        // A field of text means the line isn't the start of a row of numbers; an empty field
        // between others is allowed.
        if (!fields[i].empty() && !parseNumberField(fields[i], block.decimalComma))
            return std::nullopt;
    }
    return cutOff(last.number, "only " + std::to_string(count) + " of the " +
                                   std::to_string(block.fieldCount) +
                                   " fields of the rows above it");
}

}  // namespace

std::optional<std::string> cutOffWarning(const MeasuredTable& table, const LastLine& last,
                                         double unitsPerFarad) {
    if (table.blocks.empty() || last.number == 0)
        return std::nullopt;
    const TableBlock& block = table.blocks.back();
    if (last.isLastRow && block.used && block.lastLine == last.number) {
        // A row cut short may still be a row by number: a block of its own under the last.
        const TableBlock* above = table.blocks.size() >= 2 ? &table.blocks.end()[-2] : nullptr;
        // Such a row has no rows above it in its own block, so it is measured against the field
        // count of the block before.
        if (block.rows == 1 && above && above->lastLine + 1 == block.firstLine &&
            block.fieldCount < above->fieldCount)
            return shortLineWarning(*above, last);
        return rowWarning(table, last, unitsPerFarad);
    }
    if (block.lastLine + 1 == last.number)
        return shortLineWarning(block, last);
    return std::nullopt;
}

}  // namespace junction::analysis
