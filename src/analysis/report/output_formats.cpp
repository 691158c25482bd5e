/*
 * Chooses an output format from a name or from a file's extension, and passes a report to the
 * writer of that format. A name that is not known gives no value, while a file with an unknown
 * extension falls back to text.
 */
#include "analysis/report/output_formats.h"

#include <algorithm>
#include <cctype>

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

OutputFormat outputFormatOfFile(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // A slash after the last dot puts that dot in a directory name: "runs.v2/profile" has no
    // extension and becomes text.
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return OutputFormat::Text;
    std::string extension(path.substr(dot + 1));
    // std::tolower needs a value in the range of unsigned char, so the lambda takes one.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "csv")
        return OutputFormat::Csv;
    if (extension == "json")
        return OutputFormat::Json;
    return OutputFormat::Text;
}

void writeReport(OutputFormat format, const AnalysisReport& report, std::ostream& out) {
    switch (format) {
        case OutputFormat::Text:
            writeTextReport(report, out);
            return;
        case OutputFormat::Csv:
            writeCsvProfile(report, out);
            return;
        case OutputFormat::Json:
            writeJsonReport(report, out);
            return;
    }
}

}  // namespace junction::analysis
