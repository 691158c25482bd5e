#include "analysis/analysis.h"

#include <string>

#include "analysis/data_error.h"
#include "analysis/fit_range.h"
#include "results/round_trip_text.h"

namespace junction::analysis {

namespace {

std::string pointsText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " point" : " points");
}

bool allAtOneVoltage(const MeasuredCurve& curve, const FitRange& range) {
    return curve.voltage_V[range.first] == curve.voltage_V[range.end - 1];
}

FitRange chooseFitRange(const MeasuredCurve& curve, const AnalysisSettings& settings,
                        std::size_t lastLine) {
    if (curve.size() < 3) {
        throw DataError(lastLine,
                        "only " + pointsText(curve.size()) + " of data; a fit needs at least 3");
    }
    const FitRange all = {0, curve.size(), FitRangeChoice::AllPoints};
    if (allAtOneVoltage(curve, all)) {
        throw DataError(lastLine, "all " + pointsText(curve.size()) + " are at one voltage, " +
                                      roundTripText(curve.voltage_V.front()) + " V");
    }
    if (!settings.fitRange)
        return automaticFitRange(curve);

    const FitRange range =
        givenFitRange(curve, settings.fitRange->minimum_V, settings.fitRange->maximum_V);
    const std::string where = "the fit range " + roundTripText(settings.fitRange->minimum_V) +
                              " V to " + roundTripText(settings.fitRange->maximum_V) + " V";
    if (range.size() < 3) {
        throw DataError(lastLine, "only " + pointsText(range.size()) + " in " + where +
                                      "; a fit needs at least 3");
    }
    if (allAtOneVoltage(curve, range)) {
        throw DataError(lastLine,
                        "all " + pointsText(range.size()) + " in " + where + " are at one voltage");
    }
    return range;
}

}  // namespace

Analysis analyzeTable(MeasuredTable& table, const AnalysisSettings& settings) {
    const std::size_t lastLine = std::max<std::size_t>(table.lineCount, 1);
    Analysis analysis;
    analysis.sample = settings.sample;
    analysis.skippedLines = table.skippedLines;
    analysis.firstSkippedLine = table.firstSkippedLine;
    analysis.curve = sortedCurve(table);

    const FitRange range = chooseFitRange(analysis.curve, settings, lastLine);
    analysis.fit = fitMottSchottky(analysis.curve, range, settings.sample, settings.temperature_K);
    if (analysis.fit.line.slope == 0) {
        throw DataError(lastLine,
                        "1/C^2 does not change with voltage in the fit range: "
                        "no depletion layer to analyse");
    }
    analysis.profile = dopingProfile(analysis.curve, settings.sample, settings.profileWindow,
                                     analysis.fit.line.slope);
    return analysis;
}

LineSegment fittedLineOverCurve(const Analysis& analysis) {
    const double first = analysis.curve.voltage_V.front();
    const double last = analysis.curve.voltage_V.back();
    return {first, fittedInverseSquare_per_F2(analysis.fit, first), last,
            fittedInverseSquare_per_F2(analysis.fit, last)};
}

}  // namespace junction::analysis
