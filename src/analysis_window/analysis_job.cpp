#include "analysis_window/analysis_job.h"

#include <future>
#include <optional>

#include "analysis/analyze_input.h"
#include "analysis/cancelled.h"
#include "analysis/data_error.h"
#include "analysis/fit/measured_curve.h"
#include "analysis/reading/table_reader.h"
#include "analysis/report/report_text.h"

namespace junction {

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
        result.titles.push_back(analysis::groupLabel(table, table.groups[k]));
        result.points.push_back(measuredPoints(analysis::sortedCurveOfGroup(table, k)));
    }
}

// Each group's points, and beside them on another thread what dragging its fit range reads.
void layOutAnalysed(const std::shared_ptr<const analysis::AnalysisReport>& report,
                    AnalysisJobResult& result) {
    auto dragging = std::async(std::launch::async, [&report, &result] {
        std::vector<const analysis::MeasuredCurve*> curves;
        for (const analysis::GroupResult& group : report->groups) {
            if (!group.analysis) {
                result.previewers.push_back(nullptr);
                result.depthRanges.push_back(nullptr);
                continue;
            }
            const analysis::Analysis& analysis = *group.analysis;
            result.previewers.push_back(std::make_unique<analysis::FitPreviewer>(
                analysis.curve, analysis.sample, report->settings.temperature_K,
                report->settings.device));
            result.depthRanges.push_back(
                std::make_unique<analysis::DepthRanges>(analysis.curve, analysis.sample));
            curves.push_back(&analysis.curve);
        }
        result.snapVoltages = snapVoltages(curves);
    });
    for (const analysis::GroupResult& group : report->groups) {
        result.titles.push_back(report->grouped ? analysis::groupLabel(report->input, group.key)
                                                : std::string());
        // Shares the report's ownership: the profile's points refer to its arrays.
        result.points.push_back(group.analysis
                                    ? analysedPoints(std::shared_ptr<const analysis::Analysis>(
                                          report, &*group.analysis))
                                    : CurvePoints{});
    }
    dragging.get();
}

// After a failure, what the reader sees in the text all the same (its headers, for choosing the
// columns), if anything. Throws Cancelled.
void inspectAfterFailure(const analysis::TableReadOptions& reading,
                         const analysis::AnalysisHooks& hooks, AnalysisJobResult& result) {
    if (!result.text)
        return;
    analysis::TableReadOptions inspecting = reading;
    inspecting.cancel = hooks.cancel;
    inspecting.bytesParsed = hooks.bytesParsed;
    inspecting.inspecting = true;
    try {
        result.inspected = std::make_shared<const analysis::MeasuredTable>(
            analysis::readMeasuredTable(result.text->text(), inspecting));
    } catch (const analysis::DataError&) {
        // Nothing to see: no header to offer either.
    }
}

}  // namespace

AnalysisJobResult runAnalysisJob(const AnalysisJob& job, ReadControl& control) {
    const auto cancelledResult = [] {
        AnalysisJobResult stopped;
        stopped.cancelled = true;
        return stopped;
    };
    AnalysisJobResult result;
    const auto cancelled = [&] {
        result.cancelled = control.cancelled;
        return result.cancelled;
    };
    result.text = job.text;
    std::optional<analysis::Failure> failure;
    if (!job.path.empty()) {
        // The library's one reader, with this job's hooks.
        auto file = std::make_shared<analysis::InputText>(job.path, control.hooks());
        if (file->cancelled() || cancelled())
            return cancelledResult();
        if (!file->problem().empty()) {
            result.problem = file->problem();
            result.error = analysis::failureAt(job.inputName, 0, result.problem).text;
            return result;
        }
        if (job.completeLinesOnly) {
            const std::size_t complete = completeLines(file->text()).size();
            result.lastLineOpen = complete < file->text().size();
            file->keepFirst(complete);
        }
        result.text = std::move(file);
    }
    // The library looks at the flag as it goes; the hooks stay with this job.
    const analysis::AnalysisHooks hooks{&control.cancelled, &control.bytesParsed};
    const std::string_view text = result.text ? result.text->text() : std::string_view();
    try {
        if (!job.analyse) {
            // The sample is not known: the table alone, for its points.
            analysis::TableReadOptions reading = job.options.reading;
            reading.cancel = hooks.cancel;
            reading.bytesParsed = hooks.bytesParsed;
            analysis::MeasuredTable table =
                job.table ? *job.table : analysis::readMeasuredTable(text, reading);
            if (cancelled())
                return result;
            result.table = std::make_shared<const analysis::MeasuredTable>(std::move(table));
            layOutMeasured(*result.table, result);
            return result;
        }
        // An open measurement's file is read with the measured one, off the window's thread.
        analysis::AnalysisOptions options = job.options;
        if (const std::string problem = analysis::readOpenMeasurement(options); !problem.empty()) {
            result.error = problem;
            result.problem = problem;
            return result;
        }
        // The analysis takes the rows; what it keeps of the table (its blocks, headers and
        // columns) is what the settings offer. Another analysis reads the text again, which
        // costs about what keeping a copy of a million rows would.
        analysis::AnalysisOutcome outcome =
            job.table ? analysis::analyzeInput(*job.table, job.inputName, options, hooks)
                      : analysis::analyzeInput(text, job.inputName, options, hooks);
        if (cancelled())
            return result;
        if (outcome.failure) {
            failure = std::move(outcome.failure);
        } else {
            result.report = std::make_shared<analysis::AnalysisReport>(std::move(*outcome.report));
            layOutAnalysed(result.report, result);
        }
    } catch (const analysis::Cancelled&) {
        return cancelledResult();
    } catch (const analysis::DataError& e) {
        failure = analysis::failureAt(job.inputName, e.line(), e.message());
    }
    if (failure) {
        result.error = failure->text;
        result.problem = failure->message;
        try {
            inspectAfterFailure(job.options.reading, hooks, result);
        } catch (const analysis::Cancelled&) {
            return cancelledResult();
        }
    }
    return result;
}

}  // namespace junction
