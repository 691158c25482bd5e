#include "analysis_window/analysis_job.h"

#include "analysis/data_error.h"
#include "analysis/measured_curve.h"
#include "analysis/report_text.h"
#include "analysis/table_reader.h"

namespace junction {

std::string groupTitle(const analysis::MeasuredTable& table, const analysis::GroupKey& key) {
    return table.groupColumnName + "=" + analysis::groupValueText(key);
}

namespace {

// The measured points of each group of a table that is not analysed.
void layOutMeasured(const analysis::MeasuredTable& table, AnalysisJobResult& result) {
    if (table.groups.empty()) {
        analysis::MeasuredTable rows = table;
        result.titles.emplace_back();
        result.points.push_back(measuredPoints(analysis::sortedCurve(rows)));
        return;
    }
    for (std::uint32_t k = 0; k < table.groups.size(); ++k) {
        result.titles.push_back(groupTitle(table, table.groups[k]));
        result.points.push_back(measuredPoints(analysis::sortedCurveOfGroup(table, k)));
    }
}

void layOutAnalysed(const analysis::AnalysisReport& report, AnalysisJobResult& result) {
    for (const analysis::GroupResult& group : report.groups) {
        result.titles.push_back(report.grouped ? groupTitle(report.input, group.key)
                                               : std::string());
        result.points.push_back(group.analysis ? analysedPoints(*group.analysis) : CurvePoints{});
    }
}

}  // namespace

AnalysisJobResult runAnalysisJob(const AnalysisJob& job, ReadControl& control) {
    AnalysisJobResult result;
    const auto cancelled = [&] {
        result.cancelled = control.cancelled;
        return result.cancelled;
    };
    result.text = job.text;
    result.table = job.table;
    if (!job.path.empty()) {
        FileText file = readFileText(job.path, control);
        if (file.cancelled || cancelled()) {
            result.cancelled = true;
            return result;
        }
        if (!file.problem.empty()) {
            result.error = job.inputName + ": " + file.problem;
            return result;
        }
        if (job.completeLinesOnly)
            file.text.resize(completeLines(file.text).size());
        result.text = std::make_shared<const std::string>(std::move(file.text));
    }
    try {
        if (!result.table) {
            const std::string_view text = result.text ? std::string_view(*result.text) : "";
            result.table = std::make_shared<const analysis::MeasuredTable>(
                analysis::readMeasuredTable(text, job.options.reading));
        }
        if (cancelled())
            return result;
        if (!job.analyse) {
            layOutMeasured(*result.table, result);
            return result;
        }
        // The analysis takes the rows; the table read stays as it was for the next settings.
        result.report = std::make_shared<analysis::AnalysisReport>(analysis::analyzeTable(
            *result.table, job.options.reading, job.options.settings, job.inputName));
        if (cancelled())
            return result;
        layOutAnalysed(*result.report, result);
    } catch (const analysis::DataError& e) {
        result.error = job.inputName + ":" + std::to_string(e.line()) + ": " + e.message();
        if (!result.table && result.text) {
            analysis::TableReadOptions inspecting = job.options.reading;
            inspecting.inspecting = true;
            try {
                result.inspected = std::make_shared<const analysis::MeasuredTable>(
                    analysis::readMeasuredTable(*result.text, inspecting));
            } catch (const analysis::DataError&) {
                // Nothing to see: no header to offer either.
            }
        }
        result.report.reset();
        result.titles.clear();
        result.points.clear();
    }
    return result;
}

}  // namespace junction
