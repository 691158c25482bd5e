/*
 * Builds the text for a fit range that is still moving, in one string: what the report tells of
 * the input and settings first, then a block for each group. The report gives the names and
 * groups, the previews give the numbers, and the two lists are matched by index alone.
 */
#include "analysis_window/preview_text.h"

#include "analysis/report/report_text.h"

namespace junction {

std::string previewText(const analysis::AnalysisReport& report,
                        const std::vector<analysis::FitPreview>& previews) {
    using analysis::appendLabelled;
    using analysis::rounded;
    std::string text;
    if (!report.inputName.empty())
        appendLabelled(text, "input", report.inputName);
    appendLabelled(text, "read", analysis::readText(report.input));
    appendLabelled(text, "settings", analysis::settingsText(report));
    for (std::size_t g = 0; g < report.groups.size(); ++g) {
        const analysis::GroupResult& group = report.groups[g];
        if (report.grouped) {
            appendLabelled(
                text, "group",
                report.input.groupColumnName + "=" + analysis::groupValueText(group.key));
        }
        // The size check comes first, so a list of previews shorter than the groups is not read
        // past its end: with 3 groups and 2 previews the third gets this line too.
        if (g >= previews.size() || !previews[g].valid) {
            appendLabelled(text, "fit range", "fewer than 3 usable points at 2 voltages");
            continue;
        }
        const analysis::FitPreview& preview = previews[g];
        appendLabelled(text, "fit range",
                       rounded(preview.voltageMin_V, 6) + " V to " +
                           rounded(preview.voltageMax_V, 6) + " V, " +
                           analysis::plural(preview.points, "point", "points") +
                           " (moving: the full fit when the mouse rests)");
        appendLabelled(text, "donor density N", rounded(preview.donorDensity_cm3, 6) + " cm^-3");
        appendLabelled(text, "intercept V_i", rounded(preview.interceptVoltage_V, 6) + " V");
        appendLabelled(text, "built-in V_bi", rounded(preview.builtInPotential_V, 6) + " V");
    }
    return text;
}

}  // namespace junction
