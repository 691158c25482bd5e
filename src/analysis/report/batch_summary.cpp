/*
 * Condenses analysis reports into flat rows and writes those rows as aligned text or CSV; it also
 * wraps finished JSON reports and failures as entries of a list of files. A row starts with its
 * numbers at NaN and is then filled from an analysis or given an error, so the writers can tell a
 * missing value without further flags. The JSON functions do not use rows: they work on the
 * report's text, which they indent again. The functions that write append to the caller's string
 * and leave what it already holds.
 */
#include "analysis/report/batch_summary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/report/json_writer.h"
#include "analysis/report/printable_text.h"
#include "analysis/report/report_text.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The numeric members of SummaryRow have no initialisers, so a row built without this function
// would hold indeterminate values. A new double member must be added to this list as well.
SummaryRow emptyRow(std::string file, std::string group) {
    SummaryRow row;
    row.file = std::move(file);
    row.group = std::move(group);
    for (double* value :
         {&row.donorDensity_cm3, &row.donorDensitySigma_cm3, &row.intercept_V, &row.builtIn_V,
          &row.gainLayer_V, &row.gainLayerSigma_V, &row.fullDepletion_V, &row.fullDepletionSigma_V,
          &row.fitMin_V, &row.fitMax_V})
        *value = kNone;
    return row;
}

// A kink that was not found leaves both targets untouched, so they keep the NaN from emptyRow and
// print as "-".
void setKink(const DepletionKink& kink, double& voltage, double& sigma) {
    if (!kink.found)
        return;
    voltage = kink.voltage_V;
    sigma = kink.sigma_V;
}

// Expects a row from emptyRow: without depletion results the four gain layer and full depletion
// numbers are not written here and must already be NaN.
void setAnalysis(SummaryRow& row, const Analysis& analysis) {
    const MottSchottkyFit& fit = analysis.fit;
    row.analysed = true;
    row.donorDensity_cm3 = fit.donorDensity_cm3;
    row.donorDensitySigma_cm3 = fit.donorDensitySigma_cm3;
    row.intercept_V = fit.line.xIntercept;
    row.builtIn_V = fit.builtInPotential_V;
    if (analysis.depletion) {
        setKink(analysis.depletion->gainLayer, row.gainLayer_V, row.gainLayerSigma_V);
        setKink(analysis.depletion->fullDepletion, row.fullDepletion_V, row.fullDepletionSigma_V);
    }
    row.fitMin_V = fit.voltageMin_V;
    row.fitMax_V = fit.voltageMax_V;
    row.fitPoints = fit.line.points;
    row.fitRange = fitRangeName(fit.range.choice);
    row.straightness = straightnessName(fit.straightness);
}

void setWarnings(SummaryRow& row, const std::vector<std::string>& warnings) {
    row.warnings = warnings.size();
    if (!warnings.empty())
        row.firstWarning = warnings.front();
}

std::string padded(std::string value, std::size_t width) {
    // The sizes are unsigned, so the comparison comes first: a value wider than the column would
    // otherwise wrap round to a huge count.
    value.append(width > value.size() ? width - value.size() : 0, ' ');
    return value;
}

// The value alone decides on the dash; the sigma is not tested.
std::string valueWithSigma(double value, double sigma) {
    if (std::isnan(value))
        return "-";
    return rounded(value, 6) + " +/- " + rounded(sigma, 2);
}

std::string valueText(double value) {
    return std::isnan(value) ? "-" : rounded(value, 6);
}

std::string warningsText(const SummaryRow& row) {
    if (row.warnings == 0)
        return "0";
    return std::to_string(row.warnings) + ": " + printableText(row.firstWarning);
}

}  // namespace

