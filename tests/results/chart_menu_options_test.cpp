// The chart menu of charts other than the main window's: the data of every series, and items an
// owner adds after the menu's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/application.h"
#include "results/characteristic_charts.h"
#include "results/chart_menu.h"
#include "support/recording_presenter.h"

namespace junction {
namespace {

// The defaulted equality compares text and enabled state, so comparing two vectors of items also
// checks their order.
struct MenuItem {
    QString text;
    bool enabled;
    bool operator==(const MenuItem&) const = default;
};

// Shows a chart with two series, opens its menu through real mouse events and records message
// boxes and save requests instead of showing them. Each test installs the menu it needs, adds
// points and then calls useMenu, which reports the items and can choose one.
class ChartMenuOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto recording = std::make_unique<testing::RecordingPresenter>();
        // The raw pointer has to be taken before the move, which leaves recording empty.
        boxes = recording.get();
        Application->SetPresenter(std::move(recording));
        measured = setUpMottSchottkyChart(chart);
        fit = chart.Series(1);
        chart.resize(480, 300);
        chart.show();
        // The clicks need a window that is on screen; the assertion ends the test here if it never
        // appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    }
    // Puts a normal presenter back in place of the recording one; boxes must not be used after
    // this.
    void TearDown() override { Application->SetPresenter(std::make_unique<QtMessagePresenter>()); }

    // A still right click; while the menu is up, clicks the item with this text (or closes the
    // menu). Returns the items as they stood.
    std::vector<MenuItem> useMenu(const QString& choice = {}) {
        std::vector<MenuItem> items;
        // Queued before the click because an open menu may hold control until it closes. The zero
        // timer fires when events are next handled, in the menu's own loop or in processEvents
        // below. It writes to items by reference, so it has to run before useMenu returns.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a menu the list stays empty, and a test that expects items fails on the
            // comparison.
            if (!menu)
                return;
            // The click waits until the loop is done, so every item is recorded before the menu
            // closes.
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                items.push_back({action->text(), action->isEnabled()});
                if (action->text() == choice)
                    chosen = action;
            }
            // The menu is dismissed on both branches, so nothing stays open for the next call. A
            // choice that matches no item, such as the empty default, just closes it.
            if (chosen)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            else
                menu->close();
        });
        const QPoint at = chart.rect().center();
        QTest::mousePress(&chart, Qt::RightButton, {}, at);
        QTest::mouseRelease(&chart, Qt::RightButton, {}, at);
        QApplication::processEvents();
        return items;
    }

    // Borrowed from the presenter handed to Application, valid from SetUp to TearDown.
    testing::RecordingPresenter* boxes = nullptr;
    TChart chart;
    // The first series, whose points decide whether the data items are enabled in the FirstSeries
    // form.
    TChartSeries* measured = nullptr;
    TChartSeries* fit = nullptr;
};

TEST_F(ChartMenuOptionsTest, DataOfEverySeriesAndTheOwnersItemsAfterTheMenusOwn) {
    // Counts runs of the owner's action, which captures it by reference.
    int opened = 0;
    installChartMenu(chart, {ChartMenuData::EverySeries,
                             {{QStringLiteral("測定データを開く…"), [&] { ++opened; }}}});
    // Only the fitted line has points: the data actions are on all the same.
    fit->AddPoint(-1, 3e15);
    fit->AddPoint(0.5, 0);
    const std::vector<MenuItem> expected = {{"画像をコピー", true},
                                            {"画像を保存…", true},
                                            {"データをコピー", true},
                                            {"データを保存…", true},
                                            {"測定データを開く…", true}};
    EXPECT_EQ(useMenu(), expected);
    // Opening and closing the menu without a choice must not run the owner's action.
    EXPECT_EQ(opened, 0);

    measured->AddPoint(-1, 2e15);
    measured->AddPoint(0, 1.5e15);
    // Cleared so that text left from an earlier copy cannot satisfy the check.
    QApplication::clipboard()->clear();
    useMenu("データをコピー");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "series\tvoltage (V)\t1/C^2 (1/F^2)\n"
              "measured\t-1\t2e+15\nmeasured\t0\t1.5e+15\n"
              "fit\t-1\t3e+15\nfit\t0.5\t0\n");

    const std::string csv = ::testing::TempDir() + "every-series.csv";
    // The answer must be queued before the menu is used, since the save asks for a path while
    // useMenu runs.
    boxes->saveAnswers.push_back({QString::fromStdString(csv), 0});
    useMenu("データを保存…");
    // An assertion rather than an expectation, because the next line reads element 0.
    ASSERT_EQ(boxes->saveRequests.size(), 1u);
    EXPECT_EQ(boxes->saveRequests[0].suggestedName, "mott-schottky.csv");
    QFile saved(QString::fromStdString(csv));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The same rows as on the clipboard, but separated by commas where the clipboard has tabs.
    EXPECT_EQ(saved.readAll().toStdString(),
              "series,voltage (V),1/C^2 (1/F^2)\n"
              "measured,-1,2e+15\nmeasured,0,1.5e+15\nfit,-1,3e+15\nfit,0.5,0\n");

    useMenu("測定データを開く…");
    EXPECT_EQ(opened, 1);
    // None of the copying, saving and opening above may have brought up a message box.
    EXPECT_TRUE(boxes->boxes.empty());
}

// The first series' form stays the default, with extra items or without.
TEST_F(ChartMenuOptionsTest, TheFirstSeriesFormIsTheDefault) {
    installChartMenu(chart, {ChartMenuData::FirstSeries, {{QStringLiteral("追加"), {}}}});
    // Only the second series has points, so the image items are on and the data items are off.
    fit->AddPoint(-1, 3e15);
    const std::vector<MenuItem> onlyTheLine = {{"画像をコピー", true},
                                               {"画像を保存…", true},
                                               {"データをコピー", false},
                                               {"データを保存…", false},
                                               {"追加", true}};
    EXPECT_EQ(useMenu(), onlyTheLine);
    // One point in the first series is enough to make copying work; the copied table has no series
    // column and leaves out the point of the fitted line.
    measured->AddPoint(-1, 2e15);
    QApplication::clipboard()->clear();
    useMenu("データをコピー");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "voltage (V)\t1/C^2 (1/F^2)\n-1\t2e+15\n");
    // An item without an action does nothing when chosen.
    useMenu("追加");

    // Installing again replaces the earlier menu: four items remain, without the added one.
    installChartMenu(chart);
    EXPECT_EQ(useMenu().size(), 4u);
}

}  // namespace
}  // namespace junction
