#include "analysis_window/analysis_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

#include "analysis/report/output_formats.h"
#include "analysis/report/preview_text.h"
#include "analysis/report/report_text.h"
#include "analysis_window/analysis_job.h"
#include "analysis_window/band_limits.h"
#include "analysis_window/measured_points.h"
#include "analysis_window/remembered_settings.h"
#include "analysis_window/session.h"
#include "platform/application.h"
#include "platform/chart/chart_image.h"
#include "platform/numbers/round_trip_text.h"

namespace junction {

namespace {

// A dragged edge that rests this long is fitted exactly.
constexpr int kRestMilliseconds = 150;
constexpr QSize kDefaultSize{1440, 860};
constexpr QSize kLeastChartsSize{480, 240};
// The settings' column: wide enough for its fields, the rest goes to the charts.
constexpr int kSettingsWidth = 320;

const QString kTitle = QStringLiteral("測定データの解析");

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

// The settings a user gave, and for the sample the ones remembered where none is given. A
// command line that names the sample at all is taken as it stands for what has a default (the
// temperature): only the permittivity and the area, without which nothing is analysed, are
// filled in from memory. Which ones were is told in the status line.
SettingTexts startingTexts(const analysis::AnalysisOptions& options, QStringList& recalled) {
    SettingTexts texts = settingTextsOf(options);
    const RememberedSample remembered = rememberedSample();
    const bool sampleGiven =
        options.permittivityText || options.areaText || options.temperatureText;
    if (!options.permittivityText && !remembered.permittivity.empty()) {
        texts.permittivity = remembered.permittivity;
        recalled.push_back(qtext(std::string(settingLabel(Setting::Permittivity))));
    }
    if (!options.areaText && !remembered.areaValue.empty()) {
        texts.areaValue = remembered.areaValue;
        if (!remembered.areaUnit.empty())
            texts.areaUnit = remembered.areaUnit;
        recalled.push_back(qtext(std::string(settingLabel(Setting::Area))));
    }
    if (!sampleGiven && !options.temperatureText && !remembered.temperature.empty()) {
        texts.temperature = remembered.temperature;
        recalled.push_back(qtext(std::string(settingLabel(Setting::Temperature))));
    }
    return texts;
}

// Another file starts with its own columns, rows, groups and range: only the sample carries
// over.
SettingTexts sampleOnly(const SettingTexts& texts) {
    SettingTexts fresh;
    fresh.permittivity = texts.permittivity;
    fresh.areaValue = texts.areaValue;
    fresh.areaUnit = texts.areaUnit;
    fresh.temperature = texts.temperature;
    fresh.device = texts.device;
    return fresh;
}

// The settings that can be put right for a file that was read but not analysed.
bool isReadingSetting(Setting setting) {
    switch (setting) {
        case Setting::Columns:
        case Setting::CapacitanceUnit:
        case Setting::Block:
        case Setting::Where:
        case Setting::GroupBy:
        case Setting::SkipBadLines:
        case Setting::FitRange:
        case Setting::Straightness:
        case Setting::ProfileWindow:
            return true;
        default:
            return false;
    }
}

// Whether every problem is one of the sample's: the table can be read and shown without a fit.
bool onlyTheSampleIsMissing(const SettingsReading& reading) {
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const auto setting = static_cast<Setting>(i);
        if (!reading.problems[i].empty() && setting != Setting::Permittivity &&
            setting != Setting::Area)
            return false;
    }
    return true;
}

}  // namespace

AnalysisWindow::AnalysisWindow(const analysis::AnalysisOptions& options, QWidget* parent)
    : QMainWindow(parent),
      jobs_(new JobRunner(this)),
      otherJobs_(new JobRunner(this)),
      follower_(new FileFollower(this)),
      session_(options) {
    setWindowTitle(kTitle);
    QFont font = this->font();
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    setFont(font);
    setAcceptDrops(true);
    buildLayout();
    buildMenu();

    QStringList recalled;
    const SettingTexts texts = startingTexts(options, recalled);
    settings_->SetTexts(texts);
    settings_->ShowProblems(readSettingTexts(texts).problems);
    lastTexts_ = settings_->Texts();
    session_.SetShownOptions(readSettingTexts(texts).options);

    connect(settings_, &SettingsPanel::Changed, this,
            [this](Setting setting) { RunGuarded([&] { settingChanged(setting); }); });
    connect(settings_, &SettingsPanel::CopyCommandClicked, this, [this] {
        RunGuarded([&] { QApplication::clipboard()->setText(qtext(CommandText())); });
    });
    charts_->SetOnRangeDragged(
        [this](double lo, double hi, bool finished) { rangeDragged(lo, hi, finished); });
    charts_->SetOnDepletionRangeDragged([this](bool plateau, double lo, double hi, bool finished) {
        if (finished)
            RunGuarded([&] {
                depletionRangeDragged(plateau ? DraggedRange::Plateau : DraggedRange::Rise, lo, hi);
            });
    });

    progressTimer_.setInterval(100);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { updateProgress(); });
    connect(follower_, &FileFollower::Changed, this, [this](bool completeLinesOnly) {
        RunGuarded([&] { fileChanged(completeLinesOnly); });
    });
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(kRestMilliseconds);
    connect(&restTimer_, &QTimer::timeout, this,
            [this] { RunGuarded([&] { fitDraggedRange(); }); });

    const QByteArray geometry = rememberedGeometry();
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        resize(kDefaultSize);
    if (!recalled.isEmpty())
        setStatus(
            QStringLiteral("前回の値を使っています: %1").arg(recalled.join(QStringLiteral("、"))));
}