// Without groups the report's merged warnings go to the single row. With groups the warnings are
// put together again here, from the input and from each group's own analysis, so that a row counts
// what concerns its group. A grouped report that has no groups gives no rows.
std::vector<SummaryRow> summaryRows(const AnalysisReport& report) {
    std::vector<SummaryRow> rows;
    if (!report.grouped) {
        SummaryRow row = emptyRow(report.inputName, {});
        if (!report.groups.empty() && report.groups.front().analysis)
            setAnalysis(row, *report.groups.front().analysis);
        setWarnings(row, report.warnings);
        rows.push_back(std::move(row));
        return rows;
    }
    for (const GroupResult& group : report.groups) {
        SummaryRow row = emptyRow(report.inputName, groupValueText(group.key));
        // The reader's warnings are the file's, not a group's: the file's first row carries
        // them, so that the summary loses none.
        std::vector<std::string> warnings =
            rows.empty() ? report.input.warnings : std::vector<std::string>();
        if (group.analysis) {
            setAnalysis(row, *group.analysis);
            warnings.insert(warnings.end(), group.analysis->warnings.begin(),
                            group.analysis->warnings.end());
        } else {
            row.errorLine = group.errorLine;
            row.error = group.error;
        }
        // This runs for failed groups too, so the file's warnings are kept even when its first
        // group has no analysis.
        setWarnings(row, warnings);
        rows.push_back(std::move(row));
    }
    return rows;
}

SummaryRow failedFileRow(std::string file, std::size_t line, std::string error) {
    SummaryRow row = emptyRow(std::move(file), {});
    row.errorLine = line;
    row.error = std::move(error);
    return row;
}

std::string summaryErrorText(const SummaryRow& row) {
    const std::string message = withoutControlBytes(row.error);
    return row.errorLine > 0 ? "line " + std::to_string(row.errorLine) + ": " + message : message;
}

// The number of files is passed in because it cannot be had from the rows: a grouped file
// contributes several. It must be at least the number of failed files, as the subtraction below is
// unsigned. With 3 files, one of them failed as a whole, the first line reads 2 analysed and 1
// failed; a file in which one group failed still counts as analysed.
void appendTextSummary(std::string& text, const std::vector<SummaryRow>& rows, std::size_t files,
                       bool depletion) {
    std::size_t failed = 0;
    std::string previous;
    bool grouped = false;
    for (const SummaryRow& row : rows) {
        grouped = grouped || !row.group.empty();
        // A file fails as a whole in one row without a group.
        if (!row.analysed && row.group.empty())
            ++failed;
    }
    appendLabelled(text, "files",
                   plural(files, "file", "files") + ": " + std::to_string(files - failed) +
                       " analysed, " + std::to_string(failed) + " failed");
    // The head decides the number of columns, and the cells below must be pushed in the same order
    // and under the same conditions. Without groups or depletion there are 7 columns; depletion
    // adds 2 and groups add 1.
    std::vector<std::string> head = {"file"};
    if (grouped)
        head.push_back("group");
    for (const char* name : {"N (cm^-3)", "V_i (V)", "V_bi (V)"})
        head.push_back(name);
    if (depletion) {
        head.push_back("V_gl (V)");
        head.push_back("V_fd (V)");
    }
    head.push_back("fit range (V)");
    head.push_back("straightness");
    head.push_back("warnings");
    std::vector<std::vector<std::string>> table = {head};
    for (const SummaryRow& row : rows) {
        std::vector<std::string> cells = {printableText(row.file)};
        if (grouped)
            cells.push_back(printableText(row.group));
        if (!row.analysed) {
            // The message takes the place of the remaining cells, which leaves the row shorter
            // than the head. The width pass below recognises an error row by that alone.
            cells.push_back("error: " + summaryErrorText(row));
            table.push_back(std::move(cells));
            continue;
        }
        cells.push_back(valueWithSigma(row.donorDensity_cm3, row.donorDensitySigma_cm3));
        cells.push_back(valueText(row.intercept_V));
        cells.push_back(valueText(row.builtIn_V));
        if (depletion) {
            cells.push_back(valueWithSigma(row.gainLayer_V, row.gainLayerSigma_V));
            cells.push_back(valueWithSigma(row.fullDepletion_V, row.fullDepletionSigma_V));
        }
        cells.push_back(rounded(row.fitMin_V, 6) + ":" + rounded(row.fitMax_V, 6) + " (" +
                        row.fitRange + ")");
        cells.push_back(row.straightness);
        cells.push_back(warningsText(row));
        table.push_back(std::move(cells));
    }
    // Each column as wide as its widest cell; an error runs on past the columns it has not.
    std::vector<std::size_t> widths(head.size(), 0);
    for (const auto& cells : table) {
        const bool error = cells.size() < head.size();
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // The message of an error row is left out, or one long error would widen the first
            // number column for the whole table.
            if (!(error && c + 1 == cells.size()))
                widths[c] = std::max(widths[c], cells[c].size());
        }
    }
    for (const auto& cells : table) {
        std::string line;
        // Two spaces separate the columns: a widest cell of 8 gives a field of 10. The last cell
        // is not padded, so lines carry no trailing filler.
        for (std::size_t c = 0; c < cells.size(); ++c)
            line += c + 1 < cells.size() ? padded(cells[c], widths[c] + 2) : cells[c];
        text += line + '\n';
    }
}

