/*
 * Fits the groups of a report again with new settings, in place, changing all of them or none.
 * Before each refit it keeps the group's sample, fit, warnings and profile window; when a group
 * fails, the groups already done are put back from these. The report's own settings and warnings
 * are written only after the last group has succeeded, so a false return leaves them as they were.
 */
#include "analysis_window/report_refit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/data_error.h"
#include "analysis/report/report_text.h"

namespace junction {

namespace {

// What a refit changes in an analysis, to put back.
struct FitBefore {
    analysis::Sample sample;
    analysis::MottSchottkyFit fit;
    std::vector<std::string> warnings;
    std::size_t profileWindow = 0;
};

void restore(analysis::Analysis& analysis, FitBefore& before) {
    // The profile's arrays are not kept but computed again, and only when the window, the area,
    // the permittivity or the sign of the slope differs. The comparison must come before the
    // members are put back, and the new profile after, as it is computed from the restored sample
    // and slope.
    const bool profileChanged =
        analysis.profile.window != before.profileWindow ||
        (analysis.fit.line.slope < 0) != (before.fit.line.slope < 0) ||
        analysis.sample.area_m2 != before.sample.area_m2 ||
        analysis.sample.relativePermittivity != before.sample.relativePermittivity;
    analysis.sample = before.sample;
    analysis.fit = std::move(before.fit);
    analysis.warnings = std::move(before.warnings);
    if (profileChanged) {
        analysis.profile = analysis::dopingProfile(analysis.curve, analysis.sample,
                                                   before.profileWindow, analysis.fit.line.slope);
    }
}

}  // namespace

bool refitReport(analysis::AnalysisReport& report, const analysis::AnalysisSettings& settings) {
    if (std::any_of(report.groups.begin(), report.groups.end(),
                    [](const analysis::GroupResult& group) { return !group.analysis; }))
        return false;
    analysis::ErrorContext context;
    context.line = std::max<std::size_t>(report.input.lineCount, 1);
    context.voltageLabel = report.input.voltageLabel;
    context.columnHint = report.input.columnHint;
    std::vector<FitBefore> before;
    before.reserve(report.groups.size());
    for (analysis::GroupResult& group : report.groups) {
        analysis::Analysis& analysis = *group.analysis;
        before.push_back(
            {analysis.sample, analysis.fit, analysis.warnings, analysis.profile.window});
        try {
            analysis::refit(analysis, settings, context);
        } catch (const analysis::DataError&) {
            // This group is as it was; the ones before it go back.
            before.pop_back();
            // before[g] belongs to groups[g]: when the third group fails, two entries are left and
            // groups 0 and 1 go back.
            for (std::size_t g = 0; g < before.size(); ++g)
                restore(*report.groups[g].analysis, before[g]);
            return false;
        }
    }
    report.settings = settings;
    // Starts from the input's warnings instead of adding to the old list, so repeated refits do
    // not pile them up.
    report.warnings = report.input.warnings;
    for (const analysis::GroupResult& group : report.groups) {
        for (const std::string& warning : group.analysis->warnings) {
            report.warnings.push_back(report.grouped
                                          ? report.input.groupColumnName + "=" +
                                                analysis::groupValueText(group.key) + ": " + warning
                                          : warning);
        }
    }
    return true;
}

}  // namespace junction
