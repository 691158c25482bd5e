// The measured-data window, offscreen, against the command line it must agree with: its results,
// saved files and copied command are junction-analyze's byte for byte; settings analyse again
// at once and wrong ones are marked in the command line's words; the fit range follows the
// mouse; files open by dialog, drop and menu, are read again as they grow, and bad ones leave
// the window as it was.
#include "analysis_window/analysis_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/cancelled.h"
#include "analysis/option_table.h"
#include "analysis/reading/table_reader.h"
#include "analysis_window/remembered_settings.h"
#include "platform/application.h"
#include "platform/numbers/round_trip_text.h"
#include "support/fixtures.h"
#include "support/program_run.h"
#include "support/recording_presenter.h"

namespace junction {
namespace {

using testing::fixture;

using Arguments = std::vector<std::string>;
using testing::ProgramRun;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

const Arguments kSample = {"--permittivity=11.9", "--area=0.785mm2"};

Arguments operator+(Arguments a, const Arguments& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Options as the command line parses them: "--name=value" or a flag.
analysis::AnalysisOptions optionsOf(const Arguments& arguments) {
    analysis::AnalysisOptions options;
    for (const std::string& argument : arguments) {
        const std::size_t equals = argument.find('=');
        std::string problem;
        EXPECT_TRUE(analysis::applyAnalysisOption(
            argument.substr(0, equals),
            equals == std::string::npos ? std::string() : argument.substr(equals + 1), options,
            problem))
            << problem;
    }
    return options;
}

ProgramRun analyze(const Arguments& arguments) {
    return testing::runProgram("junction-analyze", arguments);
}

// What junction-analyze prints for a command line it refuses: its first line, without the
// program's name.
std::string refusal(const Arguments& arguments) {
    const ProgramRun run = analyze(arguments);
    EXPECT_EQ(run.status, 2) << run.err;
    const std::string first = run.err.substr(0, run.err.find('\n'));
    const std::string prefix = "junction-analyze: ";
    EXPECT_TRUE(first.starts_with(prefix)) << first;
    return first.substr(prefix.size());
}

std::string plain(const QString& text) {
    return text.toStdString();
}

class AnalysisWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Settings of this process's own, written and read by these tests only.
        const std::string folder = testing::tempPath("settings");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder));
        setenv("JUNCTION_BIN_DIR", JUNCTION_BIN_DIR, 1);
    }

    void SetUp() override {
        // Nothing remembered from another test.
        QSettings(QSettings::UserScope, QStringLiteral("junction"), QStringLiteral("settings"))
            .clear();
        auto presenter = std::make_unique<testing::RecordingPresenter>();
        boxes = presenter.get();
        Application->SetPresenter(std::move(presenter));
    }
    void TearDown() override {
        window.reset();
        Application->SetPresenter(std::make_unique<QtMessagePresenter>());
    }

    AnalysisWindow& show(const Arguments& arguments = kSample) {
        window = std::make_unique<AnalysisWindow>(optionsOf(arguments));
        window->resize(1200, 760);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    // Waits for the job under way, if any, to be shown.
    void settle() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsBusy(); }, 30000));
        QApplication::processEvents();
    }

    void open(const std::string& path) {
        window->OpenFile(QString::fromStdString(path));
        settle();
    }

    std::string results() const { return plain(window->Results()->toPlainText()); }

    // The status line after a valid analysis: its warnings' count, or nothing.
    std::string outcomeStatus() const {
        const std::size_t warnings = window->Report() ? window->Report()->warnings.size() : 0;
        return warnings == 0 ? std::string()
                             : "警告 " + std::to_string(warnings) + " 件 (結果の warning 行)";
    }

    // Types into a field as a user does: the old text selected and replaced.
    void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        settle();
    }

    // Picks an item of a list as a user does.
    void pick(QComboBox* box, const QString& item) {
        const int index = box->findText(item);
        ASSERT_GE(index, 0) << plain(item);
        box->setCurrentIndex(index);
        emit box->activated(index);
        settle();
    }

    std::string saved(const std::string& name) {
        const std::string path = testing::tempPath(name);
        boxes->saveAnswers.push_back({QString::fromStdString(path), 0});
        window->SaveResults();
        return testing::readFile(path);
    }

    std::unique_ptr<AnalysisWindow> window;
    testing::RecordingPresenter* boxes = nullptr;
};

