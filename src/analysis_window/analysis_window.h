#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/fit/fit_preview.h"
#include "analysis_window/analysis_charts.h"
#include "analysis_window/file_follower.h"
#include "analysis_window/job_runner.h"
#include "analysis_window/session.h"
#include "analysis_window/settings_panel.h"

namespace junction {

// "測定データの解析": a measured C-V file, its settings as controls, the results as the
// command line writes them and three charts. Several files are listed with a summary row each,
// analysed with the same settings; the charts overlay the files selected. Reading and analysing run
// in the background; a change of a setting analyses again at once; the fit range can be dragged in
// the charts. The file is read again when it changes on disk.
class AnalysisWindow : public QMainWindow {
    Q_OBJECT

public:
    // Settings from the command line; those of the sample that it does not give are the ones
    // remembered from the last run.
    explicit AnalysisWindow(const analysis::AnalysisOptions& options = {},
                            QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    // Reads and analyses the file, named as the user named it, with the settings shown. A file
    // that cannot be read gives one error box, and the window keeps what it showed.
    void OpenFile(const QString& path);
    // Lists the files and shows the first; the others are analysed with the same settings.
    void OpenFiles(const QStringList& paths);
    // Reads the file shown again.
    void Reload();
    // Asks for a file name and writes the results there, as JSON, CSV or text by its extension.
    void SaveResults();

    // A file is being read or analysed.
    bool IsBusy() const { return jobs_->Busy() || otherJobs_->Busy() || !otherQueue_.empty(); }
    // The file shown, as the user named it; empty before one is shown.
    QString FilePath() const { return QString::fromStdString(session_.Path()); }
    // The analysis shown; null when none is.
    const analysis::AnalysisReport* Report() const { return session_.Report().get(); }
    // The command that gives the results shown.
    std::string CommandText() const;
    // The results shown, exactly as junction-analyze writes them as text.
    std::string ResultsText() const;

    SettingsPanel* Settings() const { return settings_; }
    AnalysisCharts* Charts() const { return charts_; }
    QPlainTextEdit* Results() const { return results_; }
    QLabel* StatusLine() const { return status_; }
    QMenu* FileMenu() const { return fileMenu_; }
    // The files listed, a row per file (per group of a file with groups); hidden for one file.
    QTreeWidget* FileList() const { return fileList_; }

signals:
    // Each time a background job has ended and its outcome is shown (results or a failure),
    // and each time a dragged range has been fitted exactly.
    void ResultsShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenu();
    void buildLayout();
    void settingChanged(Setting setting);
    void startJob(Trigger trigger, Setting setting, AnalysisJob job);
    void startAnalysis(Trigger trigger, Setting setting, const analysis::AnalysisOptions& options,
                       bool analyse);
    void jobDone(Trigger trigger, Setting setting, const analysis::AnalysisOptions& options,
                 AnalysisJobResult result);
    void jobFailed(Trigger trigger, Setting setting, const AnalysisJobResult& result);
    void adoptFile();
    void openFile(const QString& path, bool keepSettings);
    // The other files listed, analysed one after the other with the settings' options (those
    // shown while the settings are wrong).
    void startOtherFiles();
    void runNextOtherFile();
    void showFileList();
    void listSelectionChanged();
    // The charts of the file shown, or of the files selected over one another.
    void showSelectedCharts();
    void showShownFileCharts();
    std::optional<analysis::AnalysisOptions> validOptions() const;
    void showResult(AnalysisJobResult& result, const analysis::AnalysisOptions& options);
    // markProfile: the profile's points of the fit range are marked anew.
    void showFits(bool markProfile);
    void showReport();
    void showResultsText();
    void rangeDragged(double lo, double hi, bool finished);
    void fitDraggedRange();
    // A sensor's rise or plateau let go at [lo, hi]: analysed as --depletion-ranges gives it.
    void depletionRangeDragged(DraggedRange range, double lo, double hi);
    // The open file read again: its complete lines while it may still be written, else whole.
    void fileChanged(bool completeLinesOnly);
    void updateProgress();
    void askOpenFile();
    void fillRecentMenu();
    void showError(const std::string& message);
    void showOutcomeStatus();
    void fitOnScreen();
    void setStatus(const QString& text);

    SettingsPanel* settings_;
    AnalysisCharts* charts_;
    QPlainTextEdit* results_;
    QPushButton* copyResultsButton_;
    QPushButton* saveResultsButton_;
    QLabel* status_;
    QProgressBar* progress_;
    QToolButton* cancelButton_;
    QMenu* fileMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QAction* reloadAction_ = nullptr;
    QAction* saveAction_ = nullptr;

    QTreeWidget* fileList_;
    JobRunner* jobs_;
    JobRunner* otherJobs_;
    std::vector<std::pair<std::size_t, AnalysisJob>> otherQueue_;
    // The files selected in the list; the charts overlay them when there are several.
    std::vector<std::size_t> selectedFiles_;
    bool overlaid_ = false;
    // The file shown, followed as an instrument writes it.
    FileFollower* follower_;
    QTimer progressTimer_;
    QTimer restTimer_;

    // Everything but the widgets: the files, the options, the analysis shown, the ranges.
    Session session_;
    // The settings as last acted on.
    SettingTexts lastTexts_;
    bool fittedOnScreen_ = false;
};

}  // namespace junction
