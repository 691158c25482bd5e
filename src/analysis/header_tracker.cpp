/*
 * Follows the lines of a table in file order and keeps the header that names the columns of its
 * rows. noteComment and noteText each split their line into the shared scratch_, pass it to
 * noteRow, which gathers the hint for error messages, and then judge it as a header, by the wanted
 * names or by the chosen column numbers. What a line means depends on the lines before it, so the
 * order of the calls matters. The queries return pointers to headers held in the tracker, which
 * later calls may replace.
 */
#include "analysis/header_tracker.h"

#include <algorithm>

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
    // Column numbers count from 1 and indices from 0: columns 1 and 3 give the indices 0 and 2,
    // and needed_ is 3, the fewest fields that hold both. By name, holdsBothNames finds the
    // indices for each header instead.
    if (!options.columns.byName) {
        voltageIndex_ = options.columns.voltageNumber - 1;
        capacitanceIndex_ = options.columns.capacitanceNumber - 1;
        needed_ = std::max(voltageIndex_, capacitanceIndex_) + 1;
    }
}

const Header* HeaderTracker::headerForBlock(std::size_t fieldCount) const {
    // A header from the text lines goes before one from a comment, and either must have exactly as
    // many fields as the block.
    if (candidate_ && candidate_->fieldCount == fieldCount)
        return &*candidate_;
    if (commentHeader_ && commentHeader_->fieldCount == fieldCount)
        return &*commentHeader_;
    return nullptr;
}

std::size_t HeaderTracker::firstNamedHeaderLine() const {
    // firstNamedHeader_ stays at the first header found by name, while header_ moves on to the
    // latest. 0 stands for no header.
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

bool HeaderTracker::holdsBothNames(const SplitLine& line, Header& header) const {
    std::optional<std::size_t> voltage;
    std::optional<std::size_t> capacitance;
    // The leftmost field with a name wins. If both names were the same, the first match would be
    // the voltage and the second the capacitance.
    for (std::size_t i = 0; i < line.count; ++i) {
        if (!voltage && line.fields[i] == options_.columns.voltageName)
            voltage = i;
        else if (!capacitance && line.fields[i] == options_.columns.capacitanceName)
            capacitance = i;
    }
    if (!voltage || !capacitance)
        return false;
    header.voltageIndex = *voltage;
    header.capacitanceIndex = *capacitance;
    return true;
}

// By number: a line whose chosen columns are both texts could name the columns.
bool HeaderTracker::namesChosenColumns(const SplitLine& line, bool decimalComma) const {
    // The counts are checked first, which keeps both indices within the line's fields.
    return line.count >= needed_ && line.count >= 2 &&
           !isNumber(line.fields[voltageIndex_], decimalComma) &&
           !isNumber(line.fields[capacitanceIndex_], decimalComma);
}

// The hint names the header of the rows: a line of two or more texts followed by a line
// of as many fields with numbers (a units row between them aside); failing that, the
// first such line.
void HeaderTracker::noteRow(const TextLine& line, const SplitLine& fields, bool decimalComma) {
    // Updated before any return, so that a text line of a single field between two rows of texts
    // also keeps the second from counting as units of the first.
    const std::size_t previous = previousLine_;
    previousLine_ = line.number;
    if (chosenHint_.line || fields.count < 2)
        return;
    bool anyNumber = false;
    for (std::size_t i = 0; i < fields.count && !anyNumber; ++i)
        anyNumber = isNumber(fields.fields[i], decimalComma);
    if (anyNumber) {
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
    const HintLine& hint = chosenHint_.line ? chosenHint_ : firstHint_;
    if (options_.columnsGiven || options_.columns.byName || !hint.line)
        return {};
    return "; the header line " + std::to_string(hint.line) + " names the columns " +
           numberedColumns(hint.names) + ": choose with --columns";
}

std::vector<std::string> HeaderTracker::headerNames() const {
    const HintLine& hint = chosenHint_.line ? chosenHint_ : firstHint_;
    return {hint.names.begin(), hint.names.end()};
}

void HeaderTracker::noteComment(const TextLine& line) {
    const FieldSeparator separator = detectSeparator(line.comment);
    split(line.comment, separator, scratch_);
    if (scratch_.count < 2)
        return;
    noteRow(line, scratch_, allowsDecimalComma(separator));
    Header header = headerOf(line, true, separator, scratch_);
    // A comment's header replaces only an earlier comment's. It leaves header_ and candidate_
    // alone, so a comment between a header and its units row does not end the wait for the units.
    if (options_.columns.byName) {
        if (holdsBothNames(scratch_, header))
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
        // Tried before the units test, so that a repeated header starts afresh. Otherwise the next
        // text line ends the wait for units, whether it is taken as units or not.
        if (holdsBothNames(scratch_, header)) {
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
        // A units row also has texts in the chosen columns and so passes the same test as a
        // header. Without this check it would replace the names it belongs to.
        if (candidate_ && candidate_->awaitingUnits && scratch_.hasShape(candidate_->fieldCount) &&
            looksLikeUnits(scratch_, decimalComma)) {
            takeUnits(*candidate_, line);
        } else {
            candidate_ = std::move(header);
        }
    } else if (scratch_.count > 1) {
        // Several fields that cannot name the chosen columns drop the candidate, which leaves
        // headerForBlock with the comment's header.
        candidate_.reset();
    } else if (candidate_) {
        // A marker (BEGIN, [Data]) between a header and its rows.
        candidate_->awaitingUnits = false;
    }
}

// Takes the fields from scratch_, so it must run before another line is split into it.
void HeaderTracker::takeUnits(Header& header, const TextLine& line) {
    header.unitsLine = line.number;
    header.units.assign(scratch_.fields.begin(), scratch_.fields.begin() + scratch_.count);
    header.awaitingUnits = false;
}

}  // namespace junction::analysis
