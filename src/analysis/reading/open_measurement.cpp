#include "analysis/analysis_options.h"
#include "analysis/data_error.h"
#include "analysis/reading/input_text.h"
#include "analysis/reading/table_reader.h"
#include "analysis/report/printable_text.h"

namespace junction::analysis {

std::string readOpenMeasurement(AnalysisOptions& options) {
    if (!options.openFile)
        return {};
    const std::string& path = *options.openFile;
    const std::string name = inputName(path);
    // Read as the measured file is read, but as one curve of two columns.
    TableReadOptions reading = options.reading;
    reading.groupBy.reset();
    reading.block.reset();
    if (reading.columns.wide()) {
        reading.columns = ColumnChoice{};
        reading.columnsGiven = false;
    }
    InputText input(path);
    if (!input.problem().empty())
        return "--open " + name + ": " + input.problem();
    try {
        MeasuredTable table = readMeasuredTable(input.text(), reading);
        AnalysisSettings::OpenMeasurement open;
        open.name = name;
        open.voltage_V = std::move(table.voltage_V);
        open.capacitance_F = std::move(table.capacitance_F);
        options.settings.openMeasurement = std::move(open);
        return {};
    } catch (const DataError& e) {
        return name + ':' + std::to_string(e.line()) + ": " + withoutControlBytes(e.message());
    }
}

}  // namespace junction::analysis