// The results shown, the files saved and the command copied give what the command line gives,
// for files of several shapes and settings of every kind.
TEST_F(AnalysisWindowTest, ResultsSavedFilesAndTheCommandAreTheCommandLinesByteForByte) {
    const struct {
        const char* file;
        Arguments options;
    } cases[] = {
        {"two_step.csv", {}},
        {"appended_sweeps.txt", {"--columns=Vbias,Cp", "--group-by=Freq"}},
        {"unphysical_points.csv", {"--fit-range=-6:-1", "--profile-window=3"}},
        {"reverse_bias_positive.csv", {"--device=pn", "--temperature=77"}},
        {"comment_header.txt", {"--columns=Nominal Voltage [V],Cp [F]", "--straightness=2"}},
        {"interleaved_frequencies.csv", {"--columns=V,Cp", "--where=Freq=1e4"}},
        {"setup_lines_name_columns.csv", {"--columns=Vanode,Cp", "--capacitance-unit=pF"}},
        {"frequency_columns.csv", {"--columns=V,*"}},
        {"pin_plateau.csv",
         {"--depletion-method=log-log", "--carrier=electrons", "--mobility=1400", "--open=0.01pF"}},
        {"pin_plateau.csv", {"--depletion-ranges=-60:-10,-200:-80"}},
        {"series_dissipation.csv", {"--columns=V,Cs", "--model=parallel", "--frequency=1e4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Arguments arguments = kSample + c.options;
        show(arguments);
        open(fixture(c.file));
        ASSERT_NE(window->Report(), nullptr);
        EXPECT_TRUE(boxes->boxes.empty());
        const ProgramRun text = analyze(arguments + Arguments{fixture(c.file)});
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_EQ(results(), text.out);
        EXPECT_EQ(saved("results.txt"), text.out);
        EXPECT_EQ(saved("results.json"),
                  analyze(arguments + Arguments{"--format=json", fixture(c.file)}).out);
        EXPECT_EQ(saved("results.csv"),
                  analyze(arguments + Arguments{"--format=csv", fixture(c.file)}).out);

        // The buttons: the results and the command to the clipboard.
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("結果をコピー"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        EXPECT_EQ(plain(QApplication::clipboard()->text()), text.out);
        QTest::mouseClick(window->Settings()->copyCommandButton, Qt::LeftButton);
        const std::string command = plain(QApplication::clipboard()->text());
        EXPECT_EQ(command, window->CommandText());
        // Run by the shell with the program of this build.
        const std::string prefix = "junction-analyze ";
        ASSERT_TRUE(command.starts_with(prefix));
        const std::string out = testing::tempPath("command.out");
        const int status =
            std::system((testing::shellQuote(testing::programPath("junction-analyze")) + " " +
                         command.substr(prefix.size()) + " >" + out + " 2>/dev/null")
                            .c_str());
        EXPECT_EQ(status, 0);
        EXPECT_EQ(testing::readFile(out), text.out);
    }
}

// A setting changed is analysed at once, and a list of names offers the file's header: a column
// picked by name takes the other by name too.
TEST_F(AnalysisWindowTest, AChangedSettingAnalysesAgainAtOnce) {
    show();
    open(fixture("two_step.csv"));
    type(window->Settings()->permittivityEdit, QStringLiteral("12.9"));
    EXPECT_EQ(results(),
              analyze({"--permittivity=12.9", "--area=0.785mm2", fixture("two_step.csv")}).out);

    SettingsPanel& settings = *window->Settings();
    open(fixture("appended_sweeps.txt"));
    // The three columns, and "*": every column but the voltage, each a group.
    ASSERT_EQ(settings.capacitanceColumnBox->count(), 4);
    EXPECT_EQ(settings.capacitanceColumnBox->itemText(3), QStringLiteral("*"));
    pick(settings.capacitanceColumnBox, QStringLiteral("Cp"));
    EXPECT_EQ(plain(settings.voltageColumnBox->currentText()), "Vbias");
    const Arguments chosen = {"--permittivity=12.9", "--area=0.785mm2", "--columns=Vbias,Cp"};
    EXPECT_EQ(results(), analyze(chosen + Arguments{fixture("appended_sweeps.txt")}).out);

    // Typed letter by letter: the names on the way do not exist and are marked; the whole name
    // groups the rows.
    settings.groupByBox->lineEdit()->setFocus();
    QTest::keyClicks(settings.groupByBox->lineEdit(), QStringLiteral("Freq"));
    settle();
    EXPECT_EQ(settings.Problem(Setting::GroupBy), "");
    EXPECT_TRUE(settings.ProblemLabel(Setting::GroupBy)->isHidden());
    EXPECT_EQ(results(),
              analyze(chosen + Arguments{"--group-by=Freq", fixture("appended_sweeps.txt")}).out);
}

// A sensor's settings: their lists are the table of options' choices, and an open measurement's
// file typed into its field is read with the measured file, as junction-analyze reads it.
TEST_F(AnalysisWindowTest, ASensorsSettingsAreAnalysedAsTheCommandLinesOptions) {
    show();
    const std::string sensor = fixture("pin_plateau.csv");
    open(sensor);
    SettingsPanel& settings = *window->Settings();
    for (const auto& [box, option] :
         {std::pair{settings.depletionMethodBox, "--depletion-method"},
          std::pair{settings.carrierBox, "--carrier"}, std::pair{settings.modelBox, "--model"}}) {
        SCOPED_TRACE(option);
        const analysis::OptionEntry& entry = *analysis::optionNamed(option);
        ASSERT_EQ(static_cast<std::size_t>(box->count()), entry.choices.size() + 1);
        for (std::size_t i = 0; i < entry.choices.size(); ++i)
            EXPECT_EQ(plain(box->itemData(static_cast<int>(i) + 1).toString()),
                      entry.choices[i].value);
    }
    pick(settings.depletionMethodBox,
         QString::fromUtf8(analysis::optionNamed("--depletion-method")->choices[1].label));
    EXPECT_EQ(results(), analyze(kSample + Arguments{"--depletion-method=log-log", sensor}).out);

    std::string rows = "V,C\n";
    std::istringstream lines(testing::readFile(sensor));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
        rows += line.substr(0, line.find(',')) + ",5e-14\n";
    const std::string openPath = testing::writeTempFile("open.csv", rows);
    type(settings.openEdit, QString::fromStdString(openPath));
    EXPECT_EQ(settings.Problem(Setting::Open), "");
    EXPECT_EQ(results(), analyze(kSample + Arguments{"--depletion-method=log-log",
                                                     "--open=" + openPath, sensor})
                             .out);
    EXPECT_NE(window->CommandText().find("--open=" + openPath), std::string::npos);
}

// A value the command line refuses is marked at its control with the command line's message;
// the results stay those of the last good settings until the value is put right.
TEST_F(AnalysisWindowTest, AWrongSettingIsMarkedInTheCommandLinesWordsAndTheResultsStay) {
    show();
    open(fixture("two_step.csv"));
    const std::string good = results();
    const std::string goodCommand = window->CommandText();
    SettingsPanel& settings = *window->Settings();
    const struct {
        const char* name;
        QLineEdit* edit;
        QString typed;
        Setting setting;
        Arguments refused;  // the command line with the same value
    } cases[] = {
        {"area without number",
         settings.areaEdit,
         QStringLiteral("abc"),
         Setting::Area,
         {"--permittivity=11.9", "--area=abcmm2"}},
        {"area zero",
         settings.areaEdit,
         QStringLiteral("0"),
         Setting::Area,
         {"--permittivity=11.9", "--area=0mm2"}},
        {"no permittivity",
         settings.permittivityEdit,
         QString(),
         Setting::Permittivity,
         {"--area=0.785mm2"}},
        {"temperature", settings.temperatureEdit, QStringLiteral("-3"), Setting::Temperature,
         kSample + Arguments{"--temperature=-3"}},
        {"straightness", settings.straightnessEdit, QStringLiteral("0"), Setting::Straightness,
         kSample + Arguments{"--straightness=0"}},
        {"even window", settings.profileWindowEdit, QStringLiteral("2"), Setting::ProfileWindow,
         kSample + Arguments{"--profile-window=2"}},
        {"range not a number", settings.fitMinimumEdit, QStringLiteral("x"), Setting::FitRange,
         kSample + Arguments{"--fit-range=x:-1.25"}},
        {"markup", settings.temperatureEdit, QStringLiteral("<b>1</b>"), Setting::Temperature,
         kSample + Arguments{"--temperature=<b>1</b>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = c.edit->text();
        type(c.edit, c.typed);
        const std::string message = refusal(c.refused + Arguments{fixture("two_step.csv")});
        EXPECT_EQ(settings.Problem(c.setting), message);
        // At the control, in Japanese naming it, with the command line's words after.
        EXPECT_EQ(plain(settings.ProblemLabel(c.setting)->text()), problemText(c.setting, message));
        EXPECT_FALSE(settings.ProblemLabel(c.setting)->isHidden());
        EXPECT_EQ(settings.ProblemLabel(c.setting)->textFormat(), Qt::PlainText);
        // The tooltip shows the message as it is, whatever markup the typed value holds.
        QTextDocument tip;
        tip.setHtml(c.edit->toolTip());
        EXPECT_EQ(plain(tip.toPlainText()), problemText(c.setting, message));
        EXPECT_EQ(results(), good);
        EXPECT_EQ(window->CommandText(), goodCommand);
        type(c.edit, before);
        settings.automaticFitRangeBox->click();
        if (!settings.automaticFitRangeBox->isChecked())
            settings.automaticFitRangeBox->click();
        settle();
        EXPECT_EQ(settings.Problem(c.setting), "");
        EXPECT_EQ(results(), good);
    }
    // A range the data cannot be fitted over: the fit range carries the command line's line.
    type(settings.fitMinimumEdit, QStringLiteral("-0.5"));
    type(settings.fitMaximumEdit, QStringLiteral("-0.45"));
    const ProgramRun tooFew =
        analyze(kSample + Arguments{"--fit-range=-0.5:-0.45", fixture("two_step.csv")});
    ASSERT_EQ(tooFew.status, 1);
    EXPECT_EQ(settings.Problem(Setting::FitRange) + "\n", tooFew.err)
        << plain(window->StatusLine()->text()) << " | " << plain(settings.fitMinimumEdit->text())
        << " | " << plain(settings.fitMaximumEdit->text()) << " | "
        << settings.automaticFitRangeBox->isChecked();
    EXPECT_EQ(results(), good);
    EXPECT_TRUE(boxes->boxes.empty());
}

// An edge of the band follows the mouse in steps of the measured voltages: the fields, the
// previewed results and the charts follow; when the mouse rests or lets go, the results are the
// command line's for that range.
// Whatever a user types, picks, ticks or drags, in any order: no box, no crash, no hang, and
// whenever the command copied from the window succeeds, the window shows what it prints.
TEST_F(AnalysisWindowTest, WhateverIsTypedTheWindowShowsTheCommandLinesResults) {
    show();
    open(fixture("interleaved_frequencies.csv"));
    SettingsPanel& settings = *window->Settings();
    const std::vector<QString> texts = {
        "",
        "x",
        "-0",
        "0",
        "1e400",
        "-1e400",
        "nan",
        "inf",
        "1,5",
        " 12 ",
        "11.9",
        "１１．９",
        "3abc",
        "1e-300",
        "-5",
        "3",
        "-2.5",
        "7",
        "1",
        "2",
        "V",
        "Cp",
        "Freq",
        "Freq=1e4",
        "V,Cp",
        "9",
        "<b>x</b>",
        "99999999999999999999",
        QString(300, QChar('9')),
    };
    // Each field with values it takes; the texts above are tried in every field too.
    const struct {
        QLineEdit* edit;
        std::vector<QString> good;
    } edits[] = {
        {settings.permittivityEdit, {"11.9", "12", "3.5"}},
        {settings.areaEdit, {"0.785", "1", "2e-1"}},
        {settings.temperatureEdit, {"300", "77", ""}},
        {settings.fitMinimumEdit, {"-4", "-3", ""}},
        {settings.fitMaximumEdit, {"-1", "0", ""}},
        {settings.straightnessEdit, {"5", "10", ""}},
        {settings.profileWindowEdit, {"5", "3", "7", ""}},
        {settings.voltageColumnBox->lineEdit(), {"V", "1"}},
        {settings.capacitanceColumnBox->lineEdit(), {"Cp", "3"}},
        {settings.whereBox->lineEdit(), {"", "Freq=1e4", "Freq=1000"}},
        {settings.groupByBox->lineEdit(), {"", "Freq"}},
    };
    QComboBox* const lists[] = {settings.areaUnitBox,        settings.deviceBox,
                                settings.voltageColumnBox,   settings.capacitanceColumnBox,
                                settings.capacitanceUnitBox, settings.blockBox,
                                settings.whereBox,           settings.groupByBox};
    QCheckBox* const boxes_[] = {settings.skipBadLinesBox, settings.automaticFitRangeBox};
    std::mt19937 random(2026);
    const auto any = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    // Every other step a user mends the first setting marked wrong.
    const auto mend = [&] {
        const SettingsReading reading = readSettingTexts(settings.Texts());
        for (std::size_t i = 0; i < kSettingCount; ++i) {
            if (reading.problems[i].empty())
                continue;
            std::vector<std::size_t> fields;
            switch (static_cast<Setting>(i)) {
                case Setting::Permittivity:
                    fields = {0};
                    break;
                case Setting::Area:
                    fields = {1};
                    break;
                case Setting::Temperature:
                    fields = {2};
                    break;
                case Setting::FitRange:
                    fields = {3, 4};
                    break;
                case Setting::Straightness:
                    fields = {5};
                    break;
                case Setting::ProfileWindow:
                    fields = {6};
                    break;
                case Setting::Columns:
                    fields = {7, 8};
                    break;
                case Setting::Where:
                    fields = {9};
                    break;
                case Setting::GroupBy:
                    fields = {10};
                    break;
                default:
                    break;
            }
            for (const std::size_t f : fields)
                type(edits[f].edit, edits[f].good.front());
            if (fields.empty()) {
                auto* list = qobject_cast<QComboBox*>(settings.Control(static_cast<Setting>(i)));
                if (list != nullptr && list->count() > 0) {
                    list->setCurrentIndex(0);
                    emit list->activated(0);
                    settle();
                }
            }
            return;
        }
    };
    int compared = 0, invalid = 0, refused = 0;
    for (int step = 0; step < 160; ++step) {
        SCOPED_TRACE(step);
        switch (step % 2 == 1 ? 10 : any(10)) {
            case 10:
                mend();
                break;
            case 0:
            case 1:
            case 2:
            case 3: {
                const auto& field = edits[any(std::size(edits))];
                QLineEdit* edit = field.edit;
                const QString& text =
                    any(3) == 0 ? texts[any(texts.size())] : field.good[any(field.good.size())];
                if (!edit->isEnabled())
                    break;
                if (std::all_of(text.begin(), text.end(),
                                [](QChar c) { return c.unicode() < 128; })) {
                    type(edit, text);
                } else {
                    // What an input method gives: the test's keys are ASCII only.
                    edit->setFocus();
                    edit->selectAll();
                    edit->insert(text);
                    emit edit->textEdited(edit->text());
                    settle();
                }
                break;
            }
            case 4:
            case 5: {
                QComboBox* list = lists[any(std::size(lists))];
                if (list->isEnabled() && list->count() > 0) {
                    const int index =
                        static_cast<int>(any(static_cast<std::size_t>(list->count())));
                    list->setCurrentIndex(index);
                    emit list->activated(index);
                    settle();
                }
                break;
            }
            case 6: {
                QCheckBox* box = boxes_[any(std::size(boxes_))];
                if (box->isEnabled())
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                settle();
                break;
            }
            default: {
                // A left drag somewhere over the chart (new groups give new charts): an edge of
                // the band, or a zoom.
                TChart& chart = *window->Charts()->MottSchottky();
                const QRect plot = chart.Layout().plot;
                const auto x = [&] {
                    return plot.left() +
                           static_cast<int>(any(static_cast<std::size_t>(plot.width())));
                };
                const int y = plot.top() + plot.height() / 2;
                QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(x(), y));
                QTest::mouseMove(&chart, QPoint(x(), y + 5));
                QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(x(), y + 10));
                settle();
                QTest::qWait(200);
                settle();
                break;
            }
        }
        ASSERT_TRUE(boxes->boxes.empty()) << plain(boxes->boxes.front().text);
        if (!readSettingTexts(settings.Texts()).valid()) {
            ++invalid;
            continue;
        }
        const std::string command = window->CommandText();
        const std::string prefix = "junction-analyze ";
        ASSERT_TRUE(command.starts_with(prefix));
        const std::string out = testing::tempPath("random.out");
        const int status =
            std::system((testing::shellQuote(testing::programPath("junction-analyze")) + " " +
                         command.substr(prefix.size()) + " >" + out + " 2>/dev/null")
                            .c_str());
        if (status != 0) {
            ++refused;
            continue;
        }
        EXPECT_EQ(results(), testing::readFile(out)) << command;
        ++compared;
    }
    // The walk must have reached analysable settings often enough to mean something.
    EXPECT_GE(compared, 20) << invalid << " steps with wrong settings, " << refused
                            << " refused by the command line";
}

// A range dragged too narrow to fit (two voltages 0.2 V apart) stops at the narrowest range
// that fits, three voltages: nothing to mark, and the results are the command line's for it.
TEST_F(AnalysisWindowTest, ARangeDraggedTooNarrowStopsWhereItFits) {
    show();
    open(fixture("reverse_bias_positive.csv"));
    const std::string before = results();
    TChart& chart = *window->Charts()->MottSchottky();
    ASSERT_TRUE(chart.Band());
    const BandRange band = *chart.Band();
    const ChartLayout layout = chart.Layout();
    const int y = layout.plot.center().y();
    const QPoint edge(layout.BottomMap().pixel(band.hi) - 1, y);
    const QPoint to(layout.BottomMap().pixel(band.lo + 0.1), y);
    QTest::mousePress(&chart, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&chart, to);
    EXPECT_NE(results(), before);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    settle();
    SettingsPanel& settings = *window->Settings();
    EXPECT_EQ(settings.Problem(Setting::FitRange), "");
    const std::string range =
        plain(settings.fitMinimumEdit->text()) + ":" + plain(settings.fitMaximumEdit->text());
    const ProgramRun fitted =
        analyze(kSample + Arguments{"--fit-range=" + range, fixture("reverse_bias_positive.csv")});
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    EXPECT_EQ(results(), fitted.out);
    ASSERT_NE(window->Report(), nullptr);
    const analysis::FitRange& fittedRange = window->Report()->groups[0].analysis->fit.range;
    EXPECT_EQ(fittedRange.end - fittedRange.first, 3u);
    ASSERT_TRUE(chart.Band());
    EXPECT_EQ(chart.Band()->lo, band.lo);
    EXPECT_GT(chart.Band()->hi, band.lo + 0.2);
    EXPECT_TRUE(boxes->boxes.empty());
}

// A range dragged from the falling side of 1/C^2 to the rising side: the fit's slope changes
// sign, the refit computes the profile anew, and the profile chart shows the points that have a
// density now.
TEST_F(AnalysisWindowTest, ARangeDraggedAcrossABendShowsTheNewProfile) {
    std::string bell = "V,C\n";
    for (int i = -50; i <= 50; ++i) {
        const double v = i * 0.1;
        bell += number(v) + "," + number(1e-10 / std::sqrt(1 + std::abs(v))) + "\n";
    }
    const std::string path = testing::writeTempFile("bell.csv", bell);
    show(kSample + Arguments{"--fit-range=-5:-1"});
    open(path);
    const auto densities = [&] {
        const analysis::Analysis& analysis = *window->Report()->groups[0].analysis;
        return std::count_if(analysis.profile.density_cm3.begin(),
                             analysis.profile.density_cm3.end(),
                             [](double n) { return std::isfinite(n) && n > 0; });
    };
    const auto drawn = [&] {
        TChart& profile = *window->Charts()->Profile();
        return profile.Series(0)->Count() + profile.Series(1)->Count();
    };
    EXPECT_EQ(drawn(), densities());
    EXPECT_LT(window->Report()->groups[0].analysis->fit.line.slope, 0);
    const auto drag = [&](double from, double to) {
        TChart& chart = *window->Charts()->MottSchottky();
        const ChartLayout layout = chart.Layout();
        const int y = layout.plot.center().y();
        const int grab = layout.BottomMap().pixel(from) + (from < to ? 1 : -1);
        QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(grab, y));
        QTest::mouseMove(&chart, QPoint(layout.BottomMap().pixel(to), y));
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(layout.BottomMap().pixel(to), y));
        settle();
    };
    drag(-1, 5);
    drag(-5, 1);
    ASSERT_GT(window->Report()->groups[0].analysis->fit.line.slope, 0)
        << plain(window->StatusLine()->text());
    EXPECT_EQ(drawn(), densities());
    const BandRange band = *window->Charts()->MottSchottky()->Band();
    const std::string range = roundTripText(band.lo) + ":" + roundTripText(band.hi);
    EXPECT_EQ(results(), analyze(kSample + Arguments{"--fit-range=" + range, path}).out);
}

// A sweep that starts at "-0.00": the automatic range's fields show 0, not -0.
TEST_F(AnalysisWindowTest, TheRangeFieldsShowAZeroOfEitherSignAsZero) {
    show();
    open(fixture("reverse_bias_positive.csv"));
    const double minimum = window->Report()->groups[0].analysis->fit.voltageMin_V;
    ASSERT_EQ(minimum, 0.0);
    EXPECT_TRUE(std::signbit(minimum));
    EXPECT_EQ(plain(window->Settings()->fitMinimumEdit->text()), "0");
    EXPECT_EQ(plain(window->Settings()->fitMaximumEdit->text()), "5");
}

TEST_F(AnalysisWindowTest, DraggingARangeEdgeSetsTheRangeTheFieldsAndTheFit) {
    show();
    open(fixture("two_step.csv"));
    TChart& chart = *window->Charts()->MottSchottky();
    const analysis::MottSchottkyFit automatic = window->Report()->groups[0].analysis->fit;
    ASSERT_EQ(chart.Band(), (BandRange{automatic.voltageMin_V, automatic.voltageMax_V}));
    const ChartLayout layout = chart.Layout();
    const int y = layout.plot.center().y();
    const QPoint edge(layout.BottomMap().pixel(automatic.voltageMax_V) - 1, y);
    const QPoint to(layout.BottomMap().pixel(-3.0), y);
    TChartSeries& line = *chart.Series(1);
    const std::vector<double> lineBefore = line.XValues();

    QSignalSpy shown(window.get(), &AnalysisWindow::ResultsShown);
    QTest::mousePress(&chart, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&chart, to);
    ASSERT_TRUE(chart.Band());
    const BandRange moved = *chart.Band();
    EXPECT_EQ(moved.lo, automatic.voltageMin_V);
    EXPECT_NEAR(moved.hi, -3.0, 0.1);
    // Voltages of the file: every 0.05 V.
    EXPECT_NEAR(moved.hi * 20, std::round(moved.hi * 20), 1e-9);
    SettingsPanel& settings = *window->Settings();
    EXPECT_FALSE(settings.automaticFitRangeBox->isChecked());
    EXPECT_EQ(plain(settings.fitMinimumEdit->text()), fieldText(moved.lo));
    EXPECT_EQ(plain(settings.fitMaximumEdit->text()), fieldText(moved.hi));
    EXPECT_NE(results().find("(moving: the full fit when the mouse rests)"), std::string::npos);
    EXPECT_NE(line.XValues(), lineBefore);
    EXPECT_EQ(window->Charts()->Capacitance()->Band(), moved);
    EXPECT_EQ(shown.count(), 0);

    // The mouse rests: the exact fit while the button is still down.
    ASSERT_TRUE(shown.wait(2000));
    const std::string range = roundTripText(moved.lo) + ":" + roundTripText(moved.hi);
    const Arguments ranged = kSample + Arguments{"--fit-range=" + range};
    const std::string expected = analyze(ranged + Arguments{fixture("two_step.csv")}).out;
    EXPECT_EQ(results(), expected);

    // Let go: the same exact fit, as the command copied says.
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    QApplication::processEvents();
    EXPECT_EQ(results(), expected);
    EXPECT_EQ(window->Report()->groups[0].analysis->fit.range.choice,
              analysis::FitRangeChoice::Given);
    EXPECT_NE(window->CommandText().find("--fit-range=" + range + " "), std::string::npos);
    EXPECT_EQ(saved("dragged.json"),
              analyze(ranged + Arguments{"--format=json", fixture("two_step.csv")}).out);
    // The profile marks the points of the new range.
    const TChartSeries& marked = *window->Charts()->Profile()->Series(1);
    const analysis::MottSchottkyFit& fit = window->Report()->groups[0].analysis->fit;
    ASSERT_GT(marked.Count(), 0);
    for (const double depth : marked.XValues()) {
        EXPECT_GE(depth, fit.depthMin_um);
        EXPECT_LE(depth, fit.depthMax_um);
    }
}

// D from the impedance columns is judged over the fit range: a range dragged gives the command
// line's results and warnings for that range, the warning that D exceeds 0.1 included.
TEST_F(AnalysisWindowTest, ARangeDraggedOverDissipationGivesTheCommandLinesWarnings) {
    const struct {
        const char* file;
        Arguments options;
    } cases[] = {
        {"series_dissipation.csv", {"--columns=V,Cs"}},
        {"series_dissipation.csv", {"--columns=V,Cs", "--model=parallel", "--frequency=1e4"}},
        {"leaky_frequencies.csv", {"--columns=V,Cp", "--group-by=Freq"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.options.back());
        const Arguments arguments = kSample + c.options;
        show(arguments);
        open(fixture(c.file));
        ASSERT_NE(window->Report(), nullptr);
        TChart& chart = *window->Charts()->MottSchottky();
        const analysis::MottSchottkyFit automatic = window->Report()->groups[0].analysis->fit;
        // The lower edge moved up: the upper one, where D is largest, stays.
        const ChartLayout layout = chart.Layout();
        const int y = layout.plot.center().y();
        const QPoint edge(layout.BottomMap().pixel(automatic.voltageMin_V) + 1, y);
        const QPoint to(
            layout.BottomMap().pixel((automatic.voltageMin_V + automatic.voltageMax_V) / 2), y);
        QSignalSpy shown(window.get(), &AnalysisWindow::ResultsShown);
        QTest::mousePress(&chart, Qt::LeftButton, {}, edge);
        QTest::mouseMove(&chart, to);
        ASSERT_TRUE(chart.Band());
        const BandRange moved = *chart.Band();
        EXPECT_NE(moved.lo, automatic.voltageMin_V);
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() > 0; }, 5000));
        settle();

        const Arguments ranged = arguments + Arguments{"--fit-range=" + roundTripText(moved.lo) +
                                                       ":" + roundTripText(moved.hi)};
        const ProgramRun text = analyze(ranged + Arguments{fixture(c.file)});
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_NE(text.err.find("D exceeds 0.1"), std::string::npos) << text.err;
        EXPECT_EQ(results(), text.out);
        EXPECT_EQ(saved("dissipation.json"),
                  analyze(ranged + Arguments{"--format=json", fixture(c.file)}).out);
    }
}

