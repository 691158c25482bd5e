/*
 * Reads a measured text into one table of voltages and capacitances, cutting it into blocks of
 * rows of one shape. A line is offered first to the open block, then as the start of a new one,
 * and otherwise goes to the header tracker as text. Once a block is known to be data its rows go
 * straight into the shared table, and closing it takes them out again if it repeats an earlier
 * block. The first large block may have its second half read ahead on another thread. When the
 * lines are done, the finishing step checks the rows, spreads wide tables, sorts groups and adds
 * warnings.
 */
#include "analysis/reading/table_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/cancelled.h"
#include "analysis/data_error.h"
#include "analysis/large_arrays.h"
#include "analysis/reading/column_values.h"
#include "analysis/reading/cut_off_line.h"
#include "analysis/reading/data_row.h"
#include "analysis/reading/field_limit.h"
#include "analysis/reading/field_splitter.h"
#include "analysis/reading/header_tracker.h"
#include "analysis/reading/number_field.h"
#include "analysis/reading/plain_rows.h"
#include "analysis/reading/sweep_passes.h"
#include "analysis/reading/table_account.h"
#include "analysis/reading/table_lines.h"
#include "analysis/reading/text_encoding.h"
#include "analysis/reading/text_lines.h"
#include "analysis/reading/units.h"
#include "analysis/report/printable_text.h"

namespace junction::analysis {

namespace {

// A row's voltage and capacitance mixed into 64 bits: blocks whose sums differ are not the same
// record. -0 is 0 and every NaN one NaN, so that equal values give equal hashes.
std::uint64_t rowHash(double voltage, double capacitance) {
    const auto bits = [](double x) {
        // Negative zero compares equal to 0, so this assignment drops its sign bit, which would
        // otherwise change the hash.
        if (x == 0)
            x = 0;
        if (std::isnan(x))
            return std::uint64_t{0x7ff8000000000000};
        std::uint64_t b;
        std::memcpy(&b, &x, sizeof b);
        return b;
    };
    std::uint64_t h = bits(voltage) * 0x9E3779B97F4A7C15u ^ bits(capacitance);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9u;
    return h ^ (h >> 32);
}

// The conditions of --where on one column, resolved for the block at hand.
struct ColumnCondition {
    ColumnRef column;
    std::vector<ColumnValue> values;
    // Texts as given by the user; the constructor turns them into values once all conditions are
    // collected.
    std::vector<std::string> valueTexts;
    // Columns are looked up per block, because blocks may have different headers.
    std::size_t index = 0;
};

// Serves one call of read(), which moves the table out at the end. Its methods share scratch_, the
// fields of the line split last, so a method that takes numbers or fields from it must run before
// the next split into it.
class TableReading {
public:
    // wide: the capacitance columns of a wide table, whose rows options reads with the voltage
    // alone.
    TableReading(std::string_view text, const TableReadOptions& options, std::size_t parallelFrom,
                 const ColumnChoice* wide = nullptr)
        : text_(text),
          options_(options),
          lines_(text),
          parallelFrom_(parallelFrom),
          headers_(options),
          wide_(wide) {
        const ColumnChoice& columns = options.columns;
        if (columns.byName) {
            voltageLabel_ = "column \"" + columns.voltageName + "\" (voltage)";
            capacitanceLabel_ = "column \"" + columns.capacitanceName + "\" (capacitance)";
        } else {
            // Options count columns from 1, the code from 0.
            voltageIndex_ = columns.voltageNumber - 1;
            capacitanceIndex_ = columns.capacitanceNumber - 1;
            // The fewest fields a row needs: for columns 1 and 3 the indices are 0 and 2, so 3
            // fields.
            needed_ = std::max(voltageIndex_, capacitanceIndex_) + 1;
            voltageLabel_ = "column " + std::to_string(columns.voltageNumber) + " (voltage)";
            capacitanceLabel_ =
                "column " + std::to_string(columns.capacitanceNumber) + " (capacitance)";
        }
        // A row of a wide table holds a capacitance beside its voltage.
        if (wide_)
            needed_ = std::max<std::size_t>(needed_, 2);
        for (const RowCondition& condition : options.where) {
            // Conditions on the same column are gathered into one entry, whose values are
            // alternatives; entries for different columns must all hold.
            auto same = std::find_if(conditions_.begin(), conditions_.end(), [&](const auto& c) {
                return c.column.number == condition.column.number &&
                       c.column.name == condition.column.name;
            });
            if (same == conditions_.end()) {
                conditions_.push_back({condition.column, {}, {}, 0});
                same = conditions_.end() - 1;
            }
            same->valueTexts.push_back(condition.value);
        }
        for (ColumnCondition& condition : conditions_) {
            // The user's values are read with a decimal point, whatever the fields of a block use.
            for (const std::string& value : condition.valueTexts)
                condition.values.push_back(columnValue(value, false));
        }
        // One row per line at most: reserving that spares the copies of a growing table.
        const std::size_t lines = lineEnds(text) + 1;
        reserveLarge(table_.voltage_V, lines);
        reserveLarge(table_.capacitance_F, lines);
    }

    MeasuredTable read() {
        if (!hasContent(text_))
            throw DataError(1, "the file is empty");
        TextLine line;
        LineKind previous = LineKind::None;
        std::size_t sinceLook = 0;
        for (;;) {
            // The first half is read before the test below, because reading it can bring the
            // position exactly to the start of the second half in the same round.
            if (speculation_ && !speculation_->firstHalfRead)
                readFirstHalf();
            // An exact match is enough: the start is the start of a line, and the first half is
            // read no further than that, so the reading cannot step over it.
            if (speculation_ && lines_.position() == speculation_->start)
                takeSpeculation();
            if (++sinceLook == kLinesBetweenLooks) {
                sinceLook = 0;
                lookOutside();
            }
            if (!lines_.next(line))
                break;
            if (mayHaveTooManyFields(line))
                refuseTooManyFields(line);
            // A line that does not fit the open block is not used up here: after the block is
            // closed or turned into a header, the same line goes on to the tests below.
            if (open_) {
                if (isCommentAmongRows(line)) {
                    // Kept aside, because only a later row shows whether the comment lies among
                    // the rows or after them.
                    open_->comments.push_back(line);
                    continue;
                }
                if (continueBlock(line)) {
                    previous = LineKind::Block;
                    continue;
                }
                if (takeNumberHeader(line)) {
                    previous = LineKind::Text;
                } else {
                    // Text counts as directly below only if neither a blank line nor a comment
                    // stands between it and the block. Together with text above, this decides
                    // whether a short run is metadata.
                    closeBlock(!line.blank && open_->comments.empty());
                }
            }
            if (line.blank) {
                if (line.hasComment)
                    headers_.noteComment(line);
                previous = LineKind::Quiet;
                continue;
            }
            if (openBlock(line, previous == LineKind::Text, previous == LineKind::Block)) {
                previous = LineKind::Block;
                continue;
            }
            headers_.noteText(line);
            previous = LineKind::Text;
        }
        // The end of the text is not a text line, so a short run that reaches it is still kept as
        // a block.
        if (open_)
            closeBlock(false);
        lookOutside();
        // Set before finish(), which needs the line count to find the metadata after the last
        // block.
        table_.lineCount = lines_.lineCount();
        finish();
        return std::move(table_);
    }

private:
    // What the line before was, which tells a new block what stands above it. Comment lines among
    // rows leave it unchanged.
    enum class LineKind { None, Quiet, Text, Block };

    // How often the reading tells how far it is and looks whether it is still wanted: often
    // enough to stop within milliseconds, rarely enough to cost nothing measurable.
    static constexpr std::size_t kLinesBetweenLooks = 16384;

    void lookOutside() {
        if (options_.bytesParsed) {
            // Relaxed is enough, since the number only reports progress and no other data is
            // published through it.
            options_.bytesParsed->store(static_cast<std::size_t>(lines_.position() - text_.data()),
                                        std::memory_order_relaxed);
        }
        stopIfCancelled(options_.cancel);
    }