// A size remembered on a larger screen, or at another scale, is cut to the screen's free area,
// and the window is moved onto it.
void AnalysisWindow::fitOnScreen() {
    // The screen the window will open on: where its remembered place lies.
    const QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = this->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // The frame is not known before the window is shown: a little room for it.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(16, 40);
    const QSize most = free.size() - frame;
    const QSize fitted = size().boundedTo(most).expandedTo(minimumSizeHint().boundedTo(most));
    if (fitted != size())
        resize(fitted);
    const QRect outer(pos(), fitted + frame);
    if (!free.contains(outer)) {
        move(std::clamp(outer.left(), free.left(),
                        std::max(free.left(), free.right() - outer.width())),
             std::clamp(outer.top(), free.top(),
                        std::max(free.top(), free.bottom() - outer.height())));
    }
}

AnalysisWindow::~AnalysisWindow() {
    // The widgets announce changes as they close (a list being edited loses its focus): none is
    // acted on any more.
    disconnect(settings_, nullptr, this, nullptr);
    charts_->SetOnRangeDragged({});
    charts_->SetOnDepletionRangeDragged({});
    restTimer_.stop();
    follower_->Follow({});
    progressTimer_.stop();
    jobs_->Cancel();
    otherQueue_.clear();
    otherJobs_->Cancel();
}

void AnalysisWindow::buildLayout() {
    settings_ = new SettingsPanel;
    auto* settingsArea = new QScrollArea;
    settingsArea->setWidget(settings_);
    settingsArea->setWidgetResizable(true);
    settingsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    settingsArea->setMinimumWidth(settings_->minimumSizeHint().width() +
                                  settingsArea->verticalScrollBar()->sizeHint().width() + 4);

    charts_ = new AnalysisCharts;
    // The charts shrink with a small screen (1024 x 768) rather than widen the window past it.
    charts_->setMinimumSize(kLeastChartsSize);
    results_ = new QPlainTextEdit;
    results_->setReadOnly(true);
    results_->setLineWrapMode(QPlainTextEdit::NoWrap);
    results_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    results_->setPlaceholderText(QStringLiteral("ファイルを開くか、ここへドロップしてください"));
    copyResultsButton_ = new QPushButton(QStringLiteral("結果をコピー"));
    saveResultsButton_ = new QPushButton(QStringLiteral("結果を保存…"));
    copyResultsButton_->setEnabled(false);
    saveResultsButton_->setEnabled(false);
    connect(copyResultsButton_, &QPushButton::clicked, this, [this] {
        RunGuarded([&] { QApplication::clipboard()->setText(qtext(ResultsText())); });
    });
    connect(saveResultsButton_, &QPushButton::clicked, this,
            [this] { RunGuarded([&] { SaveResults(); }); });

    auto* resultsPane = new QWidget;
    auto* resultsLayout = new QVBoxLayout(resultsPane);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->addWidget(results_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copyResultsButton_);
    buttons->addWidget(saveResultsButton_);
    resultsLayout->addLayout(buttons);

    fileList_ = new QTreeWidget;
    fileList_->setHeaderLabels({QStringLiteral("ファイル"), QStringLiteral("N (cm⁻³)"),
                                QStringLiteral("V_i (V)"), QStringLiteral("V_gl (V)"),
                                QStringLiteral("V_fd (V)"), QStringLiteral("判定"),
                                QStringLiteral("警告")});
    fileList_->setRootIsDecorated(false);
    fileList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fileList_->setUniformRowHeights(true);
    fileList_->hide();
    connect(fileList_, &QTreeWidget::itemSelectionChanged, this,
            [this] { RunGuarded([&] { listSelectionChanged(); }); });

    auto* right = new QSplitter(Qt::Vertical);
    right->addWidget(charts_);
    right->addWidget(fileList_);
    right->addWidget(resultsPane);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 1);
    right->setStretchFactor(2, 2);
    right->setChildrenCollapsible(false);
    auto* whole = new QSplitter(Qt::Horizontal);
    whole->addWidget(settingsArea);
    whole->addWidget(right);
    whole->setStretchFactor(1, 1);
    whole->setChildrenCollapsible(false);
    const int settingsWidth = std::max(kSettingsWidth, settingsArea->minimumWidth());
    whole->setSizes({settingsWidth, kDefaultSize.width() - settingsWidth});
    setCentralWidget(whole);

    status_ = new QLabel;
    // Messages quote the file's name and its lines: plain text.
    status_->setTextFormat(Qt::PlainText);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long message never widens the window: the line shows what fits, its tooltip all of it,
    // wrapped (the control's own line and the results hold it too).
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_->setMinimumWidth(1);
    progress_ = new QProgressBar;
    progress_->setMaximumWidth(200);
    progress_->setTextVisible(false);
    progress_->hide();
    cancelButton_ = new QToolButton;
    cancelButton_->setText(QStringLiteral("中止"));
    cancelButton_->hide();
    connect(cancelButton_, &QToolButton::clicked, this, [this] {
        jobs_->Cancel();
        session_.GiveUpOpening();
        // A dragged range's preview waited for that job: the fits shown are the exact ones again.
        if (session_.Report() && session_.Previewing()) {
            showReport();
        }
        updateProgress();
        setStatus(QStringLiteral("中止しました"));
    });
    statusBar()->addWidget(status_, 1);
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancelButton_);
}