// Groups: one series per group in each chart, the legend naming each group once, and the
// results per group; the band's drag fits every group.
TEST_F(AnalysisWindowTest, EachGroupHasItsSeriesAndItsLegendRow) {
    const Arguments grouped = kSample + Arguments{"--columns=Vbias,Cp", "--group-by=Freq"};
    show(grouped);
    open(fixture("appended_sweeps.txt"));
    const std::size_t groups = window->Report()->groups.size();
    ASSERT_EQ(groups, 11u);
    std::vector<std::string> titles;
    for (const analysis::GroupResult& group : window->Report()->groups)
        titles.push_back("Freq=" + roundTripText(group.key.number));
    for (TChart* chart : {window->Charts()->Capacitance(), window->Charts()->MottSchottky(),
                          window->Charts()->Profile()}) {
        SCOPED_TRACE(chart->Settings().title);
        // Points and fit; the Mott-Schottky chart also marks each line's intercept.
        const int perGroup = chart == window->Charts()->MottSchottky() ? 3 : 2;
        EXPECT_EQ(chart->SeriesCount(), static_cast<int>(perGroup * groups));
        chart->resize(500, 700);
        const ChartLayout layout = chart->Layout();
        std::vector<std::string> rows;
        for (const QString& row : layout.legendRows)
            rows.push_back(plain(row));
        EXPECT_EQ(rows, titles);
    }
    EXPECT_NE(results().find("group               Freq=1e+06 (17 rows)"), std::string::npos);

    TChart& chart = *window->Charts()->MottSchottky();
    const ChartLayout layout = chart.Layout();
    const int y = layout.plot.center().y();
    const QPoint edge(layout.BottomMap().pixel(chart.Band()->lo) + 1, y);
    QTest::mousePress(&chart, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&chart, QPoint(layout.BottomMap().pixel(-2.5), y));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(layout.BottomMap().pixel(-2.5), y));
    settle();
    const std::string range =
        roundTripText(chart.Band()->lo) + ":" + roundTripText(chart.Band()->hi);
    EXPECT_EQ(
        results(),
        analyze(grouped + Arguments{"--fit-range=" + range, fixture("appended_sweeps.txt")}).out);

    // Without groups: other series in the same chart widgets, so that a chart's menu or dialog
    // open while a reading ends keeps its chart.
    const QPointer<TChart> before = window->Charts()->MottSchottky();
    type(window->Settings()->groupByBox->lineEdit(), QString());
    ASSERT_EQ(window->Report()->groups.size(), 1u);
    EXPECT_EQ(before.data(), window->Charts()->MottSchottky());
    EXPECT_EQ(before->SeriesCount(), 3);
    EXPECT_FALSE(before->IsZoomed());
}

