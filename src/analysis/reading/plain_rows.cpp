#include "analysis/reading/plain_rows.h"

#include <charconv>
#include <cmath>

#include "analysis/cancelled.h"
#include "analysis/reading/data_row.h"
#include "analysis/reading/field_limit.h"
#include "analysis/reading/number_field.h"
#include "analysis/reading/text_lines.h"

namespace junction::analysis {

namespace {

// A row of two numbers that is nothing but the two numbers, their separator and the line end:
// "-1.5,2.3e-10\n". Such a row needs no splitting, trimming or unquoting, and reading each
// number up to its separator is what reading it as its own field does. Anything else (blanks,
// quotes, a sign "+", a third field, a comment, a number too large) goes the general way.
class PlainPair {
public:
    explicit PlainPair(const RowShape& shape)
        : separator_(separatorChar(shape.separator)),
          usable_(shape.fieldCount == 2 && !shape.decimalComma && !tallied(shape, 0) &&
                  !tallied(shape, 1)) {}

    bool usable() const { return usable_; }

    // Reads the row at `from`: its two fields and numbers in file order, where its line ends
    // and where the next line starts; false if it is not such a row.
    bool read(const char* from, const char* end, std::string_view (&fields)[2], double (&values)[2],
              const char*& lineEnd, const char*& next) const {
        const char* p = number(from, end, values[0]);
        if (!p || p == end)
            return false;
        fields[0] = std::string_view(from, static_cast<std::size_t>(p - from));
        if (separator_ == ' ') {
            if (*p != ' ' && *p != '\t')
                return false;
            while (p != end && (*p == ' ' || *p == '\t'))
                ++p;
        } else if (*p++ != separator_) {
            return false;
        }
        const char* second = p;
        p = number(p, end, values[1]);
        if (!p)
            return false;
        fields[1] = std::string_view(second, static_cast<std::size_t>(p - second));
        if (p != end && *p == '\r')
            ++p;
        if (p != end && *p != '\n')
            return false;
        lineEnd = p;
        next = p == end ? end : p + 1;
        // A line long enough to hold too many fields is left to the general way, which leaves
        // it to the reader.
        return static_cast<std::size_t>(lineEnd - from) < kMostFieldsPerLine;
    }

private:
    static bool tallied(const RowShape& shape, std::size_t column) {
        return column < shape.tallied.size() && shape.tallied[column];
    }

    // A finite number that starts with a digit, a minus or a point; where it ends, nullptr if
    // none.
    static const char* number(const char* from, const char* end, double& value) {
        if (from == end)
            return nullptr;
        const char c = *from;
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.'))
            return nullptr;
        const auto [last, ec] = std::from_chars(from, end, value);
        return ec == std::errc() && std::isfinite(value) ? last : nullptr;
    }

    char separator_;
    bool usable_;
};

}  // namespace

void readPlainRows(std::string_view text, const RowShape& shape, PlainRows& rows) {
    rows.tallies.resize(shape.tallied.size());
    const PlainPair pair(shape);
    const char* const end = text.data() + text.size();
    const char* position = text.data();
    std::size_t lineCount = 0;
    TextLines lines(text, false);
    TextLine line;
    std::vector<std::string_view> fields;
    rows.end = text.data();
    std::size_t sinceLook = 0;
    const auto addRow = [&](double voltage, double capacitance, std::string_view capacitanceField,
                            std::size_t lineIndex) {
        const double capacitance_F = capacitance / shape.unitsPerFarad;
        // The usual capacitance, without forming the problem the general check would not find.
        if (shape.checkCapacitance &&
            !(capacitance > 0 && capacitance_F > 1e-150 && capacitance_F < 1e150)) {
            if (auto problem = capacitanceProblem(capacitance_F, capacitance, capacitanceField,
                                                  shape.capacitanceLabel))
                rows.unphysical.push_back({rows.voltage_V.size(), lineIndex, std::move(*problem)});
        }
        rows.voltage_V.push_back(voltage);
        rows.capacitance_F.push_back(capacitance_F);
    };
    while (position != end) {
        if (++sinceLook == 16384) {
            sinceLook = 0;
            if (shape.bytesParsed) {
                shape.bytesParsed->store(
                    shape.bytesBefore + static_cast<std::size_t>(position - text.data()),
                    std::memory_order_relaxed);
            }
            if (isCancelled(shape.cancel))
                break;
        }
        std::string_view pairFields[2];
        double values[2];
        const char* lineEnd = nullptr;
        const char* next = nullptr;
        if (pair.usable() && pair.read(position, end, pairFields, values, lineEnd, next)) {
            addRow(values[shape.voltageIndex], values[shape.capacitanceIndex],
                   pairFields[shape.capacitanceIndex], lineCount);
            ++lineCount;
            rows.lastRowEnd = lineEnd;
            position = next;
            rows.end = next;
            continue;
        }
        lines.skipTo(position, lineCount);
        if (!lines.next(line))
            break;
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
        addRow(*voltage, *capacitance, capacitanceField, line.number - 1);
        lineCount = line.number;
        rows.lastRowEnd = line.last;
        position = lines.position();
        rows.end = position;
    }
}

}  // namespace junction::analysis
