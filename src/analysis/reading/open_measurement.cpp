#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

#include "analysis/analysis_options.h"
#include "analysis/analyze_input.h"
#include "analysis/data_error.h"
#include "analysis/fit/impedance_effects.h"
#include "analysis/fit/open_correction.h"
#include "analysis/reading/input_text.h"
#include "analysis/reading/table_reader.h"
#include "analysis/report/printable_text.h"

namespace junction::analysis {

namespace {

// The line of the open table's header, or of its first row, for a fault of its columns.
std::size_t firstLineOf(const MeasuredTable& table) {
    for (const TableBlock& block : table.blocks) {
        if (block.used)
            return block.headerLine > 0 ? block.headerLine : block.firstLine;
    }
    return 1;
}

// One open is taken from every column of a wide table: an open file of several capacitance
// columns (the others but the voltage, as a wide table's are, less a meter's other quantities)
// would have all but its first dropped unseen, so it is refused. Only files of more than two
// columns are read again.
void refuseSeveralColumns(std::string_view text, const MeasuredTable& table,
                          const TableReadOptions& reading) {
    const bool wider = std::any_of(table.blocks.begin(), table.blocks.end(),
                                   [](const TableBlock& b) { return b.used && b.fieldCount > 2; });
    if (!wider)
        return;
    TableReadOptions everyColumn = reading;
    everyColumn.columns.everyOther = true;
    MeasuredTable wide;
    try {
        wide = readMeasuredTable(text, everyColumn);
    } catch (const DataError&) {
        // Other columns that do not read as capacitances (text, say) are none.
        return;
    }
    // A meter's other quantities beside the capacitance (D, G, the frequency ...) are no
    // capacitance columns.
    std::vector<std::string> capacitances;
    for (const GroupKey& key : wide.groups) {
        const ImpedanceHeader header = impedanceColumnNamed(key.text);
        const bool other = header.column &&
                           header.column->quantity != ImpedanceQuantity::ParallelCapacitance &&
                           header.column->quantity != ImpedanceQuantity::SeriesCapacitance;
        if (!other)
            capacitances.push_back(key.text);
    }
    if (capacitances.size() < 2)
        return;
    // A few of them name the file's layout; a wide one could have thousands.
    constexpr std::size_t kNamed = 4;
    std::string names;
    for (std::size_t k = 0; k < capacitances.size() && k < kNamed; ++k)
        names += (k == 0 ? "\"" : ", \"") + printableText(capacitances[k]) + "\"";
    if (capacitances.size() > kNamed)
        names += ", ...";
    throw DataError(firstLineOf(wide),
                    "the open measurement holds " + std::to_string(capacitances.size()) +
                        " capacitance columns (" + names +
                        "); one open is taken from every column of a wide table, so it must "
                        "hold one");
}

// A voltage held twice with different capacitances, at the line of the later row.
void refuseTwoCapacitancesAtOneVoltage(const MeasuredTable& table) {
    const std::vector<double>& v = table.voltage_V;
    const std::vector<double>& c = table.capacitance_F;
    const OpenCorrected check = subtractOpen({}, {}, v, c);
    if (check.problem.empty())
        return;
    std::vector<std::size_t> order(std::min(v.size(), c.size()));
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    std::size_t line = firstLineOf(table);
    for (std::size_t k = 1; k < order.size(); ++k) {
        const std::size_t a = order[k - 1], b = order[k];
        if (v[a] == v[b] && c[a] != c[b]) {
            line = lineOfRow(table.rowLines, std::max(a, b));
            break;
        }
    }
    throw DataError(line, check.problem);
}

}  // namespace

std::optional<Failure> loadOpenMeasurement(AnalysisOptions& options) {
    if (!options.openFile || options.settings.openMeasurement)
        return std::nullopt;
    const std::string& path = *options.openFile;
    const std::string name = inputName(path);
    // Read as the measured file is read, but as one curve of two columns.
    TableReadOptions reading = options.reading;
    reading.groupBy.reset();
    reading.block.reset();
    reading.cancel = nullptr;
    reading.bytesParsed = nullptr;
    const bool wide = reading.columns.wide();
    if (wide) {
        reading.columns = ColumnChoice{};
        reading.columnsGiven = false;
    }
    InputText input(path);
    if (!input.problem().empty()) {
        Failure failure = failureAt(name, 0, input.problem());
        failure.unreadable = true;
        failure.errorNumber = input.errorNumber();
        failure.inOpenMeasurement = true;
        // The option is named: the file alone could be taken for the measured one.
        failure.text = "--open " + failure.text;
        return failure;
    }
    try {
        MeasuredTable table = readMeasuredTable(input.text(), reading);
        if (wide)
            refuseSeveralColumns(input.text(), table, reading);
        // The open is subtracted from the model's capacitance, so it is converted to the same
        // model from its own columns (and the same frequency).
        if (options.settings.model) {
            applyCapacitanceModel(table, options.settings,
                                  std::max<std::size_t>(table.lineCount, 1));
        }
        refuseTwoCapacitancesAtOneVoltage(table);
        AnalysisSettings::OpenMeasurement open;
        open.name = name;
        open.voltage_V = std::move(table.voltage_V);
        open.capacitance_F = std::move(table.capacitance_F);
        options.settings.openMeasurement = std::move(open);
        return std::nullopt;
    } catch (const DataError& e) {
        Failure failure = failureAt(name, e.line(), e.message());
        failure.inOpenMeasurement = true;
        return failure;
    }
}

std::string readOpenMeasurement(AnalysisOptions& options) {
    const std::optional<Failure> failure = loadOpenMeasurement(options);
    return failure ? failure->text : std::string();
}

}  // namespace junction::analysis
