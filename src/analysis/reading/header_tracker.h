#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/reading/field_splitter.h"
#include "analysis/reading/measured_table.h"
#include "analysis/reading/table_lines.h"
#include "analysis/reading/text_lines.h"

namespace junction::analysis {

// A header line as the reader keeps it while it is in force.
struct Header {
    std::size_t line = 0;
    bool inComment = false;
    FieldSeparator separator = FieldSeparator::Comma;
    std::size_t fieldCount = 0;
    std::vector<std::string_view> names;
    std::size_t unitsLine = 0;
    std::vector<std::string_view> units;
    bool awaitingUnits = true;
    // By name: where the chosen columns are.
    std::size_t voltageIndex = 0;
    std::size_t capacitanceIndex = 0;
};

// The header lines of a table as the reader meets them outside its blocks: which header the
// next rows belong to (by name: the nearest line above holding both names, a comment line when
// no other does; by number: a line naming the chosen columns with texts, with the rows' number
// of fields), its units row, and for a failure with the default columns the columns a header
// offers.
class HeaderTracker {
public:
    explicit HeaderTracker(const TableReadOptions& options);

    // A line that is only a comment; a text line (not a row).
    void noteComment(const TextLine& line);
    void noteText(const TextLine& line);
    // A row (its fields split), which makes the header-like line above it the hint's.
    void noteRow(const TextLine& line, const SplitLine& fields, bool decimalComma);
    // By number: a line of numbers only with one field fewer than the rows under it, which
    // names the columns after the first (temperatures over capacitance columns, the voltage
    // column unnamed).
    void noteNumberHeader(const TextLine& line, FieldSeparator separator, const SplitLine& fields);
    // Whether a line that is only a comment, met among the rows of a block of this shape, is
    // their header again (which ends the block, as an uncommented one does).
    bool isHeaderAgain(const TextLine& line, FieldSeparator separator,
                       std::size_t fieldCount) const;

    // By name: the header rows now belong to, if any.
    const Header* headerForRows() const;
    // By number: the header of a block of this many fields, if any.
    const Header* headerForBlock(std::size_t fieldCount) const;
    // By name: the first header line that held both names (0: none).
    std::size_t firstNamedHeaderLine() const;

    // For a failure with the default columns: "; the header line 5 names the columns 1 Time,
    // 2 Vbias, 3 Cp: choose with --columns", or nothing.
    std::string columnHint() const;
    // The names of the header line that hint would name, whatever columns were chosen.
    std::vector<std::string> headerNames() const;
    // For a column name that no header holds: "; the header line 5 names the columns 1 Time,
    // 2 Vbias, 3 Cp", or nothing.
    std::string namesHint() const;

private:
    bool holdsBothNames(const TextLine& textLine, const SplitLine& line, Header& header) const;
    bool namesChosenColumns(const SplitLine& line, bool decimalComma) const;
    void takeUnits(Header& header, const TextLine& line);

    const TableReadOptions& options_;
    std::size_t voltageIndex_ = 0;
    std::size_t capacitanceIndex_ = 1;
    std::size_t needed_ = 2;
    SplitLine scratch_;

    std::optional<Header> header_;         // by name: the last header holding both names
    std::optional<Header> commentHeader_;  // the last comment line that could be a header
    std::optional<Header> candidate_;      // by number: the header-like line in force
    std::size_t firstNamedHeader_ = 0;

    struct HintLine {
        std::size_t line = 0;
        std::vector<std::string_view> names;
    };
    const HintLine& hint() const { return chosenHint_.line ? chosenHint_ : firstHint_; }
    HintLine firstHint_;
    HintLine candidateHint_;
    HintLine chosenHint_;
    std::size_t previousLine_ = 0;
    std::size_t unitsAfter_ = 0;
};

}  // namespace junction::analysis