    // A capacitance column of a wide table in a block, and the group it makes.
    struct WideColumn {
        std::size_t index = 0;
        std::uint32_t group = 0;
        std::string label;  // for messages: `column 3 (300)`
    };

    // A block being read. Until it is known to be data (by number: three rows, or an end that
    // is not text), its lines wait in `pending`.
    struct OpenBlock {
        // Tells the second half's reading which block it was made for, as another block may be
        // open when the middle is reached.
        std::size_t serial = 0;
        TableBlock info;
        bool aboveIsText = false;
        bool afterRows = false;  // opened by the line that ended another block
        bool decided = false;
        // Lines that are only a comment, after its last line so far: its own once a row follows.
        std::vector<TextLine> comments;
        // The sum of its rows' hashes, found when a block of as many rows needs it.
        std::optional<std::uint64_t> rowHash;
        std::vector<TextLine> pending;
        // Counts only lines with both numbers; bad lines wait in pending too but do not help to
        // make it a block.
        std::size_t pendingRows = 0;
        std::size_t voltageIndex = 0;
        std::size_t capacitanceIndex = 0;
        // From the start of the first line to the end of the last one in the text, so that the
        // rows can be read again later. They are pointers into the text, which must outlive the
        // block.
        const char* spanFirst = nullptr;
        const char* spanLast = nullptr;
        // Once decided:
        bool taken = false;  // its rows go into the table (the block --block chose, if any)
        // The sizes of the table before this block, to which closing cuts it back if the block is
        // not used.
        std::size_t rowsBefore = 0;
        std::size_t unphysicalBefore = 0;
        std::size_t leftOutByWhere = 0;
        std::vector<ValueTally> tallies;
        // In step with conditions_: entry c is the column of condition c in this block.
        std::vector<std::size_t> conditionIndex;
        std::optional<std::size_t> groupIndex;
        std::vector<WideColumn> wideColumns;
        // The current run of rows at one voltage; it becomes a listed hold only when it ends with
        // two rows or more.
        std::size_t holdRows = 0;
        std::size_t holdFirstLine = 0;
        std::size_t holdLastLine = 0;
        double holdVoltage = 0;
        // The range of its voltages so far, until one comes back inside it: then the rows may
        // sweep several times, which finish() looks into.
        double lowest = 0;
        double highest = 0;
        bool comesBack = false;
    };

    // Opens a block if the line is a row; false if it is a text line.
    bool openBlock(const TextLine& line, bool aboveIsText, bool afterRows) {
        const Header* header = nullptr;
        FieldSeparator separator;
        std::size_t voltage = voltageIndex_;
        std::size_t capacitance = capacitanceIndex_;
        // By name no row can start before a header is known, and the header gives the separator
        // and the two columns. By number the line must show by itself that it is a row, and a
        // header is only looked up afterwards.
        if (options_.columns.byName) {
            header = headers_.headerForRows();
            if (!header)
                return false;
            separator = header->separator;
            split(line.content, separator, scratch_);
            if (!scratch_.hasShape(header->fieldCount))
                return false;
            voltage = header->voltageIndex;
            capacitance = header->capacitanceIndex;
        } else {
            separator = detectSeparator(line.content);
            split(line.content, separator, scratch_);
            // Guards the field accesses below, which use both column indices.
            if (scratch_.rawCount() < needed_)
                return false;
        }
        const bool decimalComma = allowsDecimalComma(separator);
        if (!isNumber(scratch_.fields[voltage], decimalComma) ||
            !isNumber(scratch_.fields[capacitance], decimalComma))
            return false;
        headers_.noteRow(line, scratch_, decimalComma);

        OpenBlock block;
        block.serial = ++blocksOpened_;
        block.info.firstLine = line.number;
        // Empty fields at the end are not counted, so a row "1;2;;" gives 2 columns, but never
        // fewer than the chosen columns need.
        block.info.fieldCount = std::max(scratch_.count, needed_);
        block.info.separator = separator;
        block.info.decimalComma = decimalComma;
        block.voltageIndex = voltage;
        block.capacitanceIndex = capacitance;
        block.aboveIsText = aboveIsText;
        block.afterRows = afterRows;
        block.spanFirst = line.first;
        if (!options_.columns.byName)
            header = headers_.headerForBlock(block.info.fieldCount);
        if (header) {
            // The header's own count replaces the one taken from the first row, which may lack its
            // last fields.
            block.info.fieldCount = header->fieldCount;
            block.info.headerLine = header->line;
            block.info.headerInComment = header->inComment;
            block.info.names = strings(header->names);
            block.info.unitsLine = header->unitsLine;
            block.info.units = strings(header->units);
        }
        // Moved into open_ first, because addBlockLine works on the open block. The fields of the
        // line are still in scratch_.
        open_ = std::move(block);
        addBlockLine(line, chosenNumbers(*open_));
        return true;
    }

    // --- lines of a block

    // A line that is only a comment (a note written during the sweep) belongs to no block and
    // ends none, unless it is the block's header again.
    bool isCommentAmongRows(const TextLine& line) const {
        return line.blank && line.hasComment &&
               !headers_.isHeaderAgain(line, open_->info.separator, open_->info.fieldCount);
    }

    // By number, a first line of numbers only with one field fewer than the row under it names
    // the columns after the first (temperatures over their capacitance columns, the voltage
    // column unnamed): it is that row's header rather than a row of its own.
    bool takeNumberHeader(const TextLine& line) {
        const OpenBlock& block = *open_;
        // Only a block of one waiting row can turn out to be a header. One that directly followed
        // other rows is more likely data, and a decided block already has rows in the table.
        if (options_.columns.byName || block.decided || block.pending.size() != 1 ||
            block.pendingRows != 1 || block.afterRows || line.blank ||
            detectSeparator(line.content) != block.info.separator)
            return false;
        const TextLine& numbers = block.pending.front();
        // Kept apart from scratch_, which holds the line under it.
        SplitLine names;
        split(numbers.content, block.info.separator, names);
        split(line.content, block.info.separator, scratch_);
        // For "300;350" over "0.1;1e-9;2e-9" the counts are 2 and 3, so the first line names
        // columns 2 and 3.
        if (names.count < 2 || scratch_.count != names.count + 1 || scratch_.rawCount() < needed_)
            return false;
        const bool decimalComma = block.info.decimalComma;
        for (std::size_t i = 0; i < names.count; ++i) {
            if (!isNumber(names.fields[i], decimalComma))
                return false;
        }
        if (!isNumber(scratch_.fields[voltageIndex_], decimalComma) ||
            !isNumber(scratch_.fields[capacitanceIndex_], decimalComma))
            return false;
        headers_.noteNumberHeader(numbers, block.info.separator, names);
        // Comments between the two lines now stand above the rows, so they go to the header
        // tracker.
        for (const TextLine& comment : block.comments)
            headers_.noteComment(comment);
        // Dropped rather than closed, so the line of numbers is recorded neither as a block nor as
        // a short run. The caller then opens a block with the line below it.
        open_.reset();
        return true;
    }

    // Takes the line into the open block if it is a row or a bad line of it.
    bool continueBlock(const TextLine& line) {
        if (line.blank)
            return false;
        OpenBlock& block = *open_;
        split(line.content, block.info.separator, scratch_);
        // The shape test alone does not promise that both chosen columns exist, and
        // chosenNumbers() reads them without a check.
        if (!scratch_.hasShape(block.info.fieldCount) ||
            scratch_.rawCount() <= std::max(block.voltageIndex, block.capacitanceIndex))
            return false;
        const Numbers numbers = chosenNumbers(block);
        // One number of the two is enough to keep the line in the block: it is then a bad line,
        // which processLine() rejects or skips, while a line with neither ends the block.
        if (!numbers.voltage && !numbers.capacitance)
            return false;  // text: a repeated header, a units row
        addBlockLine(line, numbers);
        return true;
    }

    struct Numbers {
        std::optional<double> voltage;
        std::optional<double> capacitance;
    };

    // Reads scratch_, so the line must have been split last and must reach both columns.
    Numbers chosenNumbers(const OpenBlock& block) const {
        return {parseNumberField(scratch_.fields[block.voltageIndex], block.info.decimalComma),
                parseNumberField(scratch_.fields[block.capacitanceIndex], block.info.decimalComma)};
    }

