/*
 * Works out which header line the rows of a table belong to, from comment and text lines noted in
 * file order. Each noted line is split and tested against the chosen columns; a match by name goes
 * to header_, one by number to candidate_, and one in a comment to commentHeader_, from which the
 * const methods answer. The hint lines kept by noteRow are separate and serve the messages and
 * headerNames. Names and units are held as views and the options by reference, so the text and the
 * options must outlive the tracker.
 */
#include "analysis/reading/header_tracker.h"

#include <algorithm>

#include "analysis/data_error.h"

namespace junction::analysis {

namespace {

Header headerOf(const TextLine& line, bool inComment, FieldSeparator separator,
                const SplitLine& fields) {
    Header header;
    header.line = line.number;
    header.inComment = inComment;
    header.separator = separator;
    header.fieldCount = fields.count;
    header.names.assign(fields.fields.begin(), fields.fields.begin() + fields.count);
    return header;
}

}  // namespace

HeaderTracker::HeaderTracker(const TableReadOptions& options) : options_(options) {
    if (!options.columns.byName) {
        // Columns are chosen counting from 1 and indexed from 0: columns 1 and 3 give the indices
        // 0 and 2, and a line then needs 3 fields.
        voltageIndex_ = options.columns.voltageNumber - 1;
        capacitanceIndex_ = options.columns.capacitanceNumber - 1;
        needed_ = std::max(voltageIndex_, capacitanceIndex_) + 1;
    }
}

const Header* HeaderTracker::headerForBlock(std::size_t fieldCount) const {
    // A comment header counts only when no uncommented header of this many fields is in force.
    if (candidate_ && candidate_->fieldCount == fieldCount)
        return &*candidate_;
    if (commentHeader_ && commentHeader_->fieldCount == fieldCount)
        return &*commentHeader_;
    return nullptr;
}

std::size_t HeaderTracker::firstNamedHeaderLine() const {
    // An uncommented header wins here even when a comment line above it holds both names.
    if (firstNamedHeader_)
        return firstNamedHeader_;
    return commentHeader_ ? commentHeader_->line : 0;
}

const Header* HeaderTracker::headerForRows() const {
    if (header_)
        return &*header_;
    if (commentHeader_)
        return &*commentHeader_;
    return nullptr;
}

// A header line naming a chosen column twice leaves the choice open: refused, naming both.
bool HeaderTracker::holdsBothNames(const TextLine& textLine, const SplitLine& line,
                                   Header& header) const {
    const ColumnChoice& columns = options_.columns;
    std::optional<std::size_t> voltage;
    std::optional<std::size_t> capacitance;
    std::optional<std::size_t> twice;
    std::size_t twiceFirst = 0;
    for (std::size_t i = 0; i < line.count; ++i) {
        for (auto [name, found] : {std::pair{&columns.voltageName, &voltage},
                                   std::pair{&columns.capacitanceName, &capacitance}}) {
            if (!fieldSays(line.fields[i], *name))
                continue;
            // The first match of each name is kept and only the first repeat is recorded: for V
            // and C, the line V,C,V gives voltage 0, twice 2 and twiceFirst 0, reported as columns
            // 1 and 3.
            if (!*found) {
                *found = i;
            } else if (!twice) {
                twice = i;
                twiceFirst = **found;
            }
        }
    }
    // This comes before the refusal, so that a line repeating one name without the other is just
    // not a header and does not throw.
    if (!voltage || !capacitance)
        return false;
    if (twice) {
        throw DataError(textLine.number,
                        "--columns " + writtenColumnName(columns.voltageName) + "," +
                            writtenColumnName(columns.capacitanceName) + ": the header line " +
                            std::to_string(textLine.number) + " names columns " +
                            std::to_string(twiceFirst + 1) + " and " + std::to_string(*twice + 1) +
                            " \"" + fieldText(line.fields[*twice]) + "\"");
    }
    header.voltageIndex = *voltage;
    header.capacitanceIndex = *capacitance;
    return true;
}

// By number: a line whose chosen columns are both texts could name the columns.
bool HeaderTracker::namesChosenColumns(const SplitLine& line, bool decimalComma) const {
    // The count is checked before the fields are indexed. At least two fields are asked for even
    // when needed_ is 1, so that a lone word is no header.
    return line.count >= needed_ && line.count >= 2 &&
           !isNumber(line.fields[voltageIndex_], decimalComma) &&
           !isNumber(line.fields[capacitanceIndex_], decimalComma);
}

// The hint names the header of the rows: a line of two or more texts followed by a line
// of as many fields with numbers (a units row between them aside); failing that, the
// first such line.
void HeaderTracker::noteRow(const TextLine& line, const SplitLine& fields, bool decimalComma) {
    const std::size_t previous = previousLine_;
    // Updated before the returns below, so that a line of one field also parts a header from a
    // would-be units row.
    previousLine_ = line.number;
    if (chosenHint_.line || fields.count < 2)
        return;
    bool anyNumber = false;
    for (std::size_t i = 0; i < fields.count && !anyNumber; ++i)
        anyNumber = isNumber(fields.fields[i], decimalComma);
    if (anyNumber) {
        // The first row with a number that fits the candidate settles the hint for good; later
        // lines no longer change it.
        if (candidateHint_.line && candidateHint_.names.size() == fields.count)
            chosenHint_ = candidateHint_;
        return;
    }
    HintLine hint{line.number, {fields.fields.begin(), fields.fields.begin() + fields.count}};
    if (!firstHint_.line)
        firstHint_ = hint;
    const bool unitsOfCandidate = candidateHint_.line &&
                                  candidateHint_.names.size() == fields.count &&
                                  previous == unitsAfter_;
    if (unitsOfCandidate) {
        unitsAfter_ = line.number;
    } else {
        candidateHint_ = std::move(hint);
        unitsAfter_ = line.number;
    }
}

// For a failure with the default columns: the columns a header line names.
std::string HeaderTracker::columnHint() const {
    // When the user chose the columns, advice to choose them would not help, so nothing is said.
    if (options_.columnsGiven || options_.columns.byName || !hint().line)
        return {};
    return namesHint() + ": choose with --columns";
}

std::string HeaderTracker::namesHint() const {
    if (!hint().line)
        return {};
    return "; the header line " + std::to_string(hint().line) + " names the columns " +
           numberedColumns(hint().names);
}

std::vector<std::string> HeaderTracker::headerNames() const {
    return strings(hint().names);
}

void HeaderTracker::noteNumberHeader(const TextLine& line, FieldSeparator separator,
                                     const SplitLine& fields) {
    Header header;
    header.line = line.number;
    header.separator = separator;
    // The rows have one field more than this line, for the unnamed voltage column: three
    // temperatures make a header for blocks of four fields, the first name empty.
    header.fieldCount = fields.count + 1;
    header.names.reserve(header.fieldCount);
    header.names.emplace_back();
    header.names.insert(header.names.end(), fields.fields.begin(),
                        fields.fields.begin() + fields.count);
    // The names are numbers, so no units row is expected; a following line of texts becomes a
    // candidate of its own.
    header.awaitingUnits = false;
    candidate_ = std::move(header);
}

bool HeaderTracker::isHeaderAgain(const TextLine& line, FieldSeparator separator,
                                  std::size_t fieldCount) const {
    // A local split, as this const method cannot use scratch_.
    SplitLine fields;
    split(line.comment, detectSeparator(line.comment), fields);
    // By name the shape of the block does not matter: both names are enough, and a name held twice
    // throws here as well.
    if (options_.columns.byName) {
        Header header;
        return holdsBothNames(line, fields, header);
    }
    // By number the test is stricter than for a first header: same separator, same number of
    // fields and no number in any of them, so that a commented-out row does not end the block.
    if (fields.count != fieldCount || fields.count < 2 ||
        detectSeparator(line.comment) != separator)
        return false;
    const bool decimalComma = allowsDecimalComma(separator);
    for (std::size_t i = 0; i < fields.count; ++i) {
        if (isNumber(fields.fields[i], decimalComma))
            return false;
    }
    return true;
}

void HeaderTracker::noteComment(const TextLine& line) {
    const FieldSeparator separator = detectSeparator(line.comment);
    split(line.comment, separator, scratch_);
    if (scratch_.count < 2)
        return;
    noteRow(line, scratch_, allowsDecimalComma(separator));
    Header header = headerOf(line, true, separator, scratch_);
    if (options_.columns.byName) {
        // A later comment that qualifies replaces an earlier one. Neither header_ nor candidate_
        // is touched, so a comment between a header and its units row does no harm.
        if (holdsBothNames(line, scratch_, header))
            commentHeader_ = std::move(header);
    } else if (namesChosenColumns(scratch_, allowsDecimalComma(separator))) {
        commentHeader_ = std::move(header);
    }
}

void HeaderTracker::noteText(const TextLine& line) {
    const FieldSeparator separator = detectSeparator(line.content);
    split(line.content, separator, scratch_);
    const bool decimalComma = allowsDecimalComma(separator);
    noteRow(line, scratch_, decimalComma);
    Header header = headerOf(line, false, separator, scratch_);
    if (options_.columns.byName) {
        if (holdsBothNames(line, scratch_, header)) {
            if (!firstNamedHeader_)
                firstNamedHeader_ = line.number;
            header_ = std::move(header);
        } else if (header_ && header_->awaitingUnits && scratch_.hasShape(header_->fieldCount) &&
                   looksLikeUnits(scratch_, decimalComma)) {
            takeUnits(*header_, line);
        } else if (header_) {
            header_->awaitingUnits = false;
        }
        return;
    }
    if (namesChosenColumns(scratch_, decimalComma)) {
        // A units row is made of texts too and passes the test for a header: after "Vbias,Cp" the
        // line "V,F" would replace the real names if it were not tried as units first.
        if (candidate_ && candidate_->awaitingUnits && scratch_.hasShape(candidate_->fieldCount) &&
            looksLikeUnits(scratch_, decimalComma)) {
            takeUnits(*candidate_, line);
        } else {
            candidate_ = std::move(header);
        }
    } else if (scratch_.count > 1) {
        // Several fields that do not name the chosen columns mean another kind of line, so the
        // header above no longer holds for the rows below.
        candidate_.reset();
    } else if (candidate_) {
        // A marker (BEGIN, [Data]) between a header and its rows.
        candidate_->awaitingUnits = false;
    }
}

void HeaderTracker::takeUnits(Header& header, const TextLine& line) {
    // Reads scratch_, which must still hold the fields of this line.
    header.unitsLine = line.number;
    header.units.assign(scratch_.fields.begin(), scratch_.fields.begin() + scratch_.count);
    header.awaitingUnits = false;
}

}  // namespace junction::analysis
