/*
 * Keeps what is shown of one file (text, table, report, options) and works out which job brings it
 * up to date; it makes jobs and takes their results but runs none. Opening goes from BeginOpening
 * or ShowListed through AnalysisJobFor and AdoptOpening to TakeResult or TakeTextOnly. A dragged
 * fit range goes through DragFitRange and PreviewDraggedRange to FinishFitRange, which refits the
 * report or asks for an analysis. Beside this stands a list of files with a result each, which
 * shares the shown file's report.
 */
#include "analysis_window/session.h"

#include <algorithm>
#include <memory>
#include <span>

#include "analysis/fit/depletion_ranges.h"
#include "analysis/fit/report_refit.h"
#include "analysis_window/setting_texts.h"
#include "platform/numbers/round_trip_text.h"

namespace junction {

// The order of the tests is the rule. A new job makes the runner drop the one before, so a file
// being opened or read again must be read by the new job too, or its newer content would be lost.
AnalysisPlan planAnalysis(const SessionState& state) {
    if (state.opening)
        return {AnalysisSource::OpeningFile, false};
    if (state.rereadingGrowing || state.rereadingAsked)
        return {AnalysisSource::FileShown, state.rereadingGrowing};
    if (!state.hasText)
        return {AnalysisSource::Nothing, false};
    return {state.tableFits ? AnalysisSource::TableShown : AnalysisSource::TextShown, false};
}

namespace {

// As the fields show a voltage: the shortest text that reads back as it.
std::string rangeText(double lo, double hi) {
    return fieldText(lo) + ":" + fieldText(hi);
}

std::string rangeText(const analysis::BiasRange& range) {
    return rangeText(range.minimum_V, range.maximum_V);
}

}  // namespace

std::optional<analysis::DepletionRanges> depletionRangesOf(const analysis::AnalysisReport& report) {
    for (const analysis::GroupResult& group : report.groups) {
        if (!group.analysis || !group.analysis->depletion)
            continue;
        const analysis::DepletionKink& full = group.analysis->depletion->fullDepletion;
        // The first group with a depletion result decides: if one of its sides has no points,
        // later groups are not tried.
        if (full.nearPoints == 0 || full.farPoints == 0)
            return std::nullopt;
        return analysis::DepletionRanges{full.nearRange, full.farRange};
    }
    return std::nullopt;
}

std::optional<analysis::AnalysisOptions> optionsWithRange(const analysis::AnalysisOptions& shown,
                                                          const analysis::AnalysisReport& report,
                                                          DraggedRange range, double lo, double hi,
                                                          std::string& problem) {
    // The range is applied to a copy, as the text the command line takes, so it meets the option's
    // own checks; a refusal leaves `shown` untouched and the reason in `problem`.
    analysis::AnalysisOptions options = shown;
    if (range == DraggedRange::Fit) {
        if (!analysis::applyAnalysisOption("--fit-range", rangeText(lo, hi), options, problem))
            return std::nullopt;
        return options;
    }
    std::optional<analysis::DepletionRanges> ranges = depletionRangesOf(report);
    if (!ranges) {
        problem =
            "--depletion-ranges: no rise and plateau were fitted to take the other range from";
        return std::nullopt;
    }
    // The option takes both ranges at once, so the one not dragged comes from the report. With
    // rise -1:0 and plateau 2:5, dragging the rise to -0.5:0.5 gives -0.5:0.5,2:5.
    analysis::BiasRange& moved = range == DraggedRange::Rise ? ranges->rise : ranges->plateau;
    moved = {lo, hi};
    const std::string text = rangeText(ranges->rise) + "," + rangeText(ranges->plateau);
    if (!analysis::applyAnalysisOption("--depletion-ranges", text, options, problem))
        return std::nullopt;
    return options;
}

std::vector<FileRow> fileRows(const std::vector<SessionFile>& files) {
    std::vector<FileRow> rows;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const SessionFile& file = files[i];
        if (file.report) {
            for (analysis::SummaryRow& row : analysis::summaryRows(*file.report)) {
                row.file = file.path;
                rows.push_back({i, std::move(row)});
            }
        } else {
            rows.push_back({i, analysis::failedFileRow(file.path, 0, file.error)});
        }
    }
    return rows;
}