    void addBlockLine(const TextLine& line, const Numbers& numbers) {
        OpenBlock& block = *open_;
        // A line of the block follows the comments kept aside, so they lie inside it.
        takeComments(block);
        block.info.lastLine = line.number;
        block.spanLast = line.last;
        if (block.decided) {
            processLine(block, line, numbers);
            return;
        }
        // A waiting line is stored without its fields, since scratch_ will be overwritten by the
        // next one.
        block.pending.push_back(line);
        if (numbers.voltage && numbers.capacitance)
            ++block.pendingRows;
        // A header vouches for the rows under it; by number three rows make a block.
        if (options_.columns.byName || block.pendingRows >= kShortestBlock)
            decide(block);
    }

    // The comment lines above a line of the block lie among its rows.
    static void takeComments(OpenBlock& block) {
        std::vector<LineRange>& ranges = block.info.commentLines;
        for (const TextLine& comment : block.comments) {
            if (!ranges.empty() && ranges.back().last + 1 == comment.number)
                ranges.back().last = comment.number;
            else
                ranges.push_back({comment.number, comment.number});
        }
        block.comments.clear();
    }

    void decide(OpenBlock& block) {
        block.decided = true;
        // The number this block will have once closed, as only one block is open at a time. Short
        // runs dropped as metadata are never decided, so they do not use up a number of --block.
        const std::size_t index = blocks_.size();
        block.taken = !options_.block || *options_.block == index + 1;
        block.rowsBefore = table_.voltage_V.size();
        block.unphysicalBefore = table_.unphysical.size();
        // Must come before the first row is processed, which uses the tallies and the columns
        // found here. It throws if an option names a column the block does not have.
        resolveColumns(block);
        std::vector<TextLine> pending;
        pending.swap(block.pending);
        for (const TextLine& line : pending) {
            // Split again, because scratch_ holds only the newest line by now.
            split(line.content, block.info.separator, scratch_);
            processLine(block, line, chosenNumbers(block));
        }
        // Comes last, when the waiting rows are in the table and the reading stands behind them.
        speculate(block);
    }

    // --- a large block read on two threads

    // The first large block of a file: a second thread reads the rows of its second half as
    // rows of this block, up to the first line that is not one, while this thread reads those
    // of the first half the same way; where both get to the middle still in the block, the
    // rows of the second half follow those of the first. A line that is not such a row is
    // left to the reading line by line.
    struct Speculation {
        // Comes from std::async, so destroying it waits for the thread. If the reading ends with
        // an exception, the text therefore stays alive for as long as the thread reads it.
        std::future<PlainRows> rows;
        // The start of the first line after the middle, where the second half's rows begin.
        const char* start;
        std::size_t blockSerial;
        // This thread's own copy, to which the first half adds its progress report.
        RowShape shape;
        bool firstHalfRead = false;
    };

    void speculate(const OpenBlock& block) {
        const char* position = lines_.position();
        const char* end = text_.data() + text_.size();
        const std::size_t remaining = static_cast<std::size_t>(end - position);
        // Tried once per file, and only where rows need no more than the shape describes: --where
        // and --group-by have to look at further fields of every row.
        if (speculated_ || !block.taken || !conditions_.empty() || options_.groupBy ||
            remaining < parallelFrom_)
            return;
        speculated_ = true;
        // The cut is moved to the next line end, so that both threads see whole lines only.
        // Without one, or with nothing after it, there is no second half.
        const char* middle = position + remaining / 2;
        const char* lineEnd = static_cast<const char*>(
            std::memchr(middle, '\n', static_cast<std::size_t>(end - middle)));
        if (!lineEnd || lineEnd + 1 >= end)
            return;
        RowShape shape;
        shape.separator = block.info.separator;
        shape.decimalComma = block.info.decimalComma;
        shape.fieldCount = block.info.fieldCount;
        shape.voltageIndex = block.voltageIndex;
        shape.capacitanceIndex = block.capacitanceIndex;
        shape.unitsPerFarad = options_.unitsPerFarad;
        shape.capacitanceLabel = capacitanceLabel_;
        // The capacitance column of a wide reading is only the voltage column again, so there is
        // nothing to judge yet.
        shape.checkCapacitance = !wide_;
        shape.cancel = options_.cancel;
        shape.tallied.assign(block.tallies.size(), false);
        // The voltage and capacitance are measured values, not settings, so they are not counted,
        // just as in processLine().
        for (std::size_t i = 0; i < shape.tallied.size(); ++i)
            shape.tallied[i] = i != block.voltageIndex && i != block.capacitanceIndex;
        const std::string_view rest(lineEnd + 1, static_cast<std::size_t>(end - lineEnd - 1));
        // Its arrays are made here, where large ones are made the cheapest way (see
        // reserveLarge): about as many rows as the rest has bytes for at this width; they grow
        // if not.
        PlainRows second;
        // One row for every 16 bytes, plus a few: 16,000,000 bytes give room for 1,000,016 rows.
        const std::size_t guess = rest.size() / 16 + 16;
        reserveLarge(second.voltage_V, guess);
        reserveLarge(second.capacitance_F, guess);
        // The lambda owns a copy of the shape and the arrays themselves, so the two threads share
        // only the text, which neither changes, and the atomic cancel flag.
        speculation_ = Speculation{std::async(std::launch::async,
                                              [rest, shape, rows = std::move(second)]() mutable {
                                                  readPlainRows(rest, shape, rows);
                                                  // A captured variable is not a local one, so without
                                                  // the move both arrays would be copied on return.
                                                  return std::move(rows);
                                              }),
                                   lineEnd + 1, block.serial, shape};
    }

    // The first half, read on this thread at the next line, into the table itself.
    void readFirstHalf() {
        Speculation& speculation = *speculation_;
        // Set before the early return, so that the first half is tried only once.
        speculation.firstHalfRead = true;
        // The block may have ended at the line just after it was decided; its shape then says
        // nothing about what follows.
        if (!open_ || open_->serial != speculation.blockSerial)
            return;
        const char* position = lines_.position();
        RowShape& shape = speculation.shape;
        // Set after the second thread took its copy, so only this thread reports progress and the
        // number does not jump between the halves.
        shape.bytesParsed = options_.bytesParsed;
        shape.bytesBefore = static_cast<std::size_t>(position - text_.data());
        PlainRows rows;
        // The table's own arrays are lent to the reading, which appends to them; this spares a
        // copy of the rows and uses the room reserved for them.
        rows.voltage_V = std::move(table_.voltage_V);
        rows.capacitance_F = std::move(table_.capacitance_F);
        // Taken after the move, so that the rows already in the table are not taken for new ones.
        const std::size_t rowsBefore = rows.voltage_V.size();
        readPlainRows(
            std::string_view(position, static_cast<std::size_t>(speculation.start - position)),
            shape, rows);
        table_.voltage_V = std::move(rows.voltage_V);
        table_.capacitance_F = std::move(rows.capacitance_F);
        // Checked before the rows are noted, because a cancelled reading may have stopped at any
        // row.
        stopIfCancelled(options_.cancel);
        // The offset is 0 because the new rows were appended behind the old ones, so unphysical
        // rows already carry their index in the table.
        takePlainRows(rows, rowsBefore, 0);
    }

    void takeSpeculation() {
        // Taken out of the member first, so that read() does not come here again for the same
        // half, whether or not its rows are used.
        Speculation speculation = std::move(*speculation_);
        speculation_.reset();
        // Waits until the second thread is done, and rethrows an exception it ended with.
        PlainRows rows = speculation.rows.get();
        // Rows read by a reading that stopped early are not all the rows there are.
        stopIfCancelled(options_.cancel);
        // The rows were read as rows of one particular block. If that block ended before the
        // middle, they are dropped and the lines are read one by one.
        if (!open_ || open_->serial != speculation.blockSerial || rows.voltage_V.empty())
            return;
        const std::size_t rowsBefore = table_.voltage_V.size();
        table_.voltage_V.insert(table_.voltage_V.end(), rows.voltage_V.begin(),
                                rows.voltage_V.end());
        table_.capacitance_F.insert(table_.capacitance_F.end(), rows.capacitance_F.begin(),
                                    rows.capacitance_F.end());
        // The second thread counted rows from 0 in its own arrays: with 1000 rows in the table,
        // its unphysical row 5 is row 1005.
        takePlainRows(rows, rowsBefore, rowsBefore);
    }

