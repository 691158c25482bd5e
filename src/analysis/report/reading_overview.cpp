/*
 * Describes a table as it was read, either as labelled lines for a person or as one JSON object.
 * writeInspection picks the form, lets writeText or writeJson fill a single string, and hands that
 * to the stream in one write. Both forms go through the same parts in the same order: the file's
 * totals, its blocks with headers, units and holds, the column summaries, then the warnings.
 * Blocks are stored from 0 and shown from 1, in both forms.
 */
#include <string>

#include "analysis/reading/column_values.h"
#include "analysis/report/json_writer.h"
#include "analysis/report/output_formats.h"
#include "analysis/report/printable_text.h"
#include "analysis/report/report_text.h"

namespace junction::analysis {

namespace {

void line(std::string& text, std::string_view label, const std::string& value) {
    appendLabelled(text, label, value);
}

// Names and units as a terminal may show them; the first hundred of a wide header.
std::string numbered(const std::vector<std::string>& names) {
    constexpr std::size_t kListed = 100;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < kListed; ++i)
        text += (i ? ", " : "") + std::to_string(i + 1) + " " + printableText(names[i]);
    // The total is added only when names were left out: 120 names end in ", ... (120 columns)"
    // after the hundredth.
    if (names.size() > kListed)
        text += ", ... (" + std::to_string(names.size()) + " columns)";
    return text;
}

std::string columnLabel(const ColumnSummary& column) {
    std::string text = "column " + std::to_string(column.number);
    if (!column.name.empty())
        text += " (" + printableText(column.name) + ")";
    return text;
}

std::string blockText(const TableBlock& block) {
    std::string text = "lines " + linesText(LineRange{block.firstLine, block.lastLine}) + ", " +
                       plural(block.rows, "row", "rows") + ", " +
                       plural(block.fieldCount, "field", "fields") + ", " +
                       std::string(separatorName(block.separator)) + "-separated, decimal " +
                       (block.decimalComma ? "comma or point" : "point");
    if (block.badLines > 0)
        text += ", " + plural(block.badLines, "bad line", "bad lines");
    // Repetition is tested before `used`, so an unused repeat is explained by the block it repeats
    // and not by --block. `repeats` is an index from 0: a value of 0 reads "repeats block 1".
    if (block.repeats)
        text += "; repeats block " + std::to_string(*block.repeats + 1) + ", not used";
    else if (!block.used)
        text += "; not used (--block)";
    return text;
}

// The labels that start with two spaces set a block's details under its "block" line; the spaces
// count towards the label's width, so the values stay aligned.
void writeText(const MeasuredTable& table, const std::string& inputName, std::string& text) {
    if (!inputName.empty())
        line(text, "input", inputName);
    // Sums the rows of every block, unused ones too, since this describes the whole file. readText
    // adds up `usedRows` instead, so its count can be lower.
    std::size_t rows = 0;
    for (const TableBlock& block : table.blocks)
        rows += block.rows;
    line(text, "lines",
         std::to_string(table.lineCount) + ": " + plural(rows, "row", "rows") + " in " +
             plural(table.blocks.size(), "block", "blocks") + ", " +
             plural(table.metadataLines, "metadata line", "metadata lines"));
    for (std::size_t b = 0; b < table.blocks.size(); ++b) {
        const TableBlock& block = table.blocks[b];
        line(text, "block " + std::to_string(b + 1), blockText(block));
        // A header line of 0 means that the block has no header; the same holds for the units line
        // below, which is then left out without a word.
        if (block.headerLine) {
            line(text, "  header",
                 "line " + std::to_string(block.headerLine) +
                     (block.headerInComment ? " (a comment)" : "") + ": " + numbered(block.names));
        } else {
            line(text, "  header", "none");
        }
        if (block.unitsLine)
            line(text, "  units",
                 "line " + std::to_string(block.unitsLine) + ": " + numbered(block.units));
        for (const VoltageHold& hold : block.holds) {
            line(text, "  held",
                 "lines " + linesText(LineRange{hold.firstLine, hold.lastLine}) + ": " +
                     plural(hold.rows, "row", "rows") + " at " + rounded(hold.voltage_V, 6) + " V");
        }
        // Holds beyond those in the list are only counted, so that the reader knows the list is
        // not complete.
        if (block.moreHolds > 0)
            line(text, "  held",
                 plural(block.moreHolds, "more run", "more runs") + " of rows at one voltage");
    }
    if (!table.metadata.empty()) {
        const bool one = table.metadataLines == 1;
        line(text, "metadata", (one ? "line " : "lines ") + linesText(table.metadata));
    }
    if (table.skippedLines > 0)
        line(text, "bad lines",
             std::to_string(table.skippedLines) + ", the first at line " +
                 std::to_string(table.firstSkippedLine));
    for (const ColumnSummary& column : table.columns) {
        // With too many distinct values only the limit is stated, and the list in `values` is not
        // looked at.
        if (column.tooMany) {
            line(text, columnLabel(column),
                 "more than " + std::to_string(kMostListedValues) + " values");
            continue;
        }
        std::string values;
        for (const ValueCount& value : column.values) {
            // Each value comes with its row count, as in "10 (25 rows), 20 (1 row)". The value is
            // escaped and cut like any quoted text, so a long one cannot fill the line.
            values += (values.empty() ? "" : ", ") +
                      printableText(valueText(value, column.numeric)) + " (" +
                      plural(value.count, "row", "rows") + ")";
        }
        line(text, columnLabel(column), values);
    }
    if (table.unsummarisedColumns > 0) {
        line(text, "other columns",
             plural(table.unsummarisedColumns, "column", "columns") + " after column " +
                 std::to_string(kMostSummarisedColumns) + " not summarised");
    }
    for (const std::string& warning : table.warnings)
        line(text, "warning", warning);
}

// Writes an array of escaped strings on one line; an empty vector gives "[]".
void appendStrings(std::string& text, const std::vector<std::string>& values) {
    text += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += ", ";
        appendJsonString(text, values[i]);
    }
    text += ']';
}

