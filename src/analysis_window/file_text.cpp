/*
 * Reads a file into a string that outlives the reader, and cuts a text back to its complete lines.
 */
#include "analysis_window/file_text.h"

#include "analysis/reading/input_text.h"
#include "analysis/reading/text_encoding.h"

namespace junction {

FileText readFileText(const std::string& path, ReadControl& control) {
    const analysis::InputText input(path, control.hooks());
    FileText result;
    result.cancelled = input.cancelled();
    result.problem = input.problem();
    // The text is copied only from a full reading, so a failed or cancelled one leaves it empty.
    if (result.problem.empty() && !result.cancelled)
        result.text.assign(input.text());
    return result;
}

std::string_view completeLines(std::string_view text) {
    return text.substr(0, analysis::completeLinesLength(text));
}

}  // namespace junction
