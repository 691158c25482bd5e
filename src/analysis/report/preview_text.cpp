/*
 * Builds the text line by line with appendLabelled: first the lines common to the whole report,
 * then a few for each group. Groups and previews are matched by position, so both vectors must be
 * in the same order.
 */
#include "analysis/report/preview_text.h"

#include "analysis/report/report_text.h"

namespace junction::analysis {

std::string previewText(const AnalysisReport& report, const std::vector<FitPreview>& previews) {
    std::string text;
    if (!report.inputName.empty())
        appendLabelled(text, "input", report.inputName);
    appendLabelled(text, "read", readText(report.input));
    appendLabelled(text, "settings", settingsText(report));
    for (std::size_t g = 0; g < report.groups.size(); ++g) {
        const GroupResult& group = report.groups[g];
        if (report.grouped) {
            appendLabelled(text, "group", groupLabel(report.input, group.key));
        }
        // A preview that is missing or not valid gives this one line, and the loop goes on to the
        // next group before any number is taken from `previews[g]`. The size test comes first
        // because it guards the index.
        if (g >= previews.size() || !previews[g].valid) {
            appendLabelled(text, "fit range", "fewer than 3 usable points at 2 voltages");
            continue;
        }
        const FitPreview& preview = previews[g];
        appendLabelled(text, "fit range",
                       rounded(preview.voltageMin_V, 6) + " V to " +
                           rounded(preview.voltageMax_V, 6) + " V, " +
                           plural(preview.points, "point", "points") +
                           " (moving: the full fit when the mouse rests)");
        appendLabelled(text, "donor density N", rounded(preview.donorDensity_cm3, 6) + " cm^-3");
        appendLabelled(text, "intercept V_i", rounded(preview.interceptVoltage_V, 6) + " V");
        appendLabelled(text, "built-in V_bi", rounded(preview.builtInPotential_V, 6) + " V");
    }
    return text;
}

}  // namespace junction::analysis
