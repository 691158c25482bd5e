#include "analysis_window/analysis_job.h"

#include <future>

#include "analysis/cancelled.h"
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
                std::make_unique<DepthRanges>(analysis.curve, analysis.sample));
            curves.push_back(&analysis.curve);
        }
        result.snapVoltages = snapVoltages(curves);
    });
    for (const analysis::GroupResult& group : report->groups) {
        result.titles.push_back(report->grouped ? groupTitle(report->input, group.key)
                                                : std::string());
        // Shares the report's ownership: the profile's points refer to its arrays.
        result.points.push_back(group.analysis
                                    ? analysedPoints(std::shared_ptr<const analysis::Analysis>(
                                          report, &*group.analysis))
                                    : CurvePoints{});
    }
    dragging.get();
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
    if (!job.path.empty()) {
        // The library's one reader, with this job's hooks.
        auto file = std::make_shared<analysis::InputText>(job.path, control.hooks());
        if (file->cancelled() || cancelled())
            return cancelledResult();
        if (!file->problem().empty()) {
            result.error = job.inputName + ": " + file->problem();
            result.problem = file->problem();
            return result;
        }
        if (job.completeLinesOnly) {
            const std::size_t complete = completeLines(file->text()).size();
            result.lastLineOpen = complete < file->text().size();
            file->keepFirst(complete);
        }
        result.text = std::move(file);
    }
    // The library looks at the flag as it goes; the hooks stay with this job's options.
    analysis::TableReadOptions reading = job.options.reading;
    reading.cancel = &control.cancelled;
    reading.bytesParsed = &control.bytesParsed;
    try {
        const std::string_view text = result.text ? result.text->text() : std::string_view();
        analysis::MeasuredTable table = job.table ? analysis::MeasuredTable(*job.table)
                                                  : analysis::readMeasuredTable(text, reading);
        if (cancelled())
            return result;
        if (!job.analyse) {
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
        result.report = std::make_shared<analysis::AnalysisReport>(
            analysis::analyzeTable(std::move(table), reading, options.settings, job.inputName));
        if (cancelled())
            return result;
        layOutAnalysed(result.report, result);
    } catch (const analysis::Cancelled&) {
        return cancelledResult();
    } catch (const analysis::DataError& e) {
        result.error = job.inputName + ":" + std::to_string(e.line()) + ": " + e.message();
        result.problem = e.message();
        result.report.reset();
        result.titles.clear();
        result.points.clear();
        result.previewers.clear();
        result.depthRanges.clear();
        if (!result.table && result.text) {
            analysis::TableReadOptions inspecting = reading;
            inspecting.inspecting = true;
            try {
                result.inspected = std::make_shared<const analysis::MeasuredTable>(
                    analysis::readMeasuredTable(result.text->text(), inspecting));
            } catch (const analysis::Cancelled&) {
                return cancelledResult();
            } catch (const analysis::DataError&) {
                // Nothing to see: no header to offer either.
            }
        }
    }
    return result;
}

}  // namespace junction