// Writes the object by hand, so each piece of text carries its own commas and line breaks. Adding
// a key means keeping the comma before it, or after it near the end, where
// "columns_not_summarised" may be absent. Text from the table goes through appendJsonString, which
// adds the quotes too.
void writeJson(const MeasuredTable& table, const std::string& inputName, std::string& text) {
    text += "{\n  \"file\": ";
    appendJsonString(text, inputName);
    text += ",\n  \"lines\": " + std::to_string(table.lineCount);
    text += ",\n  \"metadata_lines\": " + std::to_string(table.metadataLines);
    text += ",\n  \"metadata\": [";
    for (std::size_t i = 0; i < table.metadata.size(); ++i) {
        text += i ? ", " : "";
        text += "[" + std::to_string(table.metadata[i].first) + ", " +
                std::to_string(table.metadata[i].last) + "]";
    }
    text += "],\n  \"skipped_lines\": " + std::to_string(table.skippedLines);
    text += ",\n  \"blocks\": [";
    for (std::size_t b = 0; b < table.blocks.size(); ++b) {
        const TableBlock& block = table.blocks[b];
        // The separator goes before each block but the first, so that no comma is left after the
        // last one.
        text += b ? ",\n    {" : "\n    {";
        text += "\"first_line\": " + std::to_string(block.firstLine);
        text += ", \"last_line\": " + std::to_string(block.lastLine);
        text += ", \"rows\": " + std::to_string(block.rows);
        text += ", \"bad_lines\": " + std::to_string(block.badLines);
        text += ", \"fields\": " + std::to_string(block.fieldCount);
        // Needs no escaping: separatorName returns one of four plain words.
        text += ", \"separator\": \"" + std::string(separatorName(block.separator)) + "\"";
        text += ", \"decimal_comma\": ";
        text += block.decimalComma ? "true" : "false";
        text += ",\n     \"header_line\": ";
        // A line number of 0 stands for no header and becomes null, so that a reader of the JSON
        // does not take it for a line.
        text += block.headerLine ? std::to_string(block.headerLine) : "null";
        text += ", \"header_in_comment\": ";
        text += block.headerInComment ? "true" : "false";
        text += ", \"names\": ";
        appendStrings(text, block.names);
        text += ", \"units_line\": ";
        text += block.unitsLine ? std::to_string(block.unitsLine) : "null";
        text += ", \"units\": ";
        appendStrings(text, block.units);
        text += ",\n     \"used\": ";
        text += block.used ? "true" : "false";
        text += ", \"repeats_block\": ";
        // Counted from 1, to match the "block" numbers of the text form; null when the block
        // repeats none.
        text += block.repeats ? std::to_string(*block.repeats + 1) : "null";
        text += ", \"held\": [";
        for (std::size_t h = 0; h < block.holds.size(); ++h) {
            const VoltageHold& hold = block.holds[h];
            text += h ? ", " : "";
            text += "{\"first_line\": " + std::to_string(hold.firstLine) +
                    ", \"last_line\": " + std::to_string(hold.lastLine) +
                    ", \"rows\": " + std::to_string(hold.rows) + ", \"voltage_V\": ";
            // Through appendJsonNumber, so that a hold at -5 V is written -5.0 and reads back as a
            // floating-point number, while the line and row counts stay integers.
            appendJsonNumber(text, hold.voltage_V);
            text += '}';
        }
        text += "], \"more_held\": " + std::to_string(block.moreHolds) + "}";
    }
    // The bracket gets a line of its own only after entries; without blocks the result is
    // "blocks": [] on one line. The columns below end the same way.
    text += table.blocks.empty() ? "],\n" : "\n  ],\n";
    text += "  \"columns\": [";
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const ColumnSummary& column = table.columns[c];
        text += c ? ",\n    {" : "\n    {";
        text += "\"number\": " + std::to_string(column.number) + ", \"name\": ";
        appendJsonString(text, column.name);
        text += ", \"numeric\": ";
        text += column.numeric ? "true" : "false";
        text += ", \"values\": ";
        // null tells a column with too many values from one whose list is empty, which gives [].
        // The closing brace is written here because `continue` skips the one at the end of the
        // loop.
        if (column.tooMany) {
            text += "null}";
            continue;
        }
        text += '[';
        for (std::size_t v = 0; v < column.values.size(); ++v) {
            text += v ? ", {\"value\": " : "{\"value\": ";
            // The column's type decides the JSON type of all its values: 2 in a numeric column is
            // written 2.0, in a text column "2".
            if (column.numeric)
                appendJsonNumber(text, column.values[v].number);
            else
                appendJsonString(text, column.values[v].text);
            text += ", \"rows\": " + std::to_string(column.values[v].count) + "}";
        }
        text += "]}";
    }
    text += table.columns.empty() ? "],\n" : "\n  ],\n";
    // Only for a table wider than that: other files' overviews stay as they were.
    if (table.unsummarisedColumns > 0) {
        text +=
            "  \"columns_not_summarised\": " + std::to_string(table.unsummarisedColumns) + ",\n";
    }
    text += "  \"warnings\": ";
    appendStrings(text, table.warnings);
    text += "\n}\n";
}

}  // namespace

void writeInspection(OutputFormat format, const MeasuredTable& table, const std::string& inputName,
                     std::ostream& out) {
    std::string text;
    // Any format other than JSON gets the text form, Csv included.
    if (format == OutputFormat::Json)
        writeJson(table, inputName, text);
    else
        writeText(table, inputName, text);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace junction::analysis