// The 19 names must stay in step with the fields that appendCsvSummaryRow writes, since nothing
// but the position ties them together.
void appendCsvSummaryHeader(std::string& text) {
    text +=
        "file,group,donor_density_cm3,donor_density_sigma_cm3,intercept_V,built_in_V,"
        "gain_layer_V,gain_layer_sigma_V,full_depletion_V,full_depletion_sigma_V,fit_min_V,"
        "fit_max_V,fit_points,fit_range,straightness,warnings,first_warning,error_line,error\n";
}

// Failed rows have the same number of fields as analysed ones, with their numbers passed on as
// NaN. The error's line and message are separate fields here, so the message goes out as stored
// and not through summaryErrorText.
void appendCsvSummaryRow(std::string& text, const SummaryRow& row) {
    text += csvField(row.file);
    text += ',';
    text += csvField(row.group);
    for (const double value :
         {row.donorDensity_cm3, row.donorDensitySigma_cm3, row.intercept_V, row.builtIn_V,
          row.gainLayer_V, row.gainLayerSigma_V, row.fullDepletion_V, row.fullDepletionSigma_V,
          row.fitMin_V, row.fitMax_V}) {
        text += ',';
        appendRoundTripText(text, value);
    }
    text += ',' + std::to_string(row.fitPoints) + ',' + csvField(row.fitRange) + ',' +
            csvField(row.straightness) + ',' + std::to_string(row.warnings) + ',' +
            csvField(row.firstWarning) + ',' + std::to_string(row.errorLine) + ',' +
            csvField(row.error) + '\n';
}

void appendJsonFileEntry(std::string& text, std::string_view file, std::string_view reportJson) {
    // The report is "{\n" members "}\n"; each of its lines moves in by four spaces.
    text += "    {\n";
    appendJsonKey(text, "      ", "file");
    appendJsonString(text, file);
    text += ",\n";
    // Skips the opening "{\n", as this entry has written its own brace and first member. The
    // report must have at least two characters, or substr throws.
    std::string_view body = reportJson.substr(2);
    // Several newlines at the end would otherwise turn into indented blank lines after the closing
    // brace.
    while (!body.empty() && body.back() == '\n')
        body.remove_suffix(1);
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string_view::npos)
            end = body.size();
        // A report member indented by two spaces ends up at six, level with "file", and the
        // report's own closing brace ends up at four and closes this entry.
        text += "    ";
        text.append(body.substr(start, end - start));
        text += '\n';
        start = end + 1;
    }
    // Drops the newline after the closing brace, so that the caller can put a comma or the end of
    // the list straight after it.
    text.pop_back();
}

// Ends like appendJsonFileEntry, with a brace at four spaces and no newline, so both kinds of
// entry can be joined in one list in the same way.
void appendJsonFailedFile(std::string& text, std::string_view file, std::size_t line,
                          std::string_view error) {
    text += "    {\n";
    appendJsonKey(text, "      ", "file");
    appendJsonString(text, file);
    text += ",\n      \"error\": {";
    if (line > 0)
        text += "\"line\": " + std::to_string(line) + ", ";
    text += "\"message\": ";
    appendJsonString(text, error);
    text += "}\n    }";
}

}  // namespace junction::analysis
