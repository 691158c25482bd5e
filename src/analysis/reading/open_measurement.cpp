#include "analysis/analysis_options.h"
#include "analysis/analyze_input.h"
#include "analysis/data_error.h"
#include "analysis/reading/input_text.h"
#include "analysis/reading/table_reader.h"
#include "analysis/report/printable_text.h"

namespace junction::analysis {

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
    if (reading.columns.wide()) {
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