void AnalysisWindow::buildMenu() {
    fileMenu_ = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    QAction* open = fileMenu_->addAction(QStringLiteral("開く…"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, [this] { RunGuarded([&] { askOpenFile(); }); });
    recentMenu_ = fileMenu_->addMenu(QStringLiteral("最近使ったファイル"));
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] { fillRecentMenu(); });
    fillRecentMenu();
    reloadAction_ = fileMenu_->addAction(QStringLiteral("再読み込み"));
    reloadAction_->setShortcut(QKeySequence::Refresh);
    reloadAction_->setEnabled(false);
    connect(reloadAction_, &QAction::triggered, this, [this] { RunGuarded([&] { Reload(); }); });
    saveAction_ = fileMenu_->addAction(QStringLiteral("結果を保存…"));
    saveAction_->setShortcut(QKeySequence::Save);
    saveAction_->setEnabled(false);
    connect(saveAction_, &QAction::triggered, this, [this] { RunGuarded([&] { SaveResults(); }); });
    fileMenu_->addSeparator();
    QAction* close = fileMenu_->addAction(QStringLiteral("閉じる"));
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

void AnalysisWindow::fillRecentMenu() {
    recentMenu_->clear();
    const QStringList files = recentFiles();
    for (const QString& file : files) {
        // An action's text takes & as a shortcut marker: a path shows as it is.
        QAction* action =
            recentMenu_->addAction(QString(file).replace(QLatin1Char('&'), QStringLiteral("&&")));
        connect(action, &QAction::triggered, this,
                [this, file] { RunGuarded([&] { OpenFile(file); }); });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

void AnalysisWindow::askOpenFile() {
    const QStringList paths = Application->Presenter().askOpenFileNames(
        {QStringLiteral("測定データを開く"), measuredDataFilters()},
        {rememberedFolder(FolderUse::Open), false});
    if (paths.isEmpty())
        return;
    rememberFolder(FolderUse::Open, paths.front());
    OpenFiles(paths);
}

std::string AnalysisWindow::CommandText() const {
    return analyzeCommandText(session_.ShownOptions(), session_.Path());
}

std::string AnalysisWindow::ResultsText() const {
    if (!session_.Report())
        return results_->toPlainText().toStdString();
    std::ostringstream text;
    analysis::writeTextReport(*session_.Report(), text);
    return text.str();
}

void AnalysisWindow::setStatus(const QString& text) {
    status_->setText(text);
    status_->setToolTip(text.isEmpty() ? QString()
                                       : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
}

void AnalysisWindow::showError(const std::string& message) {
    Application->Presenter().show(
        {BoxKind::ErrorReport, Application->Title(), qtext(message), BoxIcon::Error});
}

void AnalysisWindow::OpenFile(const QString& path) {
    OpenFiles({path});
}

void AnalysisWindow::OpenFiles(const QStringList& paths) {
    if (paths.isEmpty() || paths.front().isEmpty())
        return;
    otherQueue_.clear();
    otherJobs_->Cancel();
    std::vector<std::string> files;
    for (const QString& path : paths)
        files.push_back(path.toStdString());
    session_.SetFiles(files);
    selectedFiles_ = {0};
    showFileList();
    openFile(paths.front(), false);
}

void AnalysisWindow::openFile(const QString& path, bool keepSettings) {
    // A job under way is for the file before: it stops now.
    jobs_->Cancel();
    if (session_.BeginOpening(path.toStdString()) && !keepSettings) {
        const SettingTexts texts = sampleOnly(settings_->Texts());
        settings_->SetTexts(texts);
        // The lists offered the columns and values of the file before.
        settings_->ShowTableChoices(analysis::MeasuredTable{});
        lastTexts_ = texts;
    }
    const SettingsReading reading = readSettingTexts(settings_->Texts());
    settings_->ShowProblems(reading.problems);
    startAnalysis(Trigger::Open, Setting::Permittivity, reading.options, reading.valid());
}

void AnalysisWindow::Reload() {
    if (session_.Path().empty())
        return;
    // The file shown is read again: a file on its way in is given up.
    session_.GiveUpOpening();
    startJob(Trigger::Reload, Setting::Permittivity, session_.RereadJob(validOptions(), false));
}

void AnalysisWindow::fileChanged(bool completeLinesOnly) {
    // Another file on its way in, or none shown: nothing to follow.
    if (session_.Path().empty() || !session_.Opening().empty())
        return;
    startJob(Trigger::Watch, Setting::Permittivity,
             session_.RereadJob(validOptions(), completeLinesOnly));
}

void AnalysisWindow::settingChanged(Setting setting) {
    const SettingTexts texts = settings_->Texts();
    // A list left after editing announces its text again.
    if (texts == lastTexts_)
        return;
    lastTexts_ = texts;
    restTimer_.stop();
    const SettingsReading reading = readSettingTexts(texts);
    settings_->ShowProblems(reading.problems);
    if (setting == Setting::Permittivity || setting == Setting::Area ||
        setting == Setting::Temperature)
        rememberSample(texts, reading);
    if (reading.valid()) {
        startAnalysis(Trigger::Setting, setting, reading.options, true);
    } else if (onlyTheSampleIsMissing(reading) && !session_.Report()) {
        // Nothing analysed yet: the points at least, read as the settings say.
        startAnalysis(Trigger::Setting, setting, reading.options, false);
    } else {
        setStatus(QStringLiteral("設定に誤りがあります: 前の結果を表示しています"));
    }
}

void AnalysisWindow::startAnalysis(Trigger trigger, Setting setting,
                                   const analysis::AnalysisOptions& options, bool analyse) {
    std::optional<AnalysisJob> job =
        session_.AnalysisJobFor(trigger, options, analyse, jobs_->Busy());
    if (job)
        startJob(trigger, setting, std::move(*job));
}

void AnalysisWindow::startJob(Trigger trigger, Setting setting, AnalysisJob job) {
    restTimer_.stop();
    job.inputName = session_.InputNameFor(trigger);
    const analysis::AnalysisOptions options = job.options;
    session_.JobStarted(trigger);
    jobs_->Start(std::move(job), [this, trigger, setting, options](AnalysisJobResult result) {
        session_.JobEnded();
        RunGuarded([&] { jobDone(trigger, setting, options, std::move(result)); });
        updateProgress();
        emit ResultsShown();
    });
    if (trigger == Trigger::Open)
        setStatus(QStringLiteral("読み込み中: %1").arg(qtext(session_.Opening())));
    updateProgress();
    progressTimer_.start();
}

void AnalysisWindow::updateProgress() {
    const bool busy = jobs_->Busy();
    progress_->setVisible(busy);
    cancelButton_->setVisible(busy);
    if (!busy) {
        progressTimer_.stop();
        return;
    }
    const double fraction = jobs_->Progress();
    if (fraction < 0) {
        progress_->setRange(0, 0);
    } else {
        progress_->setRange(0, 1000);
        progress_->setValue(static_cast<int>(fraction * 1000));
    }
}

void AnalysisWindow::jobDone(Trigger trigger, Setting setting,
                             const analysis::AnalysisOptions& options, AnalysisJobResult result) {
    if (!result.error.empty()) {
        jobFailed(trigger, setting, result);
        return;
    }
    if (trigger == Trigger::Open)
        adoptFile();
    // A last line still without its line end: read whole if nothing more comes.
    if (trigger == Trigger::Watch && result.lastLineOpen)
        follower_->LastLineOpen();
    showResult(result, options);
    showFileList();
    showSelectedCharts();
    startOtherFiles();
    // Marks left by failed analyses go; what the settings themselves get wrong stays marked.
    settings_->ShowProblems(readSettingTexts(settings_->Texts()).problems);
    if (trigger == Trigger::Watch)
        setStatus(QStringLiteral("ファイルの変更を読み込みました"));
    else
        showOutcomeStatus();
}

// After a valid analysis the status line holds its warnings' count, or nothing: a failure
// told before is no longer news.
void AnalysisWindow::showOutcomeStatus() {
    const std::size_t warnings = session_.Report() ? session_.Report()->warnings.size() : 0;
    if (warnings > 0)
        setStatus(QStringLiteral("警告 %1 件 (結果の warning 行)").arg(warnings));
    else
        setStatus({});
}

void AnalysisWindow::jobFailed(Trigger trigger, Setting setting, const AnalysisJobResult& result) {
    switch (trigger) {
        case Trigger::Open: {
            // Its row in the list says why.
            for (std::size_t i = 0; i < session_.Files().size(); ++i) {
                if (session_.Files()[i].path == session_.Opening())
                    session_.SetFileResult(i, nullptr, result.error);
            }
            // A file read whose settings need putting right (its columns, its range) is taken,
            // its own columns offered and the setting marked; so is any file read while nothing
            // is shown. A file that cannot be read at all leaves the window as it was.
            const std::optional<Setting> about = settingOfMessage(result.problem);
            const bool settable = about && isReadingSetting(*about);
            if (result.text && (session_.Path().empty() || settable)) {
                adoptFile();
                session_.TakeTextOnly(result.text);
                charts_->ShowPoints({}, {}, false);
                charts_->SetSnapVoltages({});
                copyResultsButton_->setEnabled(false);
                saveResultsButton_->setEnabled(false);
                saveAction_->setEnabled(false);
                settings_->ShowTableChoices(result.inspected ? *result.inspected
                                                             : analysis::MeasuredTable{});
                if (about)
                    settings_->ShowProblem(*about, result.problem);
                // A message wraps; results keep their columns.
                results_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                results_->setPlainText(qtext(result.error));
            }
            session_.GiveUpOpening();
            showFileList();
            startOtherFiles();
            setStatus(qtext(result.error));
            if (!settable || !about)
                showError(result.error);
            break;
        }
        case Trigger::Reload:
            setStatus(qtext(result.error));
            showError(result.error);
            break;
        case Trigger::Watch:
            // An instrument still writing: the last good analysis stays, the news goes below.
            setStatus(QStringLiteral("読み直せません: %1").arg(qtext(result.error)));
            break;
        case Trigger::Setting:
        case Trigger::FitRange:
        case Trigger::DepletionRanges: {
            // At the control the message is about, else at the one just changed (a dragged
            // range's field).
            const std::optional<Setting> about = settingOfMessage(result.problem);
            settings_->ShowProblem(about ? *about : setting, result.error);
            setStatus(qtext(result.error));
            if (trigger != Trigger::Setting && session_.Report()) {
                // The dragged range's preview goes: the last good analysis is shown again.
                showReport();
            }
            break;
        }
    }
}

void AnalysisWindow::adoptFile() {
    session_.AdoptOpening();
    const QString path = qtext(session_.Path());
    follower_->Follow(path);
    rememberRecentFile(path);
    setWindowTitle(kTitle + QStringLiteral(" — ") + QFileInfo(path).fileName());
    reloadAction_->setEnabled(true);
}

void AnalysisWindow::showResult(AnalysisJobResult& result,
                                const analysis::AnalysisOptions& options) {
    session_.TakeResult(result, options);
    const analysis::AnalysisReport* report = session_.Report().get();
    // What an analysis keeps of the table is enough to offer the choices.
    settings_->ShowTableChoices(report ? report->input : *session_.Table());
    charts_->ShowPoints(result.titles, std::move(result.points), report != nullptr);
    const bool analysed = report != nullptr;
    copyResultsButton_->setEnabled(true);
    saveResultsButton_->setEnabled(analysed);
    saveAction_->setEnabled(analysed);
    if (!analysed) {
        std::string text;
        analysis::appendLabelled(text, "input", session_.Path());
        analysis::appendLabelled(text, "read", analysis::readText(*session_.Table()));
        results_->setLineWrapMode(QPlainTextEdit::NoWrap);
        results_->setPlainText(qtext(text));
        charts_->SetSnapVoltages({});
        return;
    }
    charts_->SetSnapVoltages(session_.SnapVoltages());
    // The profile's points of the fit range came with the points.
    showFits(false);
    showResultsText();
}

// The report's exact fits, the profile marked at their range, and its results.
void AnalysisWindow::showReport() {
    showFits(true);
    showResultsText();
}

void AnalysisWindow::showResultsText() {
    results_->setLineWrapMode(QPlainTextEdit::NoWrap);
    results_->setPlainText(qtext(ResultsText()));
}

// The exact fits, the fit range as the band, and the range in the fields while "自動" is on.
void AnalysisWindow::showFits(bool markProfile) {
    const analysis::AnalysisReport& report = *session_.Report();
    std::vector<std::optional<DrawnFit>> fits;
    const analysis::MottSchottkyFit* first = nullptr;
    for (const analysis::GroupResult& group : report.groups) {
        if (!group.analysis) {
            fits.emplace_back();
            continue;
        }
        fits.push_back(DrawnFit{group.analysis->fit, group.analysis->sample});
        if (!first)
            first = &group.analysis->fit;
    }
    if (!first)
        return;
    BandRange band{first->voltageMin_V, first->voltageMax_V};
    const std::optional<VoltageBand>& span = session_.VoltageSpan();
    if (const auto& given = report.settings.fitRange; given && span) {
        // Held within the measured voltages, where its edges can be taken.
        band = {std::clamp(given->minimum_V, span->first, span->second),
                std::clamp(given->maximum_V, span->first, span->second)};
    }
    charts_->ShowFits(fits, band, markProfile);
    session_.SetPreviewing(false);
    settings_->ShowAutomaticFitRange(first->voltageMin_V, first->voltageMax_V);
    lastTexts_ = settings_->Texts();
}

void AnalysisWindow::rangeDragged(double lo, double hi, bool finished) {
    if (!session_.Report())
        return;
    std::tie(lo, hi) = session_.DragFitRange(lo, hi);
    settings_->ShowFitRange(fieldText(lo), fieldText(hi));
    settings_->ShowProblem(Setting::FitRange, {});
    lastTexts_ = settings_->Texts();
    if (finished) {
        restTimer_.stop();
        RunGuarded([&] { fitDraggedRange(); });
        return;
    }
    // Until the mouse rests, the sums' preview: microseconds per group, whatever the points.
    const Session::Previews shown = session_.PreviewDraggedRange();
    const analysis::AnalysisReport& report = *session_.Report();
    std::vector<std::optional<DrawnFit>> fits;
    for (std::size_t g = 0; g < shown.fits.size(); ++g) {
        if (shown.fits[g])
            fits.push_back(DrawnFit{*shown.fits[g], report.groups[g].analysis->sample});
        else
            fits.emplace_back();
    }
    charts_->ShowPreviews(
        fits, BandRange{lo, hi},
        shown.depths ? std::optional<BandRange>({shown.depths->first, shown.depths->second})
                     : std::nullopt);
    results_->setLineWrapMode(QPlainTextEdit::NoWrap);
    results_->setPlainText(qtext(analysis::previewText(report, shown.previews)));
    session_.SetPreviewing(true);
    restTimer_.start();
}

// The range the user left the band at, fitted as the command line fits --fit-range.
void AnalysisWindow::fitDraggedRange() {
    const Session::RangeOutcome outcome = session_.FinishFitRange(jobs_->Busy());
    switch (outcome.action) {
        case Session::RangeAction::Nothing:
            return;
        case Session::RangeAction::Refused:
            settings_->ShowProblem(Setting::FitRange, outcome.problem);
            showReport();
            return;
        case Session::RangeAction::Refitted:
            if (outcome.profileReordered)
                charts_->ReorderProfiles();
            showReport();
            settings_->ShowProblem(Setting::FitRange, {});
            showOutcomeStatus();
            showFileList();
            startOtherFiles();
            emit ResultsShown();
            return;
        case Session::RangeAction::Analyse: {
            const SettingsReading reading = readSettingTexts(settings_->Texts());
            startAnalysis(Trigger::FitRange, Setting::FitRange,
                          reading.valid() ? reading.options : outcome.options, true);
            return;
        }
    }
}

void AnalysisWindow::depletionRangeDragged(DraggedRange range, double lo, double hi) {
    const Session::RangeOutcome outcome =
        session_.FinishDepletionRange(range, lo, hi, validOptions());
    switch (outcome.action) {
        case Session::RangeAction::Nothing:
        case Session::RangeAction::Refitted:
            return;
        case Session::RangeAction::Refused:
            setStatus(qtext(outcome.problem));
            showReport();
            return;
        case Session::RangeAction::Analyse:
            // The field holds the dragged ranges, so that later changes of other controls keep
            // them and clearing the field lets them go.
            if (outcome.options.depletionRangesText)
                settings_->ShowDepletionRanges(*outcome.options.depletionRangesText);
            startAnalysis(Trigger::DepletionRanges, Setting::DepletionRanges, outcome.options,
                          true);
            return;
    }
}

// The settings as the controls give them, when they are valid.
std::optional<analysis::AnalysisOptions> AnalysisWindow::validOptions() const {
    const SettingsReading reading = readSettingTexts(settings_->Texts());
    if (!reading.valid())
        return std::nullopt;
    return reading.options;
}

void AnalysisWindow::startOtherFiles() {
    if (session_.Files().size() < 2)
        return;
    std::vector<std::pair<std::size_t, AnalysisJob>> jobs = session_.OtherFileJobs(validOptions());
    if (jobs.empty())
        return;
    // Analyses under way are for options before: they stop.
    otherJobs_->Cancel();
    otherQueue_ = std::move(jobs);
    showFileList();
    runNextOtherFile();
}

void AnalysisWindow::runNextOtherFile() {
    if (otherQueue_.empty())
        return;
    auto [index, job] = std::move(otherQueue_.front());
    otherQueue_.erase(otherQueue_.begin());
    otherJobs_->Start(std::move(job), [this, index](AnalysisJobResult result) {
        RunGuarded([&] {
            session_.SetFileResult(index, result.report, result.error);
            showFileList();
            if (overlaid_)
                showSelectedCharts();
        });
        runNextOtherFile();
        if (!IsBusy())
            emit ResultsShown();
    });
}

namespace {

QString numberText(double value, const char* format = "%.4g") {
    return std::isnan(value) ? QStringLiteral("-") : QString::asprintf(format, value);
}

QString withSigma(double value, double sigma) {
    if (std::isnan(value))
        return QStringLiteral("-");
    return QString::asprintf("%.4g ± %.2g", value, sigma);
}

}  // namespace

// A row per file (or per group of it): its summary as the batch writes it, or its error.
void AnalysisWindow::showFileList() {
    const std::vector<SessionFile>& files = session_.Files();
    fileList_->setVisible(files.size() > 1);
    if (files.size() < 2)
        return;
    const QSignalBlocker blocker(fileList_);
    fileList_->clear();
    const std::optional<std::size_t> shown = session_.ShownFileIndex();
    QTreeWidgetItem* current = nullptr;
    for (const FileRow& entry : fileRows(files)) {
        const analysis::SummaryRow& row = entry.row;
        const SessionFile& file = files[entry.file];
        QString name = QFileInfo(qtext(row.file)).fileName();
        if (!row.group.empty())
            name += QStringLiteral(" ") + qtext(row.group);
        QStringList columns{name};
        if (row.analysed) {
            columns << withSigma(row.donorDensity_cm3, row.donorDensitySigma_cm3)
                    << numberText(row.intercept_V) << numberText(row.gainLayer_V)
                    << numberText(row.fullDepletion_V) << qtext(row.straightness)
                    << QString::number(row.warnings);
        } else if (file.analysing) {
            columns << QStringLiteral("解析中…");
        } else if (row.error.empty()) {
            // Read, not analysed: the settings lack the sample.
            columns << QStringLiteral("-");
        } else {
            // The file's column names it: the message follows its name.
            std::string error = analysis::summaryErrorText(row);
            if (error.starts_with(row.file + ": "))
                error.erase(0, row.file.size() + 2);
            columns << qtext(error);
        }
        auto* item = new QTreeWidgetItem(columns);
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(entry.file));
        // Tooltips take rich text: the path and the message are shown as they are.
        item->setToolTip(0, Qt::convertFromPlainText(qtext(row.file), Qt::WhiteSpaceNormal));
        if (!row.error.empty())
            item->setToolTip(1, Qt::convertFromPlainText(qtext(row.error), Qt::WhiteSpaceNormal));
        fileList_->addTopLevelItem(item);
        if (std::find(selectedFiles_.begin(), selectedFiles_.end(), entry.file) !=
            selectedFiles_.end())
            item->setSelected(true);
        if (!current && shown == entry.file)
            current = item;
    }
    if (current)
        fileList_->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    // Columns as wide as the header and the summaries: an error's long line is cut in its row
    // (its tooltip holds it whole) rather than push the numbers out of sight.
    const QFontMetrics metrics = fileList_->fontMetrics();
    for (int c = 0; c < fileList_->columnCount(); ++c) {
        int width = metrics.horizontalAdvance(fileList_->headerItem()->text(c));
        for (int r = 0; r < fileList_->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = fileList_->topLevelItem(r);
            if (c == 0 || item->text(2).size() > 0)
                width = std::max(width, metrics.horizontalAdvance(item->text(c)));
        }
        fileList_->setColumnWidth(c, width + 2 * metrics.averageCharWidth());
    }
}

void AnalysisWindow::listSelectionChanged() {
    std::vector<std::size_t> selected;
    for (const QTreeWidgetItem* item : fileList_->selectedItems()) {
        const auto file = static_cast<std::size_t>(item->data(0, Qt::UserRole).toULongLong());
        if (std::find(selected.begin(), selected.end(), file) == selected.end())
            selected.push_back(file);
    }
    std::sort(selected.begin(), selected.end());
    selectedFiles_ = selected;
    const QTreeWidgetItem* current = fileList_->currentItem();
    if (current && current->isSelected()) {
        const auto file = static_cast<std::size_t>(current->data(0, Qt::UserRole).toULongLong());
        if (file != session_.ShownFileIndex() && file < session_.Files().size()) {
            // Another file shown, with the settings as they are: they hold for every file.
            otherQueue_.clear();
            otherJobs_->Cancel();
            session_.ShowListed(file);
            const SettingsReading reading = readSettingTexts(settings_->Texts());
            startAnalysis(Trigger::Open, Setting::Permittivity, reading.options, reading.valid());
            return;
        }
    }
    showSelectedCharts();
}

void AnalysisWindow::showShownFileCharts() {
    const std::shared_ptr<analysis::AnalysisReport>& report = session_.Report();
    if (!report)
        return;
    std::vector<std::string> titles;
    std::vector<CurvePoints> points;
    for (const analysis::GroupResult& group : report->groups) {
        titles.push_back(report->grouped ? analysis::groupLabel(report->input, group.key)
                                         : std::string());
        points.push_back(group.analysis ? analysedPoints(std::shared_ptr<const analysis::Analysis>(
                                              report, &*group.analysis))
                                        : CurvePoints{});
    }
    charts_->ShowPoints(titles, std::move(points), true);
    charts_->SetSnapVoltages(session_.SnapVoltages());
    showFits(false);
}

void AnalysisWindow::showSelectedCharts() {
    std::vector<std::size_t> overlaid;
    for (const std::size_t file : selectedFiles_) {
        if (file < session_.Files().size() && session_.Files()[file].report)
            overlaid.push_back(file);
    }
    if (overlaid.size() < 2) {
        if (overlaid_) {
            overlaid_ = false;
            showShownFileCharts();
            charts_->SetDraggable(true);
        }
        return;
    }
    // One series per file (and group), as groups are drawn; the ranges stay those of the file
    // shown, and are not dragged over other files' points.
    std::vector<std::string> titles;
    std::vector<CurvePoints> points;
    std::vector<std::optional<DrawnFit>> fits;
    for (const std::size_t file : overlaid) {
        const std::shared_ptr<analysis::AnalysisReport>& report = session_.Files()[file].report;
        const std::string name =
            QFileInfo(qtext(session_.Files()[file].path)).fileName().toStdString();
        for (const analysis::GroupResult& group : report->groups) {
            if (!group.analysis)
                continue;
            titles.push_back(report->grouped
                                 ? name + " " + analysis::groupLabel(report->input, group.key)
                                 : name);
            points.push_back(analysedPoints(
                std::shared_ptr<const analysis::Analysis>(report, &*group.analysis)));
            fits.push_back(DrawnFit{group.analysis->fit, group.analysis->sample});
        }
    }
    overlaid_ = true;
    charts_->ShowPoints(titles, std::move(points), true);
    charts_->SetDraggable(false);
    BandRange band;
    if (session_.Report())
        band = {session_.ShownBand().first, session_.ShownBand().second};
    charts_->ShowFits(fits, band, true);
}

void AnalysisWindow::SaveResults() {
    // The results of now: a reading may end while the dialog is open.
    const std::shared_ptr<const analysis::AnalysisReport> report = session_.Report();
    if (!report)
        return;
    const QString base = QFileInfo(qtext(session_.Path())).completeBaseName();
    const QStringList filters = {QStringLiteral("JSON (*.json)"), QStringLiteral("CSV (*.csv)"),
                                 QStringLiteral("テキスト (*.txt)")};
    // Results go where results went last; a save that fails leaves that folder as it was.
    const SaveFileAnswer answer = Application->Presenter().askSaveFileName(
        {QStringLiteral("結果を保存"), base + QStringLiteral("-analysis.json"), filters},
        {rememberedFolder(FolderUse::Save), false});
    if (answer.path.isEmpty())
        return;
    QString path = answer.path;
    static const char* const kSuffixes[] = {"json", "csv", "txt"};
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QLatin1String(kSuffixes[std::clamp(answer.filter, 0, 2)]);
    std::ostringstream out;
    analysis::writeReport(analysis::outputFormatOfFile(path.toStdString()), *report, out);
    const std::string bytes = out.str();
    saveFileContents(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    rememberFolder(FolderUse::Save, path);
    setStatus(QStringLiteral("保存しました: %1").arg(path));
}

void AnalysisWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Once placed, before it is first seen: a size restored from another screen or scale, or
    // the default size, may be larger than the screen it opens on.
    if (!fittedOnScreen_) {
        fittedOnScreen_ = true;
        fitOnScreen();
    }
}

void AnalysisWindow::closeEvent(QCloseEvent* event) {
    jobs_->Cancel();
    otherQueue_.clear();
    otherJobs_->Cancel();
    rememberGeometry(saveGeometry());
    event->accept();
}

namespace {

QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.push_back(url.toLocalFile());
    }
    return files;
}

}  // namespace

void AnalysisWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void AnalysisWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    RunGuarded([&] { OpenFiles(paths); });
}

}  // namespace junction