    // Plain rows read past the current line, whose values the table holds from rowsBefore on,
    // taken as the open block's: what reading them line by line would have noted. The rows'
    // unphysical rows are numbered from rowOffset.
    void takePlainRows(PlainRows& rows, std::size_t rowsBefore, std::size_t rowOffset) {
        const std::size_t count = table_.voltage_V.size() - rowsBefore;
        if (count == 0)
            return;
        OpenBlock& block = *open_;
        // Rows follow, so comments waiting since the last row belong inside the block. With no new
        // rows they go on waiting, as the return above comes first.
        takeComments(block);
        // The lines read so far end just above the first plain row.
        const std::size_t firstLine = lines_.lineCount() + 1;
        // Noting the first row is enough, because plain rows lie on consecutive lines: a blank or
        // other line would have ended them.
        table_.noteRowLine(rowsBefore, firstLine);
        for (UnphysicalRow& row : rows.unphysical) {
            row.row += rowOffset;
            row.line += firstLine;
            table_.unphysical.push_back(std::move(row));
        }
        // Goes through the rows in order, since holds and returns of the voltage may run across
        // the seam between the halves.
        for (std::size_t k = 0; k < count; ++k)
            noteHold(block, table_.voltage_V[rowsBefore + k], firstLine + k);
        for (std::size_t i = 0; i < block.tallies.size() && i < rows.tallies.size(); ++i)
            block.tallies[i].append(rows.tallies[i]);
        block.info.rows += count;
        // The same as the rows read, because this way is only taken without --where.
        block.info.usedRows += count;
        block.info.lastLine = firstLine + count - 1;
        lastRowLine_ = block.info.lastLine;
        block.spanLast = rows.lastRowEnd;
        lines_.skipTo(rows.end, firstLine - 1 + count);
        lookOutside();
    }

    std::size_t columnIndex(const OpenBlock& block, const ColumnRef& column,
                            const char* option) const {
        return columnIndex(block.info, column, option);
    }

    static std::size_t columnIndex(const TableBlock& block, const ColumnRef& column,
                                   const char* option) {
        if (!column.byName()) {
            // Checked against the block's own column count, since another block may be wider or
            // narrower.
            if (column.number > block.fieldCount) {
                throw DataError(block.firstLine, std::string(option) + " " + column.text() +
                                                     ": the rows have " +
                                                     std::to_string(block.fieldCount) + " columns");
            }
            return column.number - 1;
        }
        if (block.headerLine == 0) {
            throw DataError(block.firstLine,
                            std::string(option) + " " + column.text() +
                                ": no header line names the columns of these rows; give the "
                                "column by number");
        }
        const std::vector<std::string>& names = block.names;
        const auto found = std::find(names.begin(), names.end(), column.name);
        if (found == names.end()) {
            throw DataError(block.firstLine, std::string(option) + " " + column.text() +
                                                 ": the header line " +
                                                 std::to_string(block.headerLine) +
                                                 " has no such column; it names the columns " +
                                                 numberedColumns(names));
        }
        const std::size_t index = static_cast<std::size_t>(found - names.begin());
        // A name that occurs twice is refused: taking the first would silently choose one of two
        // different columns.
        const auto again = std::find(found + 1, names.end(), column.name);
        if (again != names.end()) {
            throw DataError(block.headerLine,
                            std::string(option) + " " + column.text() + ": the header line " +
                                std::to_string(block.headerLine) + " names columns " +
                                std::to_string(index + 1) + " and " +
                                std::to_string(again - names.begin() + 1) + " \"" + column.name +
                                "\"");
        }
        return index;
    }

    void resolveColumns(OpenBlock& block) {
        // Pushed in the order of conditions_, on which matchesWhere() relies.
        for (const ColumnCondition& condition : conditions_)
            block.conditionIndex.push_back(columnIndex(block, condition.column, "--where"));
        if (options_.groupBy) {
            block.groupIndex = columnIndex(block, *options_.groupBy, "--group-by");
            // The first decided block names the group column; later blocks may call it something
            // else or nothing.
            if (groupColumnName_.empty()) {
                groupColumnName_ =
                    options_.groupBy->byName()
                        ? options_.groupBy->name
                        : (block.info.names.size() > *block.groupIndex
                               ? block.info.names[*block.groupIndex]
                               : "column_" + std::to_string(options_.groupBy->number));
            }
        }
        if (wide_ && block.taken)
            resolveWideColumns(block);
        // Limits the work and memory spent on very wide rows; columns beyond the limit are only
        // reported as a number at the end.
        block.tallies.resize(std::min(block.info.fieldCount, kMostSummarisedColumns));
    }

    // --- a wide table: a group per capacitance column

    // A column's group is named by its header name, or by its number where none names it.
    void resolveWideColumns(OpenBlock& block) {
        const TableBlock& info = block.info;
        std::vector<std::size_t> indices;
        if (wide_->everyOther) {
            for (std::size_t i = 0; i < info.fieldCount; ++i) {
                // A column used in --where is a setting that selects rows, so "every other column"
                // does not include it.
                const bool where =
                    std::find(block.conditionIndex.begin(), block.conditionIndex.end(), i) !=
                    block.conditionIndex.end();
                if (i != block.voltageIndex && !where)
                    indices.push_back(i);
            }
            if (indices.empty()) {
                throw DataError(info.firstLine, "--columns " + voltageText() +
                                                    ",*: the rows have no column but the voltage");
            }
        } else {
            for (const ColumnRef& column : wide_->capacitanceColumns) {
                const std::size_t index = columnIndex(info, column, "--columns");
                if (index == block.voltageIndex) {
                    throw DataError(info.firstLine,
                                    "--columns " + column.text() + ": that is the voltage column");
                }
                indices.push_back(index);
            }
        }
        for (const std::size_t index : indices) {
            const bool named = index < info.names.size() && !info.names[index].empty();
            std::string key = named ? info.names[index] : std::to_string(index + 1);
            // Columns of one name in different blocks find the same entry and so share a group; a
            // new name gets the next free number.
            const auto [at, added] =
                wideGroupOf_.try_emplace(key, static_cast<std::uint32_t>(groups_.size()));
            if (added) {
                const ColumnValue value = columnValue(key, false);
                groups_.push_back({key, value.number.value_or(0), value.number.has_value()});
            }
            std::string label = "column " + std::to_string(index + 1);
            if (named)
                label += " (" + printableText(info.names[index]) + ")";
            // The index belongs to this block alone, while the group counts for the whole file.
            block.wideColumns.push_back({index, at->second, std::move(label)});
        }
    }

    std::string voltageText() const {
        return wide_->byName ? writtenColumnName(wide_->voltageName)
                             : std::to_string(wide_->voltageNumber);
    }

