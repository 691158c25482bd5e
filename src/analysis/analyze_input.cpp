/*
 * Turns an input, given as text, as a file read whole or as a finished table, into a report or a
 * failure. The text forms share one path that parses the table first, and all three forms end in
 * the same analysis step. An open measurement still to be loaded comes before the table is parsed,
 * so its failure hides any fault in the input's rows. A DataError from parsing or analysing
 * becomes a Failure under the input's name, while other exceptions, Cancelled among them, pass
 * through to the caller.
 */
#include "analysis/analyze_input.h"

#include <utility>

#include "analysis/data_error.h"
#include "analysis/reading/table_reader.h"
#include "analysis/report/printable_text.h"

namespace junction::analysis {

Failure failureAt(const std::string& name, std::size_t line, const std::string& message) {
    Failure failure;
    failure.name = name;
    failure.line = line;
    failure.message = message;
    // Messages quote the file's text escaped already; this keeps any other control byte away
    // from a terminal too.
    failure.text = name + (line > 0 ? ':' + std::to_string(line) : std::string()) + ": " +
                   withoutControlBytes(message);
    return failure;
}

namespace {

AnalysisOutcome failed(Failure failure) {
    AnalysisOutcome outcome;
    outcome.failure = std::move(failure);
    return outcome;
}

// The hooks go into a copy because the caller's options are const and may serve several inputs.
// They replace any cancel flag or counter already in the options, even when the hook is null.
TableReadOptions readingWith(const TableReadOptions& reading, const AnalysisHooks& hooks) {
    TableReadOptions hooked = reading;
    hooked.cancel = hooks.cancel;
    hooked.bytesParsed = hooks.bytesParsed;
    return hooked;
}

// Loads the open measurement into a copy of the options where they name one not loaded yet;
// loaded stays empty when the options are complete as given.
std::optional<Failure> completed(const AnalysisOptions& options,
                                 std::optional<AnalysisOptions>& loaded) {
    // The usual case returns before the options are copied.
    if (!options.openFile || options.settings.openMeasurement)
        return std::nullopt;
    loaded = options;
    return loadOpenMeasurement(*loaded);
}

AnalysisOutcome analyzeReadTable(MeasuredTable table, const std::string& name,
                                 const AnalysisOptions& options, const AnalysisHooks& hooks) {
    AnalysisOutcome outcome;
    try {
        // The hooks are passed again here because a table read beforehand has not been through
        // readingWith, and its analysis must be cancellable too.
        outcome.report = analyzeTable(std::move(table), readingWith(options.reading, hooks),
                                      options.settings, name);
    } catch (const DataError& e) {
        return failed(failureAt(name, e.line(), e.message()));
    }
    return outcome;
}

// Reads the text's table; the input is released, where there is one, once it is read.
AnalysisOutcome readAndAnalyze(std::string_view text, InputText* input, const std::string& name,
                               const AnalysisOptions& given, const AnalysisHooks& hooks) {
    // Declared at function level because options below may refer to its contents until the
    // analysis ends.
    std::optional<AnalysisOptions> loaded;
    if (std::optional<Failure> failure = completed(given, loaded))
        return failed(std::move(*failure));
    const AnalysisOptions& options = loaded ? *loaded : given;
    MeasuredTable table;
    try {
        table = readMeasuredTable(text, readingWith(options.reading, hooks));
    } catch (const DataError& e) {
        return failed(failureAt(name, e.line(), e.message()));
    }
    // text views the input's storage, so nothing after this call may use it; from here on only the
    // table is needed.
    if (input)
        input->release();
    return analyzeReadTable(std::move(table), name, options, hooks);
}

}  // namespace

AnalysisOutcome analyzeInput(std::string_view text, const std::string& name,
                             const AnalysisOptions& options, const AnalysisHooks& hooks) {
    return readAndAnalyze(text, nullptr, name, options, hooks);
}

AnalysisOutcome analyzeInput(InputText& input, const std::string& name,
                             const AnalysisOptions& options, const AnalysisHooks& hooks) {
    if (!input.problem().empty()) {
        Failure failure = failureAt(name, 0, input.problem());
        failure.unreadable = true;
        failure.errorNumber = input.errorNumber();
        return failed(std::move(failure));
    }
    return readAndAnalyze(input.text(), &input, name, options, hooks);
}

AnalysisOutcome analyzeInput(MeasuredTable table, const std::string& name,
                             const AnalysisOptions& given, const AnalysisHooks& hooks) {
    std::optional<AnalysisOptions> loaded;
    if (std::optional<Failure> failure = completed(given, loaded))
        return failed(std::move(*failure));
    return analyzeReadTable(std::move(table), name, loaded ? *loaded : given, hooks);
}

}  // namespace junction::analysis
