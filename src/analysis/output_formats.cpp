/*
 * Turns an output format's name into its enum value and hands a finished analysis to the writer
 * for that format; names match exactly, in lower case, and an unknown one gives nothing.
 */
#include "analysis/output_formats.h"

namespace junction::analysis {

std::optional<OutputFormat> outputFormatNamed(std::string_view name) {
    if (name == "text")
        return OutputFormat::Text;
    if (name == "csv")
        return OutputFormat::Csv;
    if (name == "json")
        return OutputFormat::Json;
    return std::nullopt;
}

void writeReport(OutputFormat format, const Analysis& analysis, const ReportOptions& options,
                 std::ostream& out) {
    // The options reach the text report alone.
    switch (format) {
        case OutputFormat::Text:
            writeTextReport(analysis, options, out);
            return;
        case OutputFormat::Csv:
            writeCsvProfile(analysis, out);
            return;
        case OutputFormat::Json:
            writeJsonReport(analysis, out);
            return;
    }
}

}  // namespace junction::analysis