Session::Session(analysis::AnalysisOptions options) : shownOptions_(std::move(options)) {}

bool Session::BeginOpening(std::string path) {
    opening_ = std::move(path);
    // The old flag is the answer: false for the first file, true once BeginOpening or ShowListed
    // has run before.
    const bool afresh = settingsOfAFile_;
    settingsOfAFile_ = true;
    return afresh;
}

void Session::AdoptOpening() {
    path_ = opening_;
    // InputNameFor(Trigger::Open) reads opening_, so it has to be asked before this.
    opening_.clear();
    table_.reset();
    // These two go together with report_, as PreviewDraggedRange indexes them by its groups. The
    // text stays until TakeResult or TakeTextOnly replaces it.
    previewers_.clear();
    depthRanges_.clear();
    report_.reset();
}

std::optional<AnalysisJob> Session::AnalysisJobFor(Trigger& trigger,
                                                   const analysis::AnalysisOptions& options,
                                                   bool analyse, bool busy) const {
    AnalysisJob job;
    job.options = options;
    job.analyse = analyse;
    SessionState state;
    state.opening = !opening_.empty();
    state.rereadingGrowing = busy && running_ == Trigger::Watch;
    state.rereadingAsked = busy && running_ == Trigger::Reload;
    state.hasText = text_ != nullptr;
    // The table serves as long as the options it was read with give the same key; otherwise the
    // text is parsed again.
    state.tableFits = table_ && readingKey(options) == tableKey_;
    const AnalysisPlan plan = planAnalysis(state);
    switch (plan.source) {
        case AnalysisSource::Nothing:
            return std::nullopt;
        case AnalysisSource::OpeningFile:
            job.path = opening_;
            // Whatever the caller came with, this job now finishes the opening, and
            // InputNameFor(trigger) must give the path being opened.
            trigger = Trigger::Open;
            break;
        case AnalysisSource::FileShown:
            job.path = path_;
            job.completeLinesOnly = plan.completeLinesOnly;
            break;
        case AnalysisSource::TableShown:
            job.table = table_;
            // The text goes along either way: it stays the text shown.
            job.text = text_;
            break;
        case AnalysisSource::TextShown:
            job.text = text_;
            break;
    }
    return job;
}

AnalysisJob Session::RereadJob(const std::optional<analysis::AnalysisOptions>& valid,
                               bool completeLinesOnly) const {
    AnalysisJob job;
    job.path = path_;
    job.completeLinesOnly = completeLinesOnly;
    // While the fields are not valid the file is read with the options shown, and analysed only if
    // there was a report before.
    job.options = valid ? *valid : shownOptions_;
    job.analyse = valid.has_value() || report_ != nullptr;
    return job;
}

std::string Session::InputNameFor(Trigger trigger) const {
    return trigger == Trigger::Open ? opening_ : path_;
}

void Session::TakeResult(AnalysisJobResult& result, const analysis::AnalysisOptions& options) {
    text_ = result.text;
    table_ = result.table;
    // `options` must be those the job ran with: AnalysisJobFor relies on this key to tell whether
    // the table can be used again.
    tableKey_ = readingKey(options);
    previewers_ = std::move(result.previewers);
    depthRanges_ = std::move(result.depthRanges);
    report_ = result.report;
    shownOptions_ = options;
    dragged_.reset();
    voltageSpan_.reset();
    snapVoltages_.reset();
    if (report_) {
        // The ends are read before the list is moved away below.
        if (!result.snapVoltages.empty())
            voltageSpan_ = VoltageBand{result.snapVoltages.front(), result.snapVoltages.back()};
        snapVoltages_ = std::make_shared<const std::vector<double>>(std::move(result.snapVoltages));
    }
    // The list finds the file by path_, so AdoptOpening has to come before. The report is shared,
    // not copied: a later refit in FinishFitRange shows in the list as well.
    if (const auto shown = ShownFileIndex())
        SetFileResult(*shown, report_, {});
}

