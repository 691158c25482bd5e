/*
 * Analyses a list of files on worker threads and writes one combined result as text, CSV or JSON.
 * Each worker turns its file into a self-contained outcome of summary rows, a rendered section and
 * messages, and writes to no stream itself. A second callback takes the outcomes in file order and
 * is the one place that adds to the shared buffer, the row list and the error stream while workers
 * run. CSV and JSON leave through the buffer as it fills, while text holds its sections back until
 * the summary is complete. A file's failure becomes an outcome like another, so the remaining
 * files still go through.
 */
#include "cli/analyze_batch.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analyze_input.h"
#include "analysis/reading/input_text.h"
#include "analysis/report/batch_summary.h"
#include "analysis/report/output_formats.h"
#include "analysis/report/printable_text.h"
#include "analysis/report/report_text.h"
#include "cli/analyze_command.h"
#include "cli/ordered_pool.h"

namespace junction {

// Counts the processors this process may run on, not those the machine has: with an affinity mask
// of 4 on a machine of 64 the answer is 4. Where the mask cannot be had, the library's figure
// serves; that may be 0 for unknown, so it is raised to at least 1.
unsigned availableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// What one file gives the outputs, made on a worker thread.
struct FileOutcome {
    std::vector<analysis::SummaryRow> rows;
    std::string section;   // text: the file's report; JSON: its member of "files"
    std::string messages;  // for standard error: the error or the warnings
    bool failed = false;
};

FileOutcome failedFile(const AnalyzeOptions& options, const analysis::Failure& failure) {
    FileOutcome outcome;
    outcome.failed = true;
    outcome.rows.push_back(analysis::failedFileRow(failure.name, failure.line, failure.message));
    outcome.messages = failure.text + '\n';
    switch (options.format) {
        case analysis::OutputFormat::Text: {
            std::string& text = outcome.section;
            analysis::appendLabelled(text, "input", failure.name);
            // Takes the error from the row, which therefore has to be pushed before this switch.
            analysis::appendLabelled(text, "error", analysis::summaryErrorText(outcome.rows[0]));
            break;
        }
        case analysis::OutputFormat::Json:
            analysis::appendJsonFailedFile(outcome.section, failure.name, failure.line,
                                           failure.message);
            break;
        // The row alone carries the error; the section stays empty.
        case analysis::OutputFormat::Csv:
            break;
    }
    return outcome;
}

FileOutcome analyzeFile(const AnalyzeOptions& options, const std::string& path, std::istream& in) {
    const std::string name = analysis::inputName(path);
    try {
        analysis::InputText input(path, in);
        analysis::AnalysisOutcome analysed = analysis::analyzeInput(input, name, options.analysis);
        if (analysed.failure)
            return failedFile(options, *analysed.failure);
        // Without a failure the report is taken to be present.
        const analysis::AnalysisReport& report = *analysed.report;
        FileOutcome outcome;
        outcome.rows = analysis::summaryRows(report);
        for (const std::string& warning : report.warnings) {
            outcome.messages +=
                name + ": warning: " + analysis::withoutControlBytes(warning) + '\n';
        }
        if (options.format != analysis::OutputFormat::Csv) {
            // Rendered into a stream of its own, as other workers are rendering at the same time.
            std::ostringstream section;
            analysis::writeReport(options.format, report, section);
            if (options.format == analysis::OutputFormat::Json)
                analysis::appendJsonFileEntry(outcome.section, name, section.view());
            else
                outcome.section = std::move(section).str();
        }
        return outcome;
    } catch (const std::bad_alloc&) {
        return failedFile(options,
                          analysis::failureAt(name, 0, "not enough memory for this input"));
    }
}

}  // namespace

int runAnalyzeBatch(const AnalyzeOptions& options, std::istream& in, std::ostream& out,
                    std::ostream& err) {
    // Each file's arrays are freed before the next file's are taken: kept by the allocator
    // rather than given back to the system and faulted in again (each time a TLB flush across
    // the threads), they cost a third less time per file.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Replaces the 1 GiB that main has set.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    const std::vector<std::string>& files = options.files;
    const analysis::OutputFormat format = options.format;
    const unsigned threads = availableProcessors();
    bool anyFailed = false;
    std::vector<analysis::SummaryRow> rows;
    std::vector<std::string> sections;
    std::string text;
    if (format == analysis::OutputFormat::Csv)
        analysis::appendCsvSummaryHeader(text);
    else if (format == analysis::OutputFormat::Json)
        text += "{\n  \"files\": [\n";
    // The second callback changes text, rows and anyFailed without a lock, so it relies on being
    // called for one file at a time, in ascending i. The command line admits "-" only once, so no
    // two workers have standard input as their file. With 8 threads the third argument is 4 * 8 +
    // 16 = 48.
    runInOrder<FileOutcome>(
        files.size(), threads, 4 * static_cast<std::size_t>(threads) + 16,
        [&](std::size_t i) { return analyzeFile(options, files[i], in); },
        [&](std::size_t i, FileOutcome&& outcome) {
            anyFailed = anyFailed || outcome.failed;
            err << outcome.messages;
            switch (format) {
                case analysis::OutputFormat::Text:
                    // The summary comes first: it waits for the last file.
                    for (analysis::SummaryRow& row : outcome.rows)
                        rows.push_back(std::move(row));
                    // Nothing has gone into text yet, so the size check below is skipped.
                    sections.push_back(std::move(outcome.section));
                    return;
                case analysis::OutputFormat::Csv:
                    for (const analysis::SummaryRow& row : outcome.rows)
                        analysis::appendCsvSummaryRow(text, row);
                    break;
                case analysis::OutputFormat::Json:
                    text += outcome.section;
                    // Of 3 files, 0 and 1 are followed by a comma and 2 is not; this holds because
                    // a failed file has an entry too.
                    text += i + 1 < files.size() ? ",\n" : "\n";
                    break;
            }
            // Passing 64 KiB on at a time keeps the buffer small however many files there are.
            if (text.size() >= (1u << 16)) {
                out.write(text.data(), static_cast<std::streamsize>(text.size()));
                text.clear();
            }
        });
    if (format == analysis::OutputFormat::Text) {
        analysis::appendTextSummary(text, rows, files.size(),
                                    options.analysis.settings.depletion.has_value());
        for (const std::string& section : sections)
            text += '\n' + section;
    } else if (format == analysis::OutputFormat::Json) {
        text += "  ]\n}\n";
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    // A stream's error state stays set, so this one check also covers the writes made during the
    // run.
    if (!out) {
        err << "junction-analyze: cannot write the report to standard output\n";
        return kExitBadInput;
    }
    return anyFailed ? kExitBadInput : kExitOk;
}

}  // namespace junction