// The profile: N against W on decades, the points of the fit range marked apart and its depths
// shaded; the C-V chart's ideal curve over the fit range, within the measured capacitances.
TEST_F(AnalysisWindowTest, TheProfileIsLogarithmicAndMarksTheFitRange) {
    show();
    open(fixture("plateau.csv"));
    const analysis::Analysis& analysis = *window->Report()->groups[0].analysis;
    const analysis::MottSchottkyFit& fit = analysis.fit;
    TChart& profile = *window->Charts()->Profile();
    EXPECT_TRUE(profile.Settings().leftAxisLogarithmic);
    EXPECT_FALSE(window->Charts()->MottSchottky()->Settings().leftAxisLogarithmic);
    std::size_t withDensity = 0, inRange = 0;
    for (std::size_t i = 0; i < analysis.curve.size(); ++i) {
        if (!std::isfinite(analysis.profile.density_cm3[i]))
            continue;
        ++withDensity;
        const double v = analysis.curve.voltage_V[i];
        inRange += v >= fit.voltageMin_V && v <= fit.voltageMax_V ? 1 : 0;
    }
    ASSERT_GT(inRange, 0u);
    ASSERT_LT(inRange, withDensity);
    EXPECT_EQ(profile.Series(0)->Count(), static_cast<int>(withDensity - inRange));
    EXPECT_EQ(profile.Series(1)->Count(), static_cast<int>(inRange));
    EXPECT_EQ(profile.Band(), (BandRange{fit.depthMin_um, fit.depthMax_um}));
    EXPECT_FALSE(profile.BandDraggable());
    // Decades on the density axis: "10¹⁵", "10¹⁶", ...
    bool decade = false;
    for (const AxisLabel& label : profile.Layout().leftLabels)
        decade = decade || plain(label.text).starts_with("10¹");
    EXPECT_TRUE(decade);

    const TChartSeries& measured = *window->Charts()->Capacitance()->Series(0);
    const TChartSeries& ideal = *window->Charts()->Capacitance()->Series(1);
    ASSERT_GT(ideal.Count(), 100);
    EXPECT_GE(ideal.XRange().min, fit.voltageMin_V);
    EXPECT_LE(ideal.XRange().max, fit.voltageMax_V);
    EXPECT_GE(ideal.YRange().min, measured.YRange().min);
    EXPECT_LE(ideal.YRange().max, measured.YRange().max);
    EXPECT_DOUBLE_EQ(
        ideal.YValue(ideal.Count() / 2) * 1e-12,
        analysis::idealCapacitance_F(fit, analysis.sample, ideal.XValue(ideal.Count() / 2)));
}

TEST_F(AnalysisWindowTest, ADroppedFileOpens) {
    show();
    const std::string path = fixture("header_then_units.txt");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    settle();
    EXPECT_EQ(plain(window->FilePath()), path);
    EXPECT_EQ(results(), analyze(kSample + Arguments{path}).out);

    // Text that is no file is refused.
    QMimeData words;
    words.setText(QStringLiteral("not a file"));
    QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &words, Qt::LeftButton,
                            Qt::NoModifier);
    refused.setAccepted(false);
    QApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

// Files dropped together are listed together, the first shown; one alone hides the list.
TEST_F(AnalysisWindowTest, FilesDroppedTogetherAreListed) {
    show();
    const struct {
        std::vector<std::string> files;
        int rows;
    } cases[] = {
        {{fixture("two_step.csv"), fixture("reverse_bias_positive.csv")}, 2},
        {{fixture("header_then_units.txt")}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.front());
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& file : c.files)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file)));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        settle();
        EXPECT_EQ(plain(window->FilePath()), c.files.front());
        EXPECT_EQ(window->FileList()->isVisible(), c.rows > 0);
        if (c.rows > 0) {
            EXPECT_EQ(window->FileList()->topLevelItemCount(), c.rows);
        }
    }
}