    // The rows were read with the voltage alone; each becomes one row per capacitance column,
    // the rows of a column together, in the order the columns first appear. An empty cell is a
    // measurement not made: left out and counted in a warning.
    void spreadColumns(const std::vector<std::vector<WideColumn>>& columnsOfBlock) {
        // Rows carry the line number along, as cells left out make the lines of a column uneven.
        struct Cell {
            std::size_t line;
            double capacitance_F;
        };
        struct Column {
            std::vector<Cell> cells;
            std::vector<std::pair<std::size_t, std::string>> unphysical;  // cell, problem
            std::vector<std::size_t> rows;                                // of the driver table
            std::size_t empty = 0;
            std::size_t firstEmptyLine = 0;
            std::size_t bad = 0;
            std::size_t firstBadLine = 0;
        };
        // One entry per group rather than per column of a block, so that columns sharing a name
        // are collected together.
        std::vector<Column> columns(groups_.size());
        const std::size_t rows = table_.voltage_V.size();
        for (Column& column : columns) {
            column.cells.reserve(rows);
            column.rows.reserve(rows);
        }
        // The text is read a second time from its start, because the table kept only the voltage
        // and line of each row.
        TextLines lines(text_);
        TextLine line;
        SplitLine fields;
        std::size_t block = 0;
        for (std::size_t r = 0; r < rows; ++r) {
            if (r % kLinesBetweenLooks == 0)
                stopIfCancelled(options_.cancel);
            const std::size_t number = lineOfRow(table_.rowLines, r);
            // Row lines only go up, so a single pass over the text reaches all of them.
            while (line.number != number) {
                if (!lines.next(line))
                    throw DataError(number, "the file changed while it was read");
            }
            // Unused blocks have no rows in the table and are stepped over, so info is the used
            // block that holds this line.
            while (!table_.blocks[block].used || table_.blocks[block].lastLine < number)
                ++block;
            const TableBlock& info = table_.blocks[block];
            split(line.content, info.separator, fields);
            for (const WideColumn& wide : columnsOfBlock[block]) {
                Column& column = columns[wide.group];
                // A row that ends early is treated as having empty cells there.
                const std::string_view field =
                    wide.index < fields.rawCount() ? fields.fields[wide.index] : "";
                if (field.find_first_not_of(" \t") == std::string_view::npos) {
                    if (column.empty++ == 0)
                        column.firstEmptyLine = number;
                    continue;
                }
                const std::optional<double> value = parseNumberField(field, info.decimalComma);
                if (!value) {
                    // A bad cell leaves out one measurement only; the other cells of the row are
                    // still taken.
                    if (!options_.skipBadLines)
                        throw DataError(number, notANumberProblem(wide.label, field));
                    if (column.bad++ == 0)
                        column.firstBadLine = number;
                    continue;
                }
                const double capacitance_F = *value / options_.unitsPerFarad;
                // The problem is stored under the index the cell gets two lines further down, so
                // this must come before the push.
                if (auto problem = capacitanceProblem(capacitance_F, *value, field, wide.label))
                    column.unphysical.push_back({column.cells.size(), std::move(*problem)});
                column.cells.push_back({number, capacitance_F});
                column.rows.push_back(r);
            }
        }
        MeasuredTable spread;
        std::size_t cells = 0;
        for (const Column& column : columns)
            cells += column.cells.size();
        spread.voltage_V.reserve(cells);
        spread.capacitance_F.reserve(cells);
        spread.group.reserve(cells);
        for (std::uint32_t g = 0; g < columns.size(); ++g) {
            Column& column = columns[g];
            // Where this column's rows start in the new table; adding a cell's index within the
            // column gives its row.
            const std::size_t first = spread.voltage_V.size();
            for (std::size_t k = 0; k < column.cells.size(); ++k) {
                spread.noteRowLine(spread.voltage_V.size(), column.cells[k].line);
                spread.voltage_V.push_back(table_.voltage_V[column.rows[k]]);
                spread.capacitance_F.push_back(column.cells[k].capacitance_F);
                spread.group.push_back(g);
            }
            for (auto& [cell, problem] : column.unphysical)
                spread.unphysical.push_back(
                    {first + cell, column.cells[cell].line, std::move(problem)});
            column.cells = {};
            column.rows = {};
            const std::string name = "column=" + printableText(groups_[g].text) + ": ";
            if (column.empty > 0) {
                // Warnings go to the old table, which keeps its blocks and metadata; only the row
                // arrays are replaced below.
                table_.warnings.push_back(name + std::to_string(column.empty) + " empty " +
                                          (column.empty == 1 ? "cell" : "cells") +
                                          " left out (the first at line " +
                                          std::to_string(column.firstEmptyLine) + ")");
            }
            if (column.bad > 0) {
                table_.warnings.push_back(name + std::to_string(column.bad) + " " +
                                          (column.bad == 1 ? "cell" : "cells") +
                                          " not a number skipped (the first at line " +
                                          std::to_string(column.firstBadLine) + ")");
            }
        }
        table_.voltage_V = std::move(spread.voltage_V);
        table_.capacitance_F = std::move(spread.capacitance_F);
        table_.group = std::move(spread.group);
        table_.unphysical = std::move(spread.unphysical);
        table_.rowLines = std::move(spread.rowLines);
        // This also leaves no groups for finish() to sort, so the columns stay in the order in
        // which they first appear.
        table_.groups = std::move(groups_);
        table_.groupColumnName = "column";
        groups_.clear();
    }

    // A bad line; a field that is not a number may mean other columns were meant.
    void reject(OpenBlock& block, std::size_t line, const std::string& problem, bool notANumber) {
        // Counted even if the line is only skipped, as sameRows() compares the number of bad
        // lines.
        ++block.info.badLines;
        if (!options_.skipBadLines && !options_.inspecting)
            throw DataError(line, problem + (notANumber ? headers_.columnHint() : ""));
        // The first skipped line is kept to point the user to an example.
        if (table_.skippedLines++ == 0)
            table_.firstSkippedLine = line;
    }

    bool matchesWhere(const OpenBlock& block, const SplitLine& fields) const {
        // Every column must match, by any one of its values: with 2=300, 2=350 and 3=up a row
        // needs 300 or 350 in column 2 and "up" in column 3.
        for (std::size_t c = 0; c < conditions_.size(); ++c) {
            const std::size_t index = block.conditionIndex[c];
            // A field missing from a short row is compared as an empty one.
            const std::string_view field = index < fields.rawCount() ? fields.fields[index] : "";
            const ColumnValue value = columnValue(field, block.info.decimalComma);
            const auto& wanted = conditions_[c].values;
            if (std::none_of(wanted.begin(), wanted.end(),
                             [&](const ColumnValue& w) { return sameValue(value, w); }))
                return false;
        }
        return true;
    }

    std::uint32_t groupOf(const OpenBlock& block, const SplitLine& fields, std::size_t line) {
        const std::size_t index = *block.groupIndex;
        const std::string_view field = index < fields.rawCount() ? fields.fields[index] : "";
        ++groupedRows_;
        // Empty fields are counted against all grouped rows, for the check after the last line.
        if (field.empty() && emptyGroupFields_++ == 0)
            firstEmptyGroupLine_ = line;
        const ColumnValue value = columnValue(field, block.info.decimalComma);
        // Numbers are keyed by value, so 1000 and 1e3 fall into one group. The letter in front
        // keeps a text from meeting the key of a number.
        std::string key = value.number ? std::string("n") + numberKey(*value.number).digits
                                       : "t" + std::string(field);
        const auto [at, added] =
            groupIndexOf_.try_emplace(std::move(key), static_cast<std::uint32_t>(groups_.size()));
        if (added) {
            // Reached by the first new value after the limit, so exactly kMostGroups distinct
            // values are still accepted.
            if (groups_.size() == kMostGroups) {
                throw DataError(line, "--group-by " + options_.groupBy->text() +
                                          ": the column holds more than " +
                                          std::to_string(kMostGroups) + " distinct values");
            }
            // The group keeps its value as the first row wrote it.
            groups_.push_back(
                {std::string(field), value.number.value_or(0), value.number.has_value()});
        }
        return at->second;
    }