void Session::TakeTextOnly(std::shared_ptr<const analysis::InputText> text) {
    text_ = std::move(text);
    voltageSpan_.reset();
    snapVoltages_.reset();
}

// Needs a report. The first analysed group's range stands for all groups; with none analysed it is
// a default VoltageBand.
VoltageBand Session::ShownBand() const {
    for (const analysis::GroupResult& group : report_->groups) {
        if (group.analysis)
            return {group.analysis->fit.voltageMin_V, group.analysis->fit.voltageMax_V};
    }
    return {};
}

VoltageBand Session::DragFitRange(double lo, double hi) {
    // Each move starts from the band the last one left, and the first from the fit shown, which
    // takes a report.
    const VoltageBand before = dragged_ ? *dragged_ : ShownBand();
    dragged_ = heldBand(
        snapVoltages_ ? std::span<const double>(*snapVoltages_) : std::span<const double>(), before,
        {lo, hi});
    return *dragged_;
}

// Needs a dragged band, a report, and an entry in previewers_ and depthRanges_ for each of its
// groups. The previews and fits returned also get one entry for each group, a default one where
// there is no preview, so index g means the same group throughout.
Session::Previews Session::PreviewDraggedRange() const {
    Previews shown;
    const auto [lo, hi] = *dragged_;
    std::optional<std::pair<double, double>> depths;
    const double thermalTerm =
        analysis::thermalTerm_V(report_->settings.temperature_K, report_->settings.device);
    for (std::size_t g = 0; g < report_->groups.size(); ++g) {
        const analysis::GroupResult& group = report_->groups[g];
        const analysis::FitPreview preview =
            previewers_[g] ? previewers_[g]->preview(lo, hi) : analysis::FitPreview{};
        shown.previews.push_back(preview);
        if (!preview.valid || !group.analysis) {
            shown.fits.emplace_back();
            continue;
        }
        shown.fits.push_back(analysis::previewedFit(preview, thermalTerm));
        // The depths widen to cover those of the groups so far: 0.2 to 0.5 and 0.3 to 0.9 make 0.2
        // to 0.9. A group without depths in the band adds nothing.
        if (const auto range = depthRanges_[g] ? depthRanges_[g]->within(lo, hi) : std::nullopt) {
            depths = depths ? std::pair{std::min(depths->first, range->first),
                                        std::max(depths->second, range->second)}
                            : *range;
        }
    }
    shown.depths = depths;
    return shown;
}

Session::RangeOutcome Session::FinishFitRange(bool busy) {
    RangeOutcome outcome;
    if (!dragged_ || !report_)
        return outcome;
    const std::optional<analysis::AnalysisOptions> options =
        optionsWithRange(shownOptions_, *report_, DraggedRange::Fit, dragged_->first,
                         dragged_->second, outcome.problem);
    if (!options) {
        outcome.action = RangeAction::Refused;
        return outcome;
    }
    outcome.options = *options;
    // Let go where the mouse rested: that range is fitted and shown already.
    if (!previewing_ && !busy &&
        analysis::analysisArguments(*options) == analysis::analysisArguments(shownOptions_))
        return outcome;
    // One flag for each group, true for a falling line. They are taken before the refit changes
    // the report in place, and again after it, to find a slope whose sign turned.
    const auto falling = [&] {
        std::vector<bool> signs;
        for (const analysis::GroupResult& group : report_->groups)
            signs.push_back(group.analysis && group.analysis->fit.line.slope < 0);
        return signs;
    };
    const std::vector<bool> before = falling();
    // While a job is busy the report is not touched; the range goes into a new analysis instead.
    if (!busy && analysis::refitReport(*report_, options->settings)) {
        outcome.action = RangeAction::Refitted;
        outcome.profileReordered = falling() != before;
        // Follows only a refit that succeeded, so that these options keep describing the report;
        // after an analysis TakeResult sets them.
        shownOptions_ = *options;
        return outcome;
    }
    // Not to be had from the fits shown: the table is analysed again with the range.
    outcome.action = RangeAction::Analyse;
    return outcome;
}

