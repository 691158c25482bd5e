#include "analysis/fit/report_refit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/data_error.h"
#include "analysis/report/report_text.h"

namespace junction::analysis {

namespace {

// What a refit changes in an analysis, to put back.
struct FitBefore {
    Sample sample;
    MottSchottkyFit fit;
    std::vector<std::string> warnings;
    std::size_t profileWindow = 0;
};

void restore(Analysis& analysis, FitBefore& before) {
    const bool profileChanged =
        analysis.profile.window != before.profileWindow ||
        (analysis.fit.line.slope < 0) != (before.fit.line.slope < 0) ||
        analysis.sample.area_m2 != before.sample.area_m2 ||
        analysis.sample.relativePermittivity != before.sample.relativePermittivity;
    analysis.sample = before.sample;
    analysis.fit = std::move(before.fit);
    analysis.warnings = std::move(before.warnings);
    if (profileChanged) {
        analysis.profile = dopingProfile(analysis.curve, analysis.sample, before.profileWindow,
                                         analysis.fit.line.slope);
    }
}

bool sameOpen(const AnalysisSettings& a, const AnalysisSettings& b) {
    if (a.openMeasurement.has_value() != b.openMeasurement.has_value())
        return false;
    if (a.openMeasurement) {
        const AnalysisSettings::OpenMeasurement& x = *a.openMeasurement;
        const AnalysisSettings::OpenMeasurement& y = *b.openMeasurement;
        return x.name == y.name && x.voltage_V == y.voltage_V && x.capacitance_F == y.capacitance_F;
    }
    return a.openCapacitance_F == b.openCapacitance_F;
}

}  // namespace

bool refitReport(AnalysisReport& report, const AnalysisSettings& settings) {
    // The curves are corrected for the report's open: another one needs them from the table.
    if (!sameOpen(report.settings, settings))
        return false;
    // The warning that D exceeds 0.1 is judged over the fit range from the impedance columns,
    // which the report does not keep per curve: the table is analysed again, as the command
    // line analyses it.
    if (report.dissipationJudged || !report.modelSource.empty())
        return false;
    if (std::any_of(report.groups.begin(), report.groups.end(),
                    [](const GroupResult& group) { return !group.analysis; }))
        return false;
    ErrorContext context;
    context.line = std::max<std::size_t>(report.input.lineCount, 1);
    context.voltageLabel = report.input.voltageLabel;
    context.columnHint = report.input.columnHint;
    std::vector<FitBefore> before;
    before.reserve(report.groups.size());
    for (GroupResult& group : report.groups) {
        Analysis& analysis = *group.analysis;
        before.push_back(
            {analysis.sample, analysis.fit, analysis.warnings, analysis.profile.window});
        try {
            refit(analysis, settings, context);
        } catch (const DataError&) {
            // This group is as it was; the ones before it go back.
            before.pop_back();
            for (std::size_t g = 0; g < before.size(); ++g)
                restore(*report.groups[g].analysis, before[g]);
            return false;
        }
    }
    report.settings = settings;
    report.warnings = report.input.warnings;
    for (const GroupResult& group : report.groups) {
        for (const std::string& warning : group.analysis->warnings) {
            report.warnings.push_back(
                report.grouped ? groupLabel(report.input, group.key) + ": " + warning : warning);
        }
    }
    return true;
}

}  // namespace junction::analysis