// A file that an instrument is still writing: read again half a second after it changes, up to
// its last complete line; a line that cannot be read then shows below, and the results stay.
TEST_F(AnalysisWindowTest, AFileThatGrowsIsReadAgain) {
    const std::string source = testing::readFile(fixture("two_step.csv"));
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < source.size();) {
        const std::size_t end = source.find('\n', at);
        lines.push_back(source.substr(at, end - at + 1));
        at = end + 1;
    }
    const std::string path = testing::tempPath("growing.csv");
    std::string written;
    for (std::size_t i = 0; i < 41; ++i)
        written += lines[i];
    std::ofstream(path, std::ios::binary) << written;
    show();
    open(path);
    EXPECT_NE(results().find("40 rows in block 1 (lines 2-41)"), std::string::npos);

    QSignalSpy shown(window.get(), &AnalysisWindow::ResultsShown);
    for (std::size_t i = 41; i < 120; ++i)
        written += lines[i];
    // The next line is half written.
    const std::string half = lines[120].substr(0, 5);
    std::ofstream(path, std::ios::binary) << written << half;
    ASSERT_TRUE(shown.wait(5000));
    settle();
    // The command line on the complete lines, named as the window names its file.
    const std::string complete = testing::tempPath("complete.csv");
    std::ofstream(complete, std::ios::binary) << written;
    const auto afterInput = [](const std::string& text) { return text.substr(text.find('\n')); };
    EXPECT_EQ(afterInput(results()), afterInput(analyze(kSample + Arguments{complete}).out));
    EXPECT_NE(results().find("119 rows in block 1 (lines 2-120)"), std::string::npos);
    EXPECT_TRUE(boxes->boxes.empty());

    // A row whose capacitance is no number: the status line says so, the results stay.
    const std::string good = results();
    {
        std::ofstream append(path, std::ios::binary | std::ios::app);
        append << lines[120].substr(5) << "-3.9,n/a\n";
    }
    ASSERT_TRUE(shown.wait(5000));
    settle();
    EXPECT_EQ(results(), good);
    EXPECT_TRUE(boxes->boxes.empty());
    const std::string status = plain(window->StatusLine()->text());
    EXPECT_NE(status.find(path + ":122: column 2 (capacitance) is not a number: \"n/a\""),
              std::string::npos)
        << status;
}

// An instrument that ends its file without a last line end: while the file changes that line
// waits, and once it has rested the line is read too.
TEST_F(AnalysisWindowTest, AFileFinishedWithoutALastLineEndIsReadWhole) {
    std::string rows;
    for (int i = 0; i <= 30; ++i) {
        const double v = -6 + 0.2 * i;
        rows += number(v) + "," + number(1e-10 / std::sqrt(0.7 - v)) + "\n";
    }
    const std::string path = testing::writeTempFile("finishing.csv", "V,C\n" + rows);
    show();
    open(path);
    EXPECT_NE(results().find("31 rows in block 1"), std::string::npos) << results();
    QSignalSpy shown(window.get(), &AnalysisWindow::ResultsShown);
    std::ofstream(path, std::ios::binary | std::ios::app)
        << number(0.05) << "," << number(1e-10 / std::sqrt(0.65)) << "\n"
        << number(0.1) << "," << number(1e-10 / std::sqrt(0.6));
    ASSERT_TRUE(shown.wait(5000));
    settle();
    EXPECT_NE(results().find("32 rows in block 1"), std::string::npos) << results();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return results().find("33 rows in block 1") != std::string::npos; }, 8000))
        << results();
    EXPECT_EQ(results().substr(results().find('\n')),
              analyze(kSample + Arguments{path})
                  .out.substr(analyze(kSample + Arguments{path}).out.find('\n')));
    EXPECT_TRUE(boxes->boxes.empty());
}

// A file deleted and written again a while later (not renamed over) is followed still.
TEST_F(AnalysisWindowTest, AFileDeletedAndWrittenAgainIsFollowed) {
    const std::string source = testing::readFile(fixture("two_step.csv"));
    const std::string path = testing::tempPath("rewritten/cv.csv");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string head = source.substr(0, source.find("\n", 2000) + 1);
    std::ofstream(path, std::ios::binary) << head;
    show();
    open(path);
    const std::string first = results();
    std::filesystem::remove(path);
    QTest::qWait(800);
    std::ofstream(path, std::ios::binary) << source;
    ASSERT_TRUE(QTest::qWaitFor([&] { return results() != first; }, 8000));
    settle();
    const auto afterInput = [](const std::string& text) { return text.substr(text.find('\n')); };
    EXPECT_EQ(afterInput(results()), afterInput(analyze(kSample + Arguments{path}).out));
}

// A file that cannot be read or analysed: one box with the command line's line, and the window
// keeps the file and the analysis it showed.
TEST_F(AnalysisWindowTest, ABadFileShowsOneBoxAndTheAnalysisStays) {
    show();
    open(fixture("two_step.csv"));
    const std::string good = results();
    const std::string empty = testing::tempPath("empty.csv");
    std::ofstream(empty) << "";
    const std::string words = testing::tempPath("words.csv");
    std::ofstream(words) << "V,C\n-1,2e-10\n-0.5,n/a\n0,3e-10\n";
    const std::string bad[] = {empty, words, testing::tempPath("missing.csv"),
                               ::testing::TempDir()};
    for (const std::string& path : bad) {
        SCOPED_TRACE(path);
        boxes->boxes.clear();
        open(path);
        ASSERT_EQ(boxes->boxes.size(), 1u);
        const ProgramRun run = analyze(kSample + Arguments{path});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(plain(boxes->boxes[0].text) + "\n", run.err);
        EXPECT_EQ(boxes->boxes[0].kind, BoxKind::ErrorReport);
        EXPECT_EQ(results(), good);
        EXPECT_EQ(plain(window->FilePath()), fixture("two_step.csv"));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("測定データの解析 — two_step.csv"));
    }
}

// A window with nothing shown takes a file whose columns must be chosen, and offers the names
// of its header to choose from; the command line's message is at the columns' control and in
// the status line, with no box to dismiss.
TEST_F(AnalysisWindowTest, AFileThatNeedsItsColumnsChosenCanBeSetRightInTheWindow) {
    show();
    const std::string path = fixture("setup_lines_name_columns.csv");
    open(path);
    EXPECT_TRUE(boxes->boxes.empty());
    EXPECT_EQ(plain(window->StatusLine()->text()) + "\n", analyze(kSample + Arguments{path}).err);
    EXPECT_FALSE(window->Settings()->Problem(Setting::Columns).empty());
    EXPECT_EQ(plain(window->FilePath()), path);
    SettingsPanel& settings = *window->Settings();
    QStringList offered;
    for (int i = 0; i < settings.voltageColumnBox->count(); ++i)
        offered.push_back(settings.voltageColumnBox->itemText(i));
    EXPECT_EQ(offered, (QStringList{"DataName", "Vanode", "Cp", "G"}));
    pick(settings.voltageColumnBox, QStringLiteral("Vanode"));
    EXPECT_EQ(plain(settings.capacitanceColumnBox->currentText()), "Vanode");
    pick(settings.capacitanceColumnBox, QStringLiteral("Cp"));
    ASSERT_NE(window->Report(), nullptr);
    EXPECT_EQ(results(), analyze(kSample + Arguments{"--columns=Vanode,Cp", path}).out);
    EXPECT_TRUE(boxes->boxes.empty());
}

// Opening another file while one is read drops the first; closing the window while a file is
// read ends nothing else.
TEST_F(AnalysisWindowTest, AnotherFileOrClosingCancelsAReading) {
    const std::string large = testing::tempPath("large.csv");
    {
        std::ofstream out(large, std::ios::binary);
        out << "V,C\n";
        for (int i = 0; i < 400000; ++i) {
            const double v = -10 + 10.0 * i / 400000;
            out << v << ',' << 1e-10 / std::sqrt(0.8 - v) << '\n';
        }
    }
    show();
    QSignalSpy shown(window.get(), &AnalysisWindow::ResultsShown);
    window->OpenFile(QString::fromStdString(large));
    EXPECT_TRUE(window->IsBusy());
    open(fixture("two_step.csv"));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(plain(window->FilePath()), fixture("two_step.csv"));
    EXPECT_EQ(results(), analyze(kSample + Arguments{fixture("two_step.csv")}).out);
    EXPECT_TRUE(boxes->boxes.empty());

    window->OpenFile(QString::fromStdString(large));
    window->close();
    window.reset();
    QTest::qWait(300);
    EXPECT_TRUE(boxes->boxes.empty());
}

// Another file starts with its own columns, conditions, group and automatic range; only the
// sample carries over. A file whose columns must be chosen is taken all the same, with its own
// columns offered and the columns' control marked, no box.
TEST_F(AnalysisWindowTest, AnotherFileStartsWithItsOwnSettingsAndOnlyTheSampleCarriesOver) {
    show(kSample + Arguments{"--temperature=290", "--device=pn"});
    open(fixture("two_step.csv"));
    SettingsPanel& settings = *window->Settings();
    type(settings.fitMinimumEdit, QStringLiteral("-4"));
    type(settings.fitMaximumEdit, QStringLiteral("-1"));
    ASSERT_FALSE(settings.automaticFitRangeBox->isChecked());

    const std::string sweeps = fixture("appended_sweeps.txt");
    open(sweeps);
    EXPECT_TRUE(boxes->boxes.empty());
    EXPECT_EQ(plain(window->FilePath()), sweeps);
    EXPECT_TRUE(settings.automaticFitRangeBox->isChecked());
    EXPECT_EQ(plain(settings.permittivityEdit->text()), "11.9");
    EXPECT_EQ(plain(settings.temperatureEdit->text()), "290");
    EXPECT_EQ(plain(settings.deviceBox->currentData().toString()), "pn");
    // Read with the default columns, as the command line reads it.
    const Arguments sample = kSample + Arguments{"--temperature=290", "--device=pn"};
    EXPECT_EQ(results(), analyze(sample + Arguments{sweeps}).out);
    // The lists hold this file's columns, none of the one before.
    QStringList offered;
    for (int i = 0; i < settings.capacitanceColumnBox->count(); ++i)
        offered.push_back(settings.capacitanceColumnBox->itemText(i));
    EXPECT_TRUE(offered.contains(QStringLiteral("Vbias"))) << plain(offered.join(','));
    EXPECT_TRUE(offered.contains(QStringLiteral("Cp")));
    pick(settings.capacitanceColumnBox, QStringLiteral("Cp"));
    ASSERT_NE(window->Report(), nullptr);
    EXPECT_EQ(results(), analyze(sample + Arguments{"--columns=Vbias,Cp", sweeps}).out);
    EXPECT_EQ(settings.Problem(Setting::Columns), "");
    pick(settings.groupByBox, QStringLiteral("Freq"));
    ASSERT_NE(window->Report(), nullptr);

    // A third file: the columns and the group of the second are gone.
    const std::string wide = fixture("frequency_columns.csv");
    open(wide);
    EXPECT_EQ(plain(window->FilePath()), wide);
    EXPECT_EQ(plain(settings.voltageColumnBox->currentText()), "");
    EXPECT_EQ(plain(settings.capacitanceColumnBox->currentText()), "");
    EXPECT_EQ(plain(settings.groupByBox->currentText()), "");
    const ProgramRun third = analyze(sample + Arguments{wide});
    if (third.status == 0) {
        EXPECT_EQ(results(), third.out);
    } else {
        EXPECT_NE(results().find(third.err.substr(0, third.err.size() - 1)), std::string::npos);
    }
    EXPECT_TRUE(boxes->boxes.empty());
}