    // A row or a bad line of a block that is data.
    void processLine(OpenBlock& block, const TextLine& line, const Numbers& numbers) {
        const SplitLine& fields = scratch_;
        const std::string_view voltageField = fields.fields[block.voltageIndex];
        const std::string_view capacitanceField = fields.fields[block.capacitanceIndex];
        const std::optional<double>& voltage = numbers.voltage;
        const std::optional<double>& capacitance = numbers.capacitance;
        // Bad lines leave before anything is counted as a row. A voltage with a problem also makes
        // a line bad, while an implausible capacitance below only adds a note and the row stays.
        if (!voltage) {
            reject(block, line.number, notANumberProblem(voltageLabel_, voltageField), true);
            return;
        }
        if (!capacitance) {
            reject(block, line.number, notANumberProblem(capacitanceLabel_, capacitanceField),
                   true);
            return;
        }
        if (const auto problem = voltageProblem(*voltage, voltageLabel_)) {
            reject(block, line.number, *problem, false);
            return;
        }
        // Counted before the return below, so blocks that --block did not choose still know how
        // many rows they hold.
        ++block.info.rows;
        if (!block.taken)
            return;
        // Done before --where leaves rows out, so that the hint after a condition without a match
        // can list the values the column really holds.
        for (std::size_t i = 0; i < fields.count && i < block.tallies.size(); ++i) {
            if (i != block.voltageIndex && i != block.capacitanceIndex &&
                !block.tallies[i].tooMany())
                block.tallies[i].add(columnValue(fields.fields[i], block.info.decimalComma));
        }
        if (!conditions_.empty() && !matchesWhere(block, fields)) {
            ++block.leftOutByWhere;
            return;
        }
        // Pushed only for rows that stay, so that the group list keeps the same length as the
        // voltages.
        if (block.groupIndex)
            table_.group.push_back(groupOf(block, fields, line.number));
        const double capacitance_F = *capacitance / options_.unitsPerFarad;
        // A wide table's capacitances are read when the rows are spread over its columns.
        auto problem = wide_ ? std::nullopt
                             : capacitanceProblem(capacitance_F, *capacitance, capacitanceField,
                                                  capacitanceLabel_);
        if (problem)
            table_.unphysical.push_back(
                {table_.voltage_V.size(), line.number, std::move(*problem)});
        table_.noteRowLine(table_.voltage_V.size(), line.number);
        table_.voltage_V.push_back(*voltage);
        table_.capacitance_F.push_back(capacitance_F);
        ++block.info.usedRows;
        lastRowLine_ = line.number;
        noteHold(block, *voltage, line.number);
    }

    void noteHold(OpenBlock& block, double voltage, std::size_t line) {
        // Only exactly equal voltages make a hold; a voltage that differs in its last digit starts
        // a new one.
        if (block.holdRows > 0 && voltage == block.holdVoltage) {
            ++block.holdRows;
            block.holdLastLine = line;
            return;
        }
        if (block.holdRows == 0) {
            block.lowest = voltage;
            block.highest = voltage;
        } else if (!block.comesBack) {
            // After 0, 1, 2 a 1 comes back, whereas -1 or 3 only widens the range. Once set, the
            // flag stays and the range is no longer needed.
            if (voltage >= block.lowest && voltage <= block.highest)
                block.comesBack = true;
            else if (voltage < block.lowest)
                block.lowest = voltage;
            else
                block.highest = voltage;
        }
        // Ends the old run with its own lines and voltage before these are overwritten.
        endHold(block);
        block.holdRows = 1;
        block.holdFirstLine = line;
        block.holdLastLine = line;
        block.holdVoltage = voltage;
    }

    void endHold(OpenBlock& block) {
        // A single row is no hold.
        if (block.holdRows >= 2) {
            if (block.info.holds.size() < kMostListedHolds) {
                block.info.holds.push_back(
                    {block.holdFirstLine, block.holdLastLine, block.holdRows, block.holdVoltage});
            } else {
                // Holds beyond the listed ones are still counted.
                ++block.info.moreHolds;
            }
        }
        block.holdRows = 0;
    }

    // --- the end of a block

    void closeBlock(bool belowIsText) {
        // Taken out of open_ first, so that no block counts as open while this one is being
        // closed.
        OpenBlock block = std::move(*open_);
        open_.reset();
        if (!block.decided) {
            // One or two rows of numbers with text directly above and below are taken for
            // metadata. They are remembered, so that an error about missing rows can point to
            // them.
            if (block.pendingRows < kShortestBlock && block.aboveIsText && belowIsText) {
                shortRuns_.push_back({block.info.firstLine, block.info.lastLine});
                for (const TextLine& comment : block.comments)
                    headers_.noteComment(comment);
                return;
            }
            // A short run beside a blank line, a comment or the end of the text is data after all;
            // its waiting lines are processed now.
            decide(block);
        }
        // The last hold has no later voltage to end it.
        endHold(block);
        // With --block the user has chosen already, and a chosen block must not be dropped because
        // it repeats another.
        if (!options_.block) {
            for (std::size_t k = 0; k < blocks_.size(); ++k) {
                OpenBlock& earlier = blocks_[k];
                // From cheap to costly: the row counts, then the hashes, and the full comparison
                // of the text only if both agree.
                if (earlier.info.rows == block.info.rows &&
                    hashOfRows(earlier) == hashOfRows(block) && sameRows(earlier, block)) {
                    // Stops at the first match, so a third copy also refers to the first block.
                    block.info.repeats = k;
                    break;
                }
            }
        }
        block.info.used = block.taken && !block.info.repeats;
        if (!block.info.used) {
            // Takes the block's rows out again; they are the last ones in the table, so cutting it
            // back to its former size removes nothing else.
            table_.voltage_V.resize(block.rowsBefore);
            table_.capacitance_F.resize(block.rowsBefore);
            // These entries need not be one per row, so they are removed by the row they start at
            // rather than by a count.
            while (!table_.rowLines.empty() && table_.rowLines.back().row >= block.rowsBefore)
                table_.rowLines.pop_back();
            table_.unphysical.resize(block.unphysicalBefore);
            if (!table_.group.empty())
                table_.group.resize(block.rowsBefore);
            block.info.usedRows = 0;
        } else {
            // Added only for used blocks, so that rows of a dropped repeat are not reported as
            // left out.
            table_.rowsLeftOutByWhere += block.leftOutByWhere;
            if (tallies_.size() < block.tallies.size()) {
                tallies_.resize(block.tallies.size());
                tallyNames_.resize(block.tallies.size());
            }
            for (std::size_t i = 0; i < block.tallies.size(); ++i) {
                if (i == block.voltageIndex || i == block.capacitanceIndex)
                    continue;
                // Columns are merged across blocks by their position, not their name.
                tallies_[i].merge(block.tallies[i]);
                tallied_.resize(std::max(tallied_.size(), i + 1));
                tallied_[i] = true;
                // The first used block that names the column gives the summary its name.
                if (tallyNames_[i].empty() && i < block.info.names.size())
                    tallyNames_[i] = block.info.names[i];
            }
        }
        // No row followed these comments, so they are not the block's. They are taken out before
        // the block is moved away, then noted as possible headers for what comes next.
        std::vector<TextLine> comments = std::move(block.comments);
        blocks_.push_back(std::move(block));
        for (const TextLine& comment : comments)
            headers_.noteComment(comment);
    }

    // --- a block's rows read again from the text, for what only they tell

    // The rows of a block in order, with their fields and lines: its lines but the bad ones
    // and the comments.
    class BlockRows {
    public:
        explicit BlockRows(const OpenBlock& block)
            : block_(block),
              lines_(std::string_view(block.spanFirst,
                                      static_cast<std::size_t>(block.spanLast - block.spanFirst)),
                     false) {}

        // Overwrites fields with views into the text and returns false at the end. Lines that hold
        // no usable row are passed over, so a count of the calls matches the block's rows.
        bool next(SplitLine& fields, double& voltage, double& capacitance) {
            TextLine line;
            const TableBlock& info = block_.info;
            while (lines_.next(line)) {
                if (line.blank)
                    continue;
                split(line.content, info.separator, fields);
                if (fields.rawCount() <= std::max(block_.voltageIndex, block_.capacitanceIndex))
                    continue;
                const auto v =
                    parseNumberField(fields.fields[block_.voltageIndex], info.decimalComma);
                const auto c =
                    parseNumberField(fields.fields[block_.capacitanceIndex], info.decimalComma);
                if (!v || !c || !std::isfinite(*v))
                    continue;
                voltage = *v;
                capacitance = *c;
                lineNumber_ = info.firstLine + line.number - 1;
                return true;
            }
            return false;
        }
        std::size_t line() const noexcept { return lineNumber_; }

    private:
        // Only a reference, so the block must stay in place while its rows are read.
        const OpenBlock& block_;
        TextLines lines_;
        std::size_t lineNumber_ = 0;
    };

