#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/fit/fit_preview.h"
#include "analysis/report/batch_summary.h"
#include "analysis_window/analysis_job.h"
#include "analysis_window/band_limits.h"
#include "analysis_window/measured_points.h"

namespace junction {

// What the window knows when a setting changes: the decisions of what to read and analyse
// again, kept apart from the widgets so that they are tested as tables.
struct SessionState {
    // A file on its way in (opened, not yet shown).
    bool opening = false;
    // The file shown is being read again: because it grew (an instrument writing it) or because
    // the user asked.
    bool rereadingGrowing = false;
    bool rereadingAsked = false;
    // The text of the file shown is at hand.
    bool hasText = false;
    // A table read from that text is at hand, read the way the new settings read it.
    bool tableFits = false;
};

enum class AnalysisSource {
    // The file on its way in, read with the new settings.
    OpeningFile,
    // The file shown, read again with them: what changed in it would be lost otherwise.
    FileShown,
    // The table at hand, analysed with them.
    TableShown,
    // The text at hand, read into a table with them.
    TextShown,
    // Nothing to analyse yet.
    Nothing,
};

struct AnalysisPlan {
    AnalysisSource source = AnalysisSource::Nothing;
    // Only the complete lines of the file shown (it is still being written).
    bool completeLinesOnly = false;
};

// Where an analysis for changed settings starts from.
AnalysisPlan planAnalysis(const SessionState& state);

// What started a job: its outcome is shown, and a failure told, by what the user did.
enum class Trigger { Open, Reload, Watch, Setting, FitRange, DepletionRanges };

// The ranges the user drags in the charts: the fit range, and a sensor's rise and plateau.
enum class DraggedRange { Fit, Rise, Plateau };

// The options a range left at [lo, hi] gives: --fit-range, or --depletion-ranges with the other
// of the two depletion ranges as the analysis shown used it. Nothing, with problem set, when
// they cannot be had (no depletion voltage to take the other range from).
std::optional<analysis::AnalysisOptions> optionsWithRange(const analysis::AnalysisOptions& shown,
                                                          const analysis::AnalysisReport& report,
                                                          DraggedRange range, double lo, double hi,
                                                          std::string& problem);

// The rise and plateau of full depletion as the analysis's first group found or was given them;
// nothing where no line was fitted to them.
std::optional<analysis::DepletionRanges> depletionRangesOf(const analysis::AnalysisReport& report);

// One file of those the window holds, with its analysis under the settings shown.
struct SessionFile {
    std::string path;  // as the user named it
    std::shared_ptr<analysis::AnalysisReport> report;
    // Why it has no report: the line junction-analyze prints; empty while it is analysed.
    std::string error;
    bool analysing = false;
};

// The summary rows of the files, a file that failed as a row with its error: what the list of
// files shows, in the files' order, each with the index of its file.
struct FileRow {
    std::size_t file = 0;
    analysis::SummaryRow row;
};
std::vector<FileRow> fileRows(const std::vector<SessionFile>& files);

// The state of the analysis window without its widgets: the files, the options, the analysis
// shown, the ranges being dragged and what a change reads and analyses again. The view asks it
// what to do and shows what it holds.
class Session {
public:
    explicit Session(analysis::AnalysisOptions options);

    // The file shown and the one being opened, as the user named them.
    const std::string& Path() const { return path_; }
    const std::string& Opening() const { return opening_; }

    // A file starts on its way in. True when the settings start afresh from their sample: the
    // command line's settings are for the first file it opens, later files have their own.
    bool BeginOpening(std::string path);
    // The file on its way in is given up (cancelled, or read again no more).
    void GiveUpOpening() { opening_.clear(); }
    // The file on its way in is shown from now on: nothing of the file before stays.
    void AdoptOpening();

    // The job that analyses with these options, from what is at hand, and what it is for (a
    // file on its way in makes it an opening); nothing when there is nothing to analyse.
    std::optional<AnalysisJob> AnalysisJobFor(Trigger& trigger,
                                              const analysis::AnalysisOptions& options,
                                              bool analyse, bool busy) const;
    // The job that reads the file shown again: with the settings when they are valid, else with
    // those shown; analysed when they are valid or an analysis is shown.
    AnalysisJob RereadJob(const std::optional<analysis::AnalysisOptions>& valid,
                          bool completeLinesOnly) const;
    // How a job's messages name its input.
    std::string InputNameFor(Trigger trigger) const;
    void JobStarted(Trigger trigger) { running_ = trigger; }
    void JobEnded() { running_.reset(); }

    // A job's result taken as what is shown: the text, the table, the analysis and what dragging
    // its ranges reads.
    void TakeResult(AnalysisJobResult& result, const analysis::AnalysisOptions& options);
    // The text of a file that was read and not analysed (its settings need putting right).
    void TakeTextOnly(std::shared_ptr<const analysis::InputText> text);