// A file whose columns must be chosen, opened over an analysis: taken with its own columns
// offered, the columns' control marked in the command line's words, and no box.
TEST_F(AnalysisWindowTest, AnotherFileWhoseColumnsMustBeChosenIsTakenWithItsColumns) {
    show();
    open(fixture("two_step.csv"));
    const std::string path = fixture("setup_lines_name_columns.csv");
    open(path);
    EXPECT_TRUE(boxes->boxes.empty());
    EXPECT_EQ(plain(window->FilePath()), path);
    EXPECT_EQ(window->Report(), nullptr);
    SettingsPanel& settings = *window->Settings();
    const ProgramRun refused = analyze(kSample + Arguments{path});
    ASSERT_EQ(refused.status, 1);
    const std::string message = refused.err.substr(refused.err.find(": ", path.size()) + 2);
    EXPECT_EQ(settings.Problem(Setting::Columns) + "\n", message);
    EXPECT_FALSE(settings.ProblemLabel(Setting::Columns)->isHidden());
    EXPECT_TRUE(settings.ProblemLabel(Setting::Area)->isHidden());
    EXPECT_EQ(plain(window->StatusLine()->text()) + "\n", refused.err);
    QStringList offered;
    for (int i = 0; i < settings.voltageColumnBox->count(); ++i)
        offered.push_back(settings.voltageColumnBox->itemText(i));
    EXPECT_EQ(offered, (QStringList{"DataName", "Vanode", "Cp", "G"}));
    pick(settings.voltageColumnBox, QStringLiteral("Vanode"));
    pick(settings.capacitanceColumnBox, QStringLiteral("Cp"));
    ASSERT_NE(window->Report(), nullptr);
    EXPECT_EQ(results(), analyze(kSample + Arguments{"--columns=Vanode,Cp", path}).out);
    EXPECT_EQ(settings.Problem(Setting::Columns), "");
}

// A file large enough to take a while to read and analyse.
std::string largeFile(const std::string& name, int rows) {
    const std::string path = testing::tempPath(name);
    std::ofstream out(path, std::ios::binary);
    out << "V,C\n";
    for (int i = 0; i < rows; ++i) {
        const double v = -10 + 10.0 * i / rows;
        out << v << ',' << 1e-10 / std::sqrt(0.8 - v) << '\n';
    }
    return path;
}

// Cancelling stops the work itself, not only its result: by the cancel button, by another
// file and by closing the window, the job under way ends as cancelled.
TEST_F(AnalysisWindowTest, CancellingStopsTheJobUnderWay) {
    const std::string large = largeFile("large-cancelled.csv", 400000);
    show();
    const auto stopsAfter = [&](auto cancel) {
        const int before = JobRunner::StoppedJobs();
        window->OpenFile(QString::fromStdString(large));
        ASSERT_TRUE(window->IsBusy());
        cancel();
        EXPECT_TRUE(QTest::qWaitFor([&] { return JobRunner::StoppedJobs() > before; }, 30000));
    };
    {
        SCOPED_TRACE("another file");
        stopsAfter([&] { window->OpenFile(QString::fromStdString(fixture("two_step.csv"))); });
        settle();
        EXPECT_EQ(plain(window->FilePath()), fixture("two_step.csv"));
    }
    {
        SCOPED_TRACE("the cancel button");
        stopsAfter([&] {
            for (QToolButton* button : window->findChildren<QToolButton*>()) {
                if (button->text() == QStringLiteral("中止"))
                    button->click();
            }
        });
        EXPECT_FALSE(window->IsBusy());
        EXPECT_EQ(plain(window->FilePath()), fixture("two_step.csv"));
    }
    {
        SCOPED_TRACE("closing");
        stopsAfter([&] {
            window->close();
            window.reset();
        });
    }
    EXPECT_TRUE(boxes->boxes.empty());
}

// The library's reading itself stops at its next block of lines once the flag is set.
TEST(AnalysisLibraryCancel, AReadingWithItsFlagSetThrowsCancelled) {
    std::string text = "V,C\n";
    for (int i = 0; i < 100000; ++i)
        text += "-" + std::to_string(i % 97) + ".5,1e-10\n";
    std::atomic<bool> cancel{true};
    analysis::TableReadOptions options;
    options.cancel = &cancel;
    EXPECT_THROW(analysis::readMeasuredTable(text, options), analysis::Cancelled);
    cancel = false;
    std::atomic<std::size_t> parsed{0};
    options.bytesParsed = &parsed;
    EXPECT_NO_THROW(analysis::readMeasuredTable(text, options));
    EXPECT_EQ(parsed.load(), text.size());
}

// After a failure, a valid analysis clears the status line, whether it came from a job or
// from a refit of the fits shown.
TEST_F(AnalysisWindowTest, TheStatusLineClearsAfterAValidAnalysis) {
    show();
    open(fixture("two_step.csv"));
    SettingsPanel& settings = *window->Settings();
    type(settings.fitMinimumEdit, QStringLiteral("-0.5"));
    type(settings.fitMaximumEdit, QStringLiteral("-0.45"));
    ASSERT_NE(plain(window->StatusLine()->text()).find("fit range"), std::string::npos);
    type(settings.fitMinimumEdit, QStringLiteral("-4"));
    EXPECT_EQ(plain(window->StatusLine()->text()), outcomeStatus());
    EXPECT_EQ(settings.Problem(Setting::FitRange), "");

    // The same after a range dragged too narrow, put right by dragging.
    type(settings.fitMaximumEdit, QStringLiteral("-3.95"));
    ASSERT_NE(plain(window->StatusLine()->text()), "");
    TChart& chart = *window->Charts()->MottSchottky();
    const ChartLayout layout = chart.Layout();
    const int y = layout.plot.center().y();
    ASSERT_TRUE(chart.Band());
    const QPoint edge(layout.BottomMap().pixel(chart.Band()->hi) - 1, y);
    const QPoint to(layout.BottomMap().pixel(-2.0), y);
    QTest::mousePress(&chart, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    settle();
    ASSERT_NE(window->Report(), nullptr);
    EXPECT_EQ(plain(window->StatusLine()->text()), outcomeStatus());
}

// An edge dragged past the other stops where the range still holds three voltages.
TEST_F(AnalysisWindowTest, AnEdgeDraggedPastTheOtherStopsAtTheLastRangeThatFits) {
    show();
    open(fixture("two_step.csv"));
    TChart& chart = *window->Charts()->MottSchottky();
    const analysis::MottSchottkyFit automatic = window->Report()->groups[0].analysis->fit;
    const ChartLayout layout = chart.Layout();
    const int y = layout.plot.center().y();
    const QPoint edge(layout.BottomMap().pixel(automatic.voltageMax_V) - 1, y);
    const QPoint past(layout.BottomMap().pixel(automatic.voltageMin_V) - 40, y);
    QTest::mousePress(&chart, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&chart, past);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, past);
    settle();
    SettingsPanel& settings = *window->Settings();
    EXPECT_EQ(settings.Problem(Setting::FitRange), "");
    ASSERT_NE(window->Report(), nullptr);
    const analysis::MottSchottkyFit& fit = window->Report()->groups[0].analysis->fit;
    EXPECT_EQ(fit.range.choice, analysis::FitRangeChoice::Given);
    EXPECT_EQ(fit.voltageMin_V, automatic.voltageMin_V);
    EXPECT_GT(fit.voltageMax_V, fit.voltageMin_V);
    EXPECT_EQ(plain(window->StatusLine()->text()), outcomeStatus());
}

