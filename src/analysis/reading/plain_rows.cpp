#include "analysis/reading/plain_rows.h"

#include <cmath>

#include "analysis/cancelled.h"
#include "analysis/reading/data_row.h"
#include "analysis/reading/field_limit.h"
#include "analysis/reading/number_field.h"
#include "analysis/reading/text_lines.h"

namespace junction::analysis {

void readPlainRows(std::string_view text, const RowShape& shape, PlainRows& rows) {
    rows.tallies.resize(shape.tallied.size());
    TextLines lines(text, false);
    TextLine line;
    std::vector<std::string_view> fields;
    rows.end = text.data();
    std::size_t sinceLook = 0;
    while (lines.next(line)) {
        if (++sinceLook == 16384) {
            sinceLook = 0;
            if (shape.bytesParsed) {
                shape.bytesParsed->store(
                    shape.bytesBefore + static_cast<std::size_t>(line.first - text.data()),
                    std::memory_order_relaxed);
            }
            if (isCancelled(shape.cancel))
                break;
        }
        // A line that may have too many fields is left to the reader, which refuses it.
        if (line.blank || mayHaveTooManyFields(line))
            break;
        splitFields(line.content, shape.separator, fields);
        std::size_t count = fields.size();
        while (count > 0 && fields[count - 1].empty())
            --count;
        if (count != shape.fieldCount && fields.size() != shape.fieldCount)
            break;
        const std::string_view capacitanceField = fields[shape.capacitanceIndex];
        const auto voltage = parseNumberField(fields[shape.voltageIndex], shape.decimalComma);
        const auto capacitance = parseNumberField(capacitanceField, shape.decimalComma);
        if (!voltage || !capacitance || !std::isfinite(*voltage))
            break;
        for (std::size_t i = 0; i < count && i < rows.tallies.size(); ++i) {
            if (shape.tallied[i] && !rows.tallies[i].tooMany())
                rows.tallies[i].add(columnValue(fields[i], shape.decimalComma));
        }
        const double capacitance_F = *capacitance / shape.unitsPerFarad;
        auto problem = shape.checkCapacitance
                           ? capacitanceProblem(capacitance_F, *capacitance, capacitanceField,
                                                shape.capacitanceLabel)
                           : std::nullopt;
        if (problem)
            rows.unphysical.push_back(
                {rows.voltage_V.size(), line.number - 1, std::move(*problem)});
        rows.voltage_V.push_back(*voltage);
        rows.capacitance_F.push_back(capacitance_F);
        rows.lastRowEnd = line.last;
        rows.end = lines.position();
    }
}

}  // namespace junction::analysis