    const std::shared_ptr<analysis::AnalysisReport>& Report() const { return report_; }
    const std::shared_ptr<const analysis::MeasuredTable>& Table() const { return table_; }
    bool HasText() const { return text_ != nullptr; }
    const analysis::AnalysisOptions& ShownOptions() const { return shownOptions_; }
    void SetShownOptions(const analysis::AnalysisOptions& options) { shownOptions_ = options; }

    // The lowest and highest usable voltage of the analysis shown, and the voltages a dragged
    // edge stops at.
    const std::optional<VoltageBand>& VoltageSpan() const { return voltageSpan_; }
    // Shared with the charts, which snap to them too.
    const std::shared_ptr<const std::vector<double>>& SnapVoltages() const { return snapVoltages_; }

    // The fit range's band as the fits shown lie.
    VoltageBand ShownBand() const;
    // An edge of the fit range moved: the band it may reach, kept as the range dragged.
    VoltageBand DragFitRange(double lo, double hi);
    const std::optional<VoltageBand>& DraggedFitRange() const { return dragged_; }
    // The previews of the range dragged, per group, and where it lies in depth.
    struct Previews {
        std::vector<analysis::FitPreview> previews;
        std::vector<std::optional<analysis::MottSchottkyFit>> fits;
        std::optional<VoltageBand> depths;
    };
    Previews PreviewDraggedRange() const;
    // A dragged range's preview is shown instead of exact fits.
    bool Previewing() const { return previewing_; }
    void SetPreviewing(bool previewing) { previewing_ = previewing; }

    // What the range left after a drag asks for.
    enum class RangeAction {
        // Shown already: the range where the mouse rested.
        Nothing,
        // Fitted again from the fits shown: the report now holds it.
        Refitted,
        // The table analysed again with these options.
        Analyse,
        // The range cannot be taken (problem says why).
        Refused,
    };
    struct RangeOutcome {
        RangeAction action = RangeAction::Nothing;
        analysis::AnalysisOptions options;
        std::string problem;
        // A fitted slope of the other sign gives other points a density: the profile is new.
        bool profileReordered = false;
    };
    RangeOutcome FinishFitRange(bool busy);
    // The ranges dragged go into the settings' options when they are valid (a setting changed
    // whose analysis has not ended yet counts), else into those shown; the other range is the
    // one the analysis shown used.
    RangeOutcome FinishDepletionRange(DraggedRange range, double lo, double hi,
                                      const std::optional<analysis::AnalysisOptions>& settings);

    // The files held, the shown one among them; the ones selected for the charts.
    const std::vector<SessionFile>& Files() const { return files_; }
    // The list holds these files, those already held keeping their analyses.
    void SetFiles(const std::vector<std::string>& paths);
    // The index of the file shown in the list; nothing when it is not in it.
    std::optional<std::size_t> ShownFileIndex() const;
    // The analysis of a file under the options shown, or why there is none.
    void SetFileResult(std::size_t index, std::shared_ptr<analysis::AnalysisReport> report,
                       std::string error);
    // The jobs that analyse the files other than the one shown with the settings' options when
    // they are valid (a file that failed to open leaves the options shown behind), else with
    // those shown while an analysis is shown, else none: every one after a change of the
    // options.
    std::vector<std::pair<std::size_t, AnalysisJob>> OtherFileJobs(
        const std::optional<analysis::AnalysisOptions>& settings);
    // A file of the list shown instead of the one shown: the settings stay.
    void ShowListed(std::size_t index);

private:
    std::string path_;
    std::string opening_;
    bool settingsOfAFile_ = false;
    std::optional<Trigger> running_;

    std::shared_ptr<const analysis::InputText> text_;
    // The table as read for the options shown, and what of the options it was read with.
    std::shared_ptr<const analysis::MeasuredTable> table_;
    std::string tableKey_;
    // The analysis shown, with the options that gave it; null when only points are shown.
    std::shared_ptr<analysis::AnalysisReport> report_;
    analysis::AnalysisOptions shownOptions_;
    // The command line's options, for what the controls do not hold.
    // For each group of the analysis shown: the preview of a dragged range's fit, and where
    // the range lies in depth.
    std::vector<std::unique_ptr<analysis::FitPreviewer>> previewers_;
    std::vector<std::unique_ptr<analysis::DepthRanges>> depthRanges_;
    std::optional<VoltageBand> dragged_;
    bool previewing_ = false;
    std::optional<VoltageBand> voltageSpan_;
    std::shared_ptr<const std::vector<double>> snapVoltages_;

    std::vector<SessionFile> files_;
    // The arguments the other files were analysed with last.
    std::vector<std::string> othersArguments_;
};

}  // namespace junction