Session::RangeOutcome Session::FinishDepletionRange(
    DraggedRange range, double lo, double hi,
    const std::optional<analysis::AnalysisOptions>& settings) {
    RangeOutcome outcome;
    if (!report_)
        return outcome;
    const std::optional<analysis::AnalysisOptions> options = optionsWithRange(
        settings ? *settings : shownOptions_, *report_, range, lo, hi, outcome.problem);
    if (!options) {
        outcome.action = RangeAction::Refused;
        return outcome;
    }
    outcome.options = *options;
    // Compared with the options shown, not with `settings`, so fields edited but not yet analysed
    // count as a change too.
    if (analysis::analysisArguments(*options) == analysis::analysisArguments(shownOptions_))
        return outcome;
    outcome.action = RangeAction::Analyse;
    return outcome;
}

// Does for a listed path what BeginOpening does, but without telling whether a file came before.
void Session::ShowListed(std::size_t index) {
    if (index >= files_.size())
        return;
    opening_ = files_[index].path;
    settingsOfAFile_ = true;
}

void Session::SetFiles(const std::vector<std::string>& paths) {
    std::vector<SessionFile> files;
    for (const std::string& path : paths) {
        // A path still listed keeps its result and its analysing flag. Positions may shift, so an
        // index given out earlier belongs to the old list.
        const auto held = std::find_if(files_.begin(), files_.end(),
                                       [&](const SessionFile& file) { return file.path == path; });
        files.push_back(held != files_.end() ? *held : SessionFile{path, nullptr, {}, false});
    }
    files_ = std::move(files);
}

std::optional<std::size_t> Session::ShownFileIndex() const {
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (files_[i].path == path_)
            return i;
    }
    return std::nullopt;
}

void Session::SetFileResult(std::size_t index, std::shared_ptr<analysis::AnalysisReport> report,
                            std::string error) {
    // A result for a position beyond the end of the list is dropped.
    if (index >= files_.size())
        return;
    files_[index].report = std::move(report);
    files_[index].error = std::move(error);
    files_[index].analysing = false;
}

std::vector<std::pair<std::size_t, AnalysisJob>> Session::OtherFileJobs(
    const std::optional<analysis::AnalysisOptions>& settings) {
    std::vector<std::pair<std::size_t, AnalysisJob>> jobs;
    if (!settings && !report_)
        return jobs;
    const analysis::AnalysisOptions& options = settings ? *settings : shownOptions_;
    const std::optional<std::size_t> shown = ShownFileIndex();
    // Every file again when the options changed, else those not analysed yet.
    const std::vector<std::string> arguments = analysis::analysisArguments(options);
    const bool changed = arguments != othersArguments_;
    othersArguments_ = arguments;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const SessionFile& file = files_[i];
        // A failed file has an error, so it is not tried again until the options change. With four
        // files, index 0 shown and index 2 analysed, unchanged options give jobs for 1 and 3,
        // changed ones for 1, 2 and 3.
        const bool due = changed || (!file.report && file.error.empty() && !file.analysing);
        // The shown file gets its result from TakeResult. When it is not in the list, `shown` is
        // empty and equals no index.
        if (shown == i || !due)
            continue;
        AnalysisJob job;
        job.path = files_[i].path;
        job.inputName = files_[i].path;
        job.options = options;
        job.analyse = true;
        // Marked at once, so a further call with the same options makes no second job while this
        // one is out.
        files_[i].analysing = true;
        files_[i].report.reset();
        files_[i].error.clear();
        jobs.emplace_back(i, std::move(job));
    }
    return jobs;
}

}  // namespace junction