    static std::string_view fieldOf(const SplitLine& fields, std::size_t index) {
        // Uses count rather than the number of fields, so an empty field at the end and a missing
        // one look the same.
        return index < fields.count ? fields.fields[index] : std::string_view();
    }

    // A block's rows are in the table while it is being closed, and stay there if it is used;
    // where --where left some out, or once they are gone (a repeat), they are read again.
    std::uint64_t hashOfRows(OpenBlock& block) const {
        if (block.rowHash)
            return *block.rowHash;
        // A sum does not depend on the order of rows, so equal sums are only a hint and sameRows()
        // has to confirm them.
        std::uint64_t hash = 0;
        if (block.taken && block.info.used && conditions_.empty()) {
            const std::size_t end = block.rowsBefore + block.info.rows;
            for (std::size_t k = block.rowsBefore; k < end; ++k)
                hash += rowHash(table_.voltage_V[k], table_.capacitance_F[k]);
        } else {
            BlockRows rows(block);
            SplitLine fields;
            double voltage = 0, capacitance = 0;
            // Divided as in processLine(), so that a hash made from the text equals one made from
            // the table.
            while (rows.next(fields, voltage, capacitance))
                hash += rowHash(voltage, capacitance / options_.unitsPerFarad);
        }
        // Kept, because the same block may be compared with every later block of as many rows.
        block.rowHash = hash;
        return hash;
    }

    // The same record: the same voltages and capacitances as doubles, and the other columns
    // the same values as --where compares them.
    bool sameRows(const OpenBlock& a, const OpenBlock& b) const {
        if (a.voltageIndex != b.voltageIndex || a.capacitanceIndex != b.capacitanceIndex ||
            a.info.badLines != b.info.badLines)
            return false;
        BlockRows rowsA(a);
        BlockRows rowsB(b);
        SplitLine x;
        SplitLine y;
        double va = 0, ca = 0, vb = 0, cb = 0;
        for (;;) {
            const bool hasA = rowsA.next(x, va, ca);
            // One block has a row left and the other has not.
            if (hasA != rowsB.next(y, vb, cb))
                return false;
            if (!hasA)
                return true;
            // A NaN is not equal to itself, so two of them need a test of their own.
            if (va != vb || !(ca == cb || (std::isnan(ca) && std::isnan(cb))))
                return false;
            // Up to the longer row: a value that only one of them has is compared with an empty
            // field and makes a difference.
            for (std::size_t i = 0; i < std::max(x.count, y.count); ++i) {
                if (i == a.voltageIndex || i == a.capacitanceIndex)
                    continue;
                const std::string_view fa = fieldOf(x, i);
                const std::string_view fb = fieldOf(y, i);
                // Compares the texts first, which is cheap, and then the values, so that 1.0 and
                // 1.00 do not tell two records apart.
                if (fa != fb && !sameValue(columnValue(fa, a.info.decimalComma),
                                           columnValue(fb, b.info.decimalComma)))
                    return false;
            }
        }
    }

    // The lines of each pass of a block that sweeps several times, and the columns that hold
    // one value within each pass but not the same in all.
    RepeatedSweeps sweepsOf(const OpenBlock& block, std::size_t index,
                            const std::vector<RowRange>& passes) const {
        RepeatedSweeps sweeps;
        sweeps.block = index;
        sweeps.names = block.info.names;
        const std::size_t columns = block.info.fieldCount;
        std::vector<bool> constant(columns, true);
        std::vector<bool> differs(columns, false);
        std::vector<std::string_view> passValue(columns);
        // The values in the first row of the first pass, with which later passes are compared.
        std::vector<std::string_view> firstValue(columns);
        const bool decimalComma = block.info.decimalComma;
        const auto same = [&](std::string_view a, std::string_view b) {
            return a == b || sameValue(columnValue(a, decimalComma), columnValue(b, decimalComma));
        };
        BlockRows rows(block);
        SplitLine fields;
        double voltage = 0, capacitance = 0;
        std::size_t pass = 0;
        // The row count runs in step with the indices in passes, because the passes are only
        // looked for without --where, when every row of the block is in the table.
        for (std::size_t row = 0; rows.next(fields, voltage, capacitance); ++row) {
            while (pass < passes.size() && row >= passes[pass].end)
                ++pass;
            if (pass == passes.size())
                break;
            const bool first = row == passes[pass].first;
            if (first)
                sweeps.passes.push_back({rows.line(), rows.line()});
            sweeps.passes.back().last = rows.line();
            for (std::size_t i = 0; i < columns; ++i) {
                if (i == block.voltageIndex || i == block.capacitanceIndex)
                    continue;
                const std::string_view field = fieldOf(fields, i);
                if (!first) {
                    // Compared with the first row of the same pass; once it fails, the column
                    // stays out.
                    constant[i] = constant[i] && same(field, passValue[i]);
                    continue;
                }
                passValue[i] = field;
                if (pass == 0)
                    firstValue[i] = field;
                else
                    differs[i] = differs[i] || !same(field, firstValue[i]);
            }
        }
        for (std::size_t i = 0; i < columns; ++i) {
            // A temperature of 300 in one pass and 350 in the next is listed; one that is 300
            // throughout tells the sweeps no further apart and is not.
            if (constant[i] && differs[i])
                sweeps.constantColumns.push_back(i);
        }
        return sweeps;
    }

    // --- after the last line

    void finish() {
        std::vector<RepeatedSweeps> sweeps;
        if (options_.where.empty() && !options_.groupBy) {
            // Must run before the block infos are moved out and before a wide table is spread, as
            // it needs the rows where the blocks put them.
            for (std::size_t k = 0; k < blocks_.size(); ++k) {
                const OpenBlock& block = blocks_[k];
                // The flag was set while reading, so blocks with a single sweep cost no second
                // look.
                if (!block.info.used || !block.comesBack)
                    continue;
                const std::span<const double> voltage(table_.voltage_V.data() + block.rowsBefore,
                                                      block.info.usedRows);
                const std::vector<RowRange> passes = repeatedSweeps(voltage);
                if (!passes.empty())
                    sweeps.push_back(sweepsOf(block, k, passes));
            }
        }
        std::vector<std::vector<WideColumn>> wideColumns;
        for (OpenBlock& block : blocks_) {
            table_.blocks.push_back(std::move(block.info));
            // Stays in step with table_.blocks, so that spreadColumns() can use one index for
            // both.
            wideColumns.push_back(std::move(block.wideColumns));
        }
        accountForMetadata(table_);
        table_.voltageLabel = voltageLabel_;
        if (!options_.columns.byName) {
            // The label can take a name only from a used block; the first one with a header
            // decides.
            const TableBlock* named = nullptr;
            for (const TableBlock& block : table_.blocks) {
                if (block.used && !block.names.empty()) {
                    named = &block;
                    break;
                }
            }
            if (named && voltageIndex_ < named->names.size() &&
                !named->names[voltageIndex_].empty()) {
                table_.voltageLabel = "column " + std::to_string(voltageIndex_ + 1) + " (" +
                                      printableText(named->names[voltageIndex_]) + ")";
            }
        }
        table_.columnHint = headers_.columnHint();
        table_.headerNames = headers_.headerNames();
        for (std::size_t i = 0; i < tallies_.size(); ++i) {
            // Positions that held only the voltage or capacitance were never merged and give no
            // summary.
            if (i >= tallied_.size() || !tallied_[i])
                continue;
            ColumnSummary summary;
            summary.number = i + 1;
            summary.name = tallyNames_[i];
            summary.numeric = tallies_[i].numeric();
            summary.tooMany = tallies_[i].tooMany();
            summary.values = tallies_[i].counts();
            summary.runs = tallies_[i].runs();
            table_.columns.push_back(std::move(summary));
        }
        for (const TableBlock& block : table_.blocks) {
            if (block.used && block.fieldCount > kMostSummarisedColumns) {
                // The widest used block sets the number.
                table_.unsummarisedColumns =
                    std::max(table_.unsummarisedColumns, block.fieldCount - kMostSummarisedColumns);
            }
        }
        // Inspecting describes the file as it is, so rows that an analysis would refuse raise no
        // error there.
        if (!options_.inspecting) {
            checkRows();
            checkGroupColumn();
        }
        if (wide_) {
            if (!options_.inspecting)
                spreadColumns(wideColumns);
            else
                groups_.clear();
        }
        // Comes after spreading, which leaves groups_ empty; only groups of --group-by are sorted
        // here.
        if (!groups_.empty())
            sortGroups(table_, std::move(groups_), groupColumnName_);
        addSweepWarnings(table_, options_, sweeps);
        warnOfCutOff();
        // Comes last, as it is given the finished table along with the text.
        if (!options_.inspecting)
            table_.impedance = readImpedanceColumns(text_, table_, options_);
    }