// The window fits a screen of 1024 x 768: its settings scroll rather than set its size.
TEST_F(AnalysisWindowTest, TheWindowFitsA1024By768Screen) {
    show();
    open(fixture("appended_sweeps.txt"));
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    EXPECT_LE(least.width(), 1024);
    EXPECT_LE(least.height(), 768);
    // At that size every chart lies whole inside the window, none cut at its edge.
    window->resize(1024, 768);
    settle();
    for (TChart* chart : {window->Charts()->Capacitance(), window->Charts()->MottSchottky(),
                          window->Charts()->Profile()}) {
        SCOPED_TRACE(chart->Settings().title);
        const QRect shown(chart->mapTo(window.get(), QPoint(0, 0)), chart->size());
        EXPECT_TRUE(window->rect().contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    }
}

// A size restored larger than the screen the window opens on (remembered at another scale or
// on a larger screen) is cut to that screen when the window is first shown.
TEST_F(AnalysisWindowTest, ASizeLargerThanTheScreenIsCutToIt) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    const QScreen* small = screens[1];
    ASSERT_EQ(small->geometry().size(), QSize(1024, 768));
    window = std::make_unique<AnalysisWindow>(optionsOf(kSample));
    window->setGeometry(QRect(small->geometry().topLeft() + QPoint(20, 20), QSize(2048, 1536)));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect free = small->availableGeometry();
    EXPECT_TRUE(free.contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
}

// What the command line gives wins over what was remembered; the default it leaves is the
// command line's too, once it names the sample.
TEST_F(AnalysisWindowTest, CommandLineValuesWinOverRememberedOnes) {
    show(Arguments{});
    type(window->Settings()->temperatureEdit, QStringLiteral("295"));
    type(window->Settings()->permittivityEdit, QStringLiteral("12.5"));
    window->close();

    show(Arguments{"--permittivity=11.9", "--area=0.785mm2"});
    SettingsPanel& settings = *window->Settings();
    EXPECT_EQ(plain(settings.permittivityEdit->text()), "11.9");
    EXPECT_EQ(plain(settings.temperatureEdit->text()), "");
    open(fixture("two_step.csv"));
    EXPECT_EQ(results(), analyze(kSample + Arguments{fixture("two_step.csv")}).out);

    // Without a sample on the command line, the remembered one comes back, and says so.
    window.reset();
    show(Arguments{});
    EXPECT_EQ(plain(window->Settings()->temperatureEdit->text()), "295");
    EXPECT_NE(plain(window->StatusLine()->text()).find("前回の値"), std::string::npos);
}

// The open dialog shows every file at first; opening and saving keep folders of their own, and a
// save that fails leaves its folder as it was.
TEST_F(AnalysisWindowTest, TheDialogsShowEveryFileAndKeepTheirOwnFolders) {
    show();
    const std::string data = testing::tempPath("opened/two_step.csv");
    std::filesystem::create_directories(std::filesystem::path(data).parent_path());
    std::filesystem::copy_file(fixture("two_step.csv"), data,
                               std::filesystem::copy_options::overwrite_existing);
    boxes->openAnswers.push_back(QString::fromStdString(data));
    for (QAction* action : window->FileMenu()->actions()) {
        if (action->text() == QStringLiteral("開く…"))
            action->trigger();
    }
    settle();
    ASSERT_EQ(boxes->openRequests.size(), 1u);
    EXPECT_EQ(boxes->openRequests[0].filters.front(), QStringLiteral("すべてのファイル (*)"));
    EXPECT_EQ(rememberedFolder(FolderUse::Open),
              QFileInfo(QString::fromStdString(data)).absolutePath());

    const std::string results = testing::tempPath("saved/results.json");
    std::filesystem::create_directories(std::filesystem::path(results).parent_path());
    EXPECT_EQ(saved("saved/results.json"), analyze(kSample + Arguments{"--format=json", data}).out);
    EXPECT_EQ(rememberedFolder(FolderUse::Save),
              QFileInfo(QString::fromStdString(results)).absolutePath());
    EXPECT_EQ(rememberedFolder(FolderUse::Open),
              QFileInfo(QString::fromStdString(data)).absolutePath());

    // A folder that cannot be written: the box, and the save folder stays.
    boxes->saveAnswers.push_back({QStringLiteral("/proc/no-such-folder/results.json"), 0});
    RunGuarded([&] { window->SaveResults(); });
    EXPECT_EQ(rememberedFolder(FolderUse::Save),
              QFileInfo(QString::fromStdString(results)).absolutePath());
}

// What a user types for every file, and the window's size, come back in the next window; what
// the command line gives goes first.
TEST_F(AnalysisWindowTest, TheSampleAndTheSizeAreRememberedBetweenRuns) {
    show(Arguments{});
    SettingsPanel* settings = window->Settings();
    EXPECT_EQ(settings->Problem(Setting::Permittivity), refusal({"--area=1mm2", "x.csv"}));
    type(settings->permittivityEdit, QStringLiteral("12.5"));
    type(settings->areaEdit, QStringLiteral("1.2"));
    pick(settings->areaUnitBox, QStringLiteral("cm²"));
    type(settings->temperatureEdit, QStringLiteral("77"));
    window->resize(1300, 800);
    window->close();

    show(Arguments{});
    settings = window->Settings();
    EXPECT_EQ(plain(settings->permittivityEdit->text()), "12.5");
    EXPECT_EQ(plain(settings->areaEdit->text()), "1.2");
    EXPECT_EQ(plain(settings->areaUnitBox->currentData().toString()), "cm2");
    EXPECT_EQ(plain(settings->temperatureEdit->text()), "77");
    EXPECT_TRUE(readSettingTexts(settings->Texts()).valid());
    window.reset();
    window = std::make_unique<AnalysisWindow>(optionsOf({"--permittivity=11.7"}));
    EXPECT_EQ(window->size(), QSize(1300, 800));
    EXPECT_EQ(plain(window->Settings()->permittivityEdit->text()), "11.7");
    EXPECT_EQ(plain(window->Settings()->areaEdit->text()), "1.2");
}

// The file menu: open by the dialog, the files opened last, read again, save, close.
TEST_F(AnalysisWindowTest, TheFileMenuOpensRecentFilesReloadsSavesAndCloses) {
    show();
    std::vector<std::string> items;
    for (QAction* action : window->FileMenu()->actions())
        if (!action->isSeparator())
            items.push_back(plain(action->text()));
    EXPECT_EQ(items, (std::vector<std::string>{"開く…", "最近使ったファイル", "再読み込み",
                                               "結果を保存…", "閉じる"}));
    const auto action = [&](const char* text) -> QAction* {
        for (QAction* a : window->FileMenu()->actions())
            if (a->text() == QString::fromUtf8(text))
                return a;
        return nullptr;
    };
    EXPECT_FALSE(action("再読み込み")->isEnabled());
    EXPECT_FALSE(action("結果を保存…")->isEnabled());

    boxes->openAnswers.push_back(QString::fromStdString(fixture("plateau.csv")));
    action("開く…")->trigger();
    settle();
    ASSERT_EQ(boxes->openRequests.size(), 1u);
    open(fixture("two_step.csv"));
    EXPECT_TRUE(action("再読み込み")->isEnabled());
    EXPECT_TRUE(action("結果を保存…")->isEnabled());
    const QStringList recent = recentFiles();
    ASSERT_GE(recent.size(), 2);
    EXPECT_EQ(plain(recent[0]), fixture("two_step.csv"));
    EXPECT_EQ(plain(recent[1]), fixture("plateau.csv"));
    QMenu* menu = action("最近使ったファイル")->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    ASSERT_GE(menu->actions().size(), 2);
    menu->actions()[1]->trigger();
    settle();
    EXPECT_EQ(plain(window->FilePath()), fixture("plateau.csv"));

    // Read again after a change the watcher has not told yet.
    const std::string copy = testing::tempPath("copy.csv");
    std::ofstream(copy, std::ios::binary) << testing::readFile(fixture("plateau.csv"));
    open(copy);
    std::ofstream(copy, std::ios::binary) << testing::readFile(fixture("two_step.csv"));
    action("再読み込み")->trigger();
    settle();
    EXPECT_NE(results().find("201 rows in block 1"), std::string::npos);
    EXPECT_NE(results().find("2.99973e+15"), std::string::npos);

    const std::string json = testing::tempPath("menu.json");
    boxes->saveAnswers.push_back({QString::fromStdString(json), 0});
    action("結果を保存…")->trigger();
    EXPECT_EQ(testing::readFile(json), analyze(kSample + Arguments{"--format=json", copy}).out);

    action("閉じる")->trigger();
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace junction

namespace junction {
namespace {

const Arguments kSensor = kSample + Arguments{"--depletion-method=inverse-square"};

// The series of a chart whose title starts with the text.
const TChartSeries* seriesTitled(const TChart& chart, const std::string& start) {
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        if (chart.Series(i)->Title().starts_with(start))
            return chart.Series(i);
    }
    return nullptr;
}

// A sensor's depletion voltages are marked on the C-V and Mott-Schottky charts at the values
// of the results, named in the legend, with their lines and the rise and plateau as ranges.
TEST_F(AnalysisWindowTest, ASensorsDepletionVoltagesAreMarkedWithTheirLinesAndRanges) {
    const struct {
        const char* file;
        bool gainLayer;
    } cases[] = {{"pin_plateau.csv", false}, {"lgad.csv", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        show(kSensor);
        open(fixture(c.file));
        ASSERT_NE(window->Report(), nullptr);
        EXPECT_EQ(results(), analyze(kSensor + Arguments{fixture(c.file)}).out);
        const analysis::SensorDepletion& depletion =
            *window->Report()->groups[0].analysis->depletion;
        const struct {
            const char* name;
            const analysis::DepletionKink* kink;
            bool expected;
        } marks[] = {{"V_gl", &depletion.gainLayer, c.gainLayer},
                     {"V_fd", &depletion.fullDepletion, true}};
        for (const TChart* chart :
             {window->Charts()->Capacitance(), window->Charts()->MottSchottky()}) {
            for (const auto& mark : marks) {
                SCOPED_TRACE(mark.name);
                const TChartSeries* series = seriesTitled(*chart, std::string(mark.name) + " = ");
                ASSERT_EQ(series != nullptr, mark.expected);
                if (!series)
                    continue;
                EXPECT_EQ(series->XValues(),
                          (std::vector<double>{mark.kink->voltage_V, mark.kink->voltage_V}));
                char title[64];
                std::snprintf(title, sizeof title, "%s = %.3g V", mark.name, mark.kink->voltage_V);
                EXPECT_EQ(series->Title(), title);
                EXPECT_TRUE(series->ShowInLegend());
                EXPECT_EQ(series->PlotLabel(), title);
            }
            // The rise and the plateau: each a line over the voltages it was fitted to, and a
            // range.
            const analysis::DepletionKink& full = depletion.fullDepletion;
            ASSERT_EQ(chart->Ranges().size(), 2u);
            EXPECT_EQ(chart->Ranges()[0].range,
                      (BandRange{full.nearRange.minimum_V, full.nearRange.maximum_V}));
            EXPECT_EQ(chart->Ranges()[1].range,
                      (BandRange{full.farRange.minimum_V, full.farRange.maximum_V}));
            std::vector<std::pair<double, double>> spans;
            for (int i = 0; i < chart->SeriesCount(); ++i) {
                const TChartSeries& series = *chart->Series(i);
                if (!series.ShowInLegend() && series.Title() == "空乏" && series.Count() > 0)
                    spans.emplace_back(series.XValues().front(), series.XValues().back());
            }
            std::vector<std::pair<double, double>> expected;
            if (c.gainLayer) {
                expected.emplace_back(depletion.gainLayer.nearRange.minimum_V,
                                      depletion.gainLayer.nearRange.maximum_V);
                expected.emplace_back(depletion.gainLayer.farRange.minimum_V,
                                      depletion.gainLayer.farRange.maximum_V);
            }
            expected.emplace_back(full.nearRange.minimum_V, full.nearRange.maximum_V);
            expected.emplace_back(full.farRange.minimum_V, full.farRange.maximum_V);
            EXPECT_EQ(spans, expected);
        }
    }
}

// The plateau dragged in the Mott-Schottky chart is analysed as --depletion-ranges gives it:
// the results, the saved JSON and the command copied are the command line's.
TEST_F(AnalysisWindowTest, ADraggedPlateauGivesTheCommandLinesDepletionRanges) {
    // The fit range away from the rise and plateau's edges.
    const Arguments options = kSensor + Arguments{"--fit-range=-40:-5"};
    show(options);
    open(fixture("pin_plateau.csv"));
    TChart& chart = *window->Charts()->MottSchottky();
    ASSERT_EQ(chart.Ranges().size(), 2u);
    const BandRange rise = chart.Ranges()[0].range;
    const BandRange plateau = chart.Ranges()[1].range;
    const ChartLayout layout = chart.Layout();
    const int y = layout.plot.center().y();
    const QPoint edge(layout.BottomMap().pixel(plateau.hi) - 1, y);
    const QPoint to(layout.BottomMap().pixel(-100.0), y);

    QSignalSpy shown(window.get(), &AnalysisWindow::ResultsShown);
    QTest::mousePress(&chart, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&chart, to);
    const BandRange moved = chart.Ranges()[1].range;
    EXPECT_EQ(moved.lo, plateau.lo);
    EXPECT_NEAR(moved.hi, -100.0, 3);
    EXPECT_EQ(chart.Ranges()[0].range, rise);
    EXPECT_EQ(window->Charts()->Capacitance()->Ranges()[1].range, moved);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    ASSERT_TRUE(shown.wait(5000));
    settle();

    const std::string ranges = fieldText(rise.lo) + ":" + fieldText(rise.hi) + "," +
                               fieldText(moved.lo) + ":" + fieldText(moved.hi);
    const Arguments given = options + Arguments{"--depletion-ranges=" + ranges};
    const ProgramRun text = analyze(given + Arguments{fixture("pin_plateau.csv")});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(results(), text.out);
    EXPECT_NE(window->CommandText().find("--depletion-ranges=" + ranges + " "), std::string::npos)
        << window->CommandText();
    EXPECT_EQ(saved("plateau.json"),
              analyze(given + Arguments{"--format=json", fixture("pin_plateau.csv")}).out);
    EXPECT_EQ(chart.Ranges()[1].range, moved);
    // A setting changed afterwards keeps the ranges dragged.
    type(window->Settings()->temperatureEdit, QStringLiteral("250"));
    EXPECT_NE(window->CommandText().find("--depletion-ranges=" + ranges + " "), std::string::npos)
        << window->CommandText();
}

// A setting changed and a plateau dragged before the setting's analysis ends: the results are
// those of the setting as the panel shows it, with the ranges dragged, as the command copied says.
TEST_F(AnalysisWindowTest, APlateauDraggedAfterASettingChangedTakesTheSetting) {
    const Arguments options = kSensor + Arguments{"--fit-range=-40:-5"};
    show(options);
    open(fixture("pin_plateau.csv"));
    TChart& chart = *window->Charts()->MottSchottky();
    ASSERT_EQ(chart.Ranges().size(), 2u);
    const BandRange rise = chart.Ranges()[0].range;
    const BandRange plateau = chart.Ranges()[1].range;
    const ChartLayout layout = chart.Layout();
    const int y = layout.plot.center().y();
    const QPoint edge(layout.BottomMap().pixel(plateau.hi) - 1, y);
    const QPoint to(layout.BottomMap().pixel(-100.0), y);

    // Typed, and not waited for.
    QLineEdit* temperature = window->Settings()->temperatureEdit;
    temperature->setFocus();
    temperature->selectAll();
    QTest::keyClicks(temperature, QStringLiteral("250"));
    QTest::mousePress(&chart, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&chart, to);
    const BandRange moved = chart.Ranges()[1].range;
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    settle();

    const std::string ranges = fieldText(rise.lo) + ":" + fieldText(rise.hi) + "," +
                               fieldText(moved.lo) + ":" + fieldText(moved.hi);
    const Arguments given =
        options + Arguments{"--temperature=250", "--depletion-ranges=" + ranges};
    const ProgramRun text = analyze(given + Arguments{fixture("pin_plateau.csv")});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(results(), text.out);
    EXPECT_EQ(plain(temperature->text()), "250");
    EXPECT_NE(window->CommandText().find("--temperature=250 "), std::string::npos)
        << window->CommandText();
    EXPECT_NE(window->CommandText().find("--depletion-ranges=" + ranges + " "), std::string::npos)
        << window->CommandText();
}

}  // namespace
}  // namespace junction

namespace junction {
namespace {

// Several files: a summary row each (a file that fails, its error), the first shown; the files
// selected together are overlaid in the charts, one series per file named in the legend, and
// the current one is shown with the same settings.
TEST_F(AnalysisWindowTest, SeveralFilesAreListedOverlaidAndShownWithTheSameSettings) {
    show(kSensor);
    const std::string missing = testing::tempPath("no such file.csv");
    window->OpenFiles({QString::fromStdString(fixture("pin_plateau.csv")),
                       QString::fromStdString(fixture("lgad.csv")),
                       QString::fromStdString(missing)});
    settle();
    QTreeWidget& list = *window->FileList();
    EXPECT_TRUE(list.isVisible());
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(window->FilePath(), QString::fromStdString(fixture("pin_plateau.csv")));
    EXPECT_EQ(results(), analyze(kSensor + Arguments{fixture("pin_plateau.csv")}).out);

    const analysis::AnalysisOptions options = optionsOf(kSensor);
    const struct {
        std::string name;
        double fullDepletion;  // NaN where the file fails
    } rows[] = {
        {"pin_plateau.csv",
         window->Report()->groups[0].analysis->depletion->fullDepletion.voltage_V},
        {"lgad.csv", NAN},
        {std::filesystem::path(missing).filename().string(), NAN},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].name);
        const QTreeWidgetItem& item = *list.topLevelItem(i);
        EXPECT_EQ(plain(item.text(0)), rows[i].name);
        if (i == 0) {
            char voltage[32];
            std::snprintf(voltage, sizeof voltage, "%.4g", rows[i].fullDepletion);
            EXPECT_EQ(plain(item.text(4)), voltage);
        }
        if (i == 2)
            EXPECT_TRUE(plain(item.text(1)).starts_with("cannot open")) << plain(item.text(1));
        else
            EXPECT_EQ(plain(item.text(5)), "straight");
    }

    // Both analysed files selected: each a series of points in the legend.
    list.topLevelItem(1)->setSelected(true);
    QApplication::processEvents();
    for (const TChart* chart :
         {window->Charts()->Capacitance(), window->Charts()->MottSchottky()}) {
        ASSERT_NE(seriesTitled(*chart, "pin_plateau.csv"), nullptr);
        ASSERT_NE(seriesTitled(*chart, "lgad.csv"), nullptr);
        EXPECT_GT(seriesTitled(*chart, "lgad.csv")->Count(), 0);
        EXPECT_TRUE(chart->Settings().legendVisible);
    }
    // The results stay those of the file shown.
    EXPECT_EQ(results(), analyze(kSensor + Arguments{fixture("pin_plateau.csv")}).out);

    // The second file alone: shown, with the settings of the first.
    list.setCurrentItem(list.topLevelItem(1));
    settle();
    EXPECT_EQ(window->FilePath(), QString::fromStdString(fixture("lgad.csv")));
    EXPECT_EQ(results(), analyze(kSensor + Arguments{fixture("lgad.csv")}).out);
    EXPECT_EQ(seriesTitled(*window->Charts()->MottSchottky(), "pin_plateau.csv"), nullptr);
    EXPECT_EQ(list.topLevelItemCount(), 3);
}

// Files opened after another whose first cannot be opened: the settings start afresh from the
// sample, and the other files are analysed with them, not with those of the file still shown.
// Their rows are what showing them gives.
TEST_F(AnalysisWindowTest, TheOtherFilesTakeTheSettingsWhenTheFileShownFailsToOpen) {
    show(kSensor);
    open(fixture("pin_plateau.csv"));
    ASSERT_NE(window->Report(), nullptr);
    const std::string missing = testing::tempPath("no such file.csv");
    window->OpenFiles(
        {QString::fromStdString(missing), QString::fromStdString(fixture("lgad.csv"))});
    settle();
    EXPECT_EQ(boxes->boxes.size(), 1u);
    QTreeWidget& list = *window->FileList();
    ASSERT_EQ(list.topLevelItemCount(), 2);
    const auto rowText = [&](int row) {
        QStringList columns;
        const QTreeWidgetItem& item = *list.topLevelItem(row);
        for (int i = 1; i < item.columnCount(); ++i)
            columns << item.text(i);
        return plain(columns.join(QStringLiteral("|")));
    };
    const std::string listed = rowText(1);

    list.setCurrentItem(list.topLevelItem(1));
    settle();
    EXPECT_EQ(window->FilePath(), QString::fromStdString(fixture("lgad.csv")));
    EXPECT_EQ(results(), analyze(kSample + Arguments{fixture("lgad.csv")}).out);
    EXPECT_EQ(rowText(1), listed);
}

}  // namespace
}  // namespace junction