    // Settings written on the first row only leave the other rows without a group: refused
    // rather than grouped under an empty name.
    void checkGroupColumn() const {
        // A column that is empty in every row puts them all into one group and is let through;
        // only a mixture is refused.
        if (emptyGroupFields_ == 0 || emptyGroupFields_ == groupedRows_)
            return;
        throw DataError(firstEmptyGroupLine_,
                        "--group-by " + options_.groupBy->text() + ": the column is empty in " +
                            std::to_string(emptyGroupFields_) + " of " +
                            std::to_string(groupedRows_) + " rows (the first at line " +
                            std::to_string(firstEmptyGroupLine_) + "); it cannot group them");
    }

    void warnOfCutOff() {
        // A last line with its line end was written completely.
        if (text_.empty() || text_.back() == '\n')
            return;
        const std::size_t lineEnd = text_.rfind('\n');
        std::string_view last =
            lineEnd == std::string_view::npos ? text_ : text_.substr(lineEnd + 1);
        // A comment at the end of the line is not part of the values that may be cut off.
        last = last.substr(0, last.find('#'));
        // The last flag tells whether the final line gave the table its last row.
        const LastLine lastLine{table_.lineCount, last, lastRowLine_ == table_.lineCount};
        if (auto warning = cutOffWarning(table_, lastLine, options_.unitsPerFarad))
            table_.warnings.push_back(std::move(*warning));
    }

    void checkRows() {
        const std::size_t last = std::max<std::size_t>(lines_.lineCount(), 1);
        const std::string& hint = table_.columnHint;
        std::string skipped;
        if (table_.skippedLines > 0) {
            skipped = " (" + std::to_string(table_.skippedLines) + " bad " +
                      (table_.skippedLines == 1 ? "line" : "lines") + " skipped)";
        }
        // The checks go from the widest cause to the narrowest: no block, no such block, no
        // matching row, and last only bad lines. The user is thus told the first thing to change.
        if (table_.blocks.empty()) {
            if (options_.columns.byName) {
                // Tells a header that was never found from one that has no rows under it.
                const std::size_t headerLine = headers_.firstNamedHeaderLine();
                if (!headerLine && wide_) {
                    throw DataError(last, "no header line holds \"" + options_.columns.voltageName +
                                              "\"" + headers_.namesHint());
                }
                if (!headerLine) {
                    throw DataError(last, "no header line holds both \"" +
                                              options_.columns.voltageName + "\" and \"" +
                                              options_.columns.capacitanceName + "\"" +
                                              headers_.namesHint());
                }
                throw DataError(last, "no data rows under the header line " +
                                          std::to_string(headerLine) + skipped);
            }
            std::string problem = wide_ ? "no data rows: no line has a number in column " +
                                              std::to_string(voltageIndex_ + 1) + " (the voltage)"
                                        : "no data rows: no line has numbers in columns " +
                                              std::to_string(voltageIndex_ + 1) + " and " +
                                              std::to_string(capacitanceIndex_ + 1);
            if (!shortRuns_.empty()) {
                problem += " but at lines " + lineList(shortRuns_) +
                           ", too few among text lines to be more than metadata";
            }
            throw DataError(last, problem + skipped + hint);
        }
        if (options_.block && *options_.block > table_.blocks.size()) {
            throw DataError(last, "--block " + std::to_string(*options_.block) + ": the file has " +
                                      std::to_string(table_.blocks.size()) +
                                      (table_.blocks.size() == 1 ? " block" : " blocks"));
        }
        // Rows left out show that there was data, so the conditions are to blame rather than the
        // file.
        if (table_.voltage_V.empty() && table_.rowsLeftOutByWhere > 0) {
            std::string wanted;
            for (const RowCondition& condition : options_.where) {
                if (!wanted.empty())
                    wanted += " ";
                wanted += condition.column.text() + "=" + condition.value;
            }
            throw DataError(last,
                            "no row matches --where " + wanted + whereHint(table_, options_.where));
        }
        if (table_.voltage_V.empty())
            throw DataError(last, "no data rows: every row was a bad line" + skipped + hint);
    }

    // Fewer rows than this are not yet taken for data when columns are chosen by number.
    static constexpr std::size_t kShortestBlock = 3;
    static constexpr std::size_t kMostListedHolds = 20;
    static constexpr std::size_t kMostGroups = 1000;

    std::string_view text_;
    // Held by reference, so the caller's options must live as long as the reading.
    const TableReadOptions& options_;
    TextLines lines_;
    MeasuredTable table_;
    SplitLine scratch_;
    std::string voltageLabel_;
    std::string capacitanceLabel_;
    std::size_t voltageIndex_ = 0;
    std::size_t capacitanceIndex_ = 1;
    // The default is kept when columns are chosen by name, where the header gives the shape
    // instead.
    std::size_t needed_ = 2;
    std::vector<ColumnCondition> conditions_;

    std::size_t parallelFrom_;
    std::optional<Speculation> speculation_;
    // Stays set after the first try, so later large blocks are read line by line.
    bool speculated_ = false;
    std::size_t blocksOpened_ = 0;
    std::size_t lastRowLine_ = 0;  // the line of the table's last row
    std::optional<OpenBlock> open_;
    std::vector<OpenBlock> blocks_;
    std::vector<LineRange> shortRuns_;

    HeaderTracker headers_;

    std::vector<ValueTally> tallies_;
    std::vector<bool> tallied_;
    std::vector<std::string> tallyNames_;

    // Filled either by the values of --group-by or by the columns of a wide table; in both cases a
    // group's number is its index here.
    std::vector<GroupKey> groups_;
    std::size_t groupedRows_ = 0;
    std::size_t emptyGroupFields_ = 0;
    std::size_t firstEmptyGroupLine_ = 0;
    std::unordered_map<std::string, std::uint32_t> groupIndexOf_;
    const ColumnChoice* wide_;
    std::unordered_map<std::string, std::uint32_t> wideGroupOf_;
    std::string groupColumnName_;
};

}  // namespace

MeasuredTable readMeasuredTable(std::string_view text, const TableReadOptions& options,
                                std::size_t parallelFrom) {
    // UTF-16 and lone "\r" line ends are read from a copy: the table keeps no view into it.
    const TableText table(text);
    // The reading is finished within this call, while the text it points into is still held by the
    // local table.
    if (!options.columns.wide())
        return TableReading(table.text(), options, parallelFrom).read();
    // A wide table's rows are found by the voltage alone, then spread over its columns.
    TableReadOptions rows = options;
    rows.columns.capacitanceColumns.clear();
    rows.columns.everyOther = false;
    // Capacitance is set to the voltage column itself, so a line counts as a row by its voltage
    // alone. Its cells may then be empty or bad, which is settled cell by cell when the rows are
    // spread.
    rows.columns.capacitanceNumber = rows.columns.voltageNumber;
    rows.columns.capacitanceName = rows.columns.voltageName;
    // The original choice of columns goes along separately, to tell which ones to spread.
    return TableReading(table.text(), rows, parallelFrom, &options.columns).read();
}

MeasuredTable readMeasuredTable(std::string_view text, const TableReadOptions& options) {
    // The other overload takes the size from which a second thread is used, so a caller can set it
    // for small texts too.
    return readMeasuredTable(text, options, kParallelReadingFrom);
}

}  // namespace junction::analysis
