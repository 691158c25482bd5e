// The charts' menu in the window: copy and save the chart as an image and its points as data.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <sstream>
#include <string>

#include "analysis_window/analysis_window.h"
#include "analysis_window/remembered_settings.h"
#include "support/fixtures.h"
#include "support/program_run.h"
#include "support/svg_document.h"
#include "ui/window_fixture.h"

namespace junction {
namespace {

using testing::WindowTest;

struct MenuItem {
    QString text;
    bool enabled;
    bool operator==(const MenuItem&) const = default;
};

class ChartMenuTest : public WindowTest {
protected:
    // Right-clicks the chart without moving the mouse and, while its menu is up, clicks the item
    // with this text, or closes the menu when there is none. Returns the items as they stood.
    std::vector<MenuItem> useMenu(TChart* chart, const QString& choice = {}) {
        std::vector<MenuItem> items;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                items.push_back({action->text(), action->isEnabled()});
                if (action->text() == choice)
                    chosen = action;
            }
            if (chosen) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            } else {
                menu->close();
            }
        });
        const QPoint at = chart->rect().center();
        QTest::mousePress(chart, Qt::RightButton, {}, at);
        QTest::mouseRelease(chart, Qt::RightButton, {}, at);
        QApplication::processEvents();
        return items;
    }

    void sweepWorkedExample() {
        setWorkedExample();
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
    }

    void answerSaveDialog(const std::string& path, int filter = 0) {
        boxes->saveAnswers.push_back({QString::fromStdString(path), filter});
    }
};

TEST_F(ChartMenuTest, AStillRightClickOpensTheMenuWithDataActionsOnlyForPoints) {
    const std::vector<MenuItem> empty = {{"画像をコピー", true},
                                         {"画像を保存…", true},
                                         {"データをコピー", false},
                                         {"データを保存…", false},
                                         {"測定データを開く…", true}};
    EXPECT_EQ(useMenu(form->Chart1), empty);
    EXPECT_EQ(useMenu(form->Chart2), empty);
    sweepWorkedExample();
    for (TChart* chart : {form->Chart1, form->Chart2}) {
        const std::vector<MenuItem> items = useMenu(chart);
        ASSERT_EQ(items.size(), 5u);
        EXPECT_TRUE(items[2].enabled && items[3].enabled);
    }
    // Nothing the window shows has changed.
    EXPECT_EQ(log(), "Memo1\n" + testing::kCapacitanceLines + "\n" + testing::kInverseSquareLines);
    EXPECT_FALSE(form->Chart1->IsZoomed());
}

// Rows of voltage and plotted value under a header with the units, every number reading back
// to the very double of the chart's point.
TEST_F(ChartMenuTest, CopiedAndSavedDataAreThePoints) {
    sweepWorkedExample();
    const struct {
        TChart* chart;
        const char* header;
    } charts[] = {{form->Chart1, "voltage (V)\tC (pF)"},
                  {form->Chart2, "voltage (V)\t0.1/C^2 (1/F^2)"}};
    for (const auto& c : charts) {
        SCOPED_TRACE(c.header);
        QApplication::clipboard()->clear();
        useMenu(c.chart, "データをコピー");
        std::istringstream rows(QApplication::clipboard()->text().toStdString());
        std::string row;
        std::getline(rows, row);
        EXPECT_EQ(row, c.header);
        const TChartSeries* series = c.chart->Series(0);
        int i = 0;
        for (; std::getline(rows, row); ++i) {
            ASSERT_LT(i, series->Count());
            const std::size_t tab = row.find('\t');
            ASSERT_NE(tab, std::string::npos);
            EXPECT_EQ(std::strtod(row.substr(0, tab).c_str(), nullptr), series->XValue(i));
            EXPECT_EQ(std::strtod(row.substr(tab + 1).c_str(), nullptr), series->YValue(i));
        }
        EXPECT_EQ(i, series->Count());
    }

    const std::string csv = testing::tempPath("chart1");
    answerSaveDialog(csv);
    useMenu(form->Chart1, "データを保存…");
    ASSERT_EQ(boxes->saveRequests.size(), 1u);
    EXPECT_EQ(boxes->saveRequests[0].suggestedName, "capacitance-voltage.csv");
    EXPECT_TRUE(boxes->boxes.empty());
    // The name had no extension: the file gets ".csv".
    const std::string text = testing::readFile(csv + ".csv");
    EXPECT_TRUE(text.starts_with("voltage (V),C (pF)\n-6,0.11140509189440131\n-5,")) << text;
    EXPECT_TRUE(text.ends_with("\n0,0.32479886583853707\n")) << text;
}

TEST_F(ChartMenuTest, ImagesShowTheChartAsDrawn) {
    sweepWorkedExample();
    QApplication::clipboard()->clear();
    useMenu(form->Chart1, "画像をコピー");
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), form->Chart1->size());

    // PNG at twice the scale: the series' green along the curve, the title's blue.
    const std::string png = testing::tempPath("chart1.png");
    answerSaveDialog(png);
    useMenu(form->Chart1, "画像を保存…");
    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), 2 * form->Chart1->size());
    int greenColumns = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0x008000) {
                ++greenColumns;
                break;
            }
    EXPECT_GT(greenColumns, image.width() / 3);

    // The SVG filter with a name without extension: vector, with the title as text.
    const std::string svg = testing::tempPath("chart2");
    answerSaveDialog(svg, 1);
    useMenu(form->Chart2, "画像を保存…");
    const std::string document = testing::readFile(svg + ".svg");
    EXPECT_NE(testing::svgTexts(document).find("1/C^2－電圧特性"), std::string::npos);
    EXPECT_TRUE(testing::hasSvgLine(document, "#ff0000", 7));
    EXPECT_EQ(document.find("<image"), std::string::npos);
    EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(ChartMenuTest, AFileThatCannotBeWrittenShowsTheReasonAndChangesNothing) {
    sweepWorkedExample();
    const QString before = log();
    answerSaveDialog("/nonexistent-folder/chart.png");
    useMenu(form->Chart1, "画像を保存…");
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].kind, BoxKind::ErrorReport);
    EXPECT_TRUE(
        boxes->boxes[0].text.startsWith("'/nonexistent-folder/chart.png' に書き込めません: "))
        << boxes->boxes[0].text.toStdString();
    EXPECT_EQ(log(), before);
    EXPECT_EQ(form->Series2->Count(), 7);

    // A cancelled dialog does nothing at all.
    boxes->boxes.clear();
    useMenu(form->Chart1, "データを保存…");
    EXPECT_TRUE(boxes->boxes.empty());
}

}  // namespace
}  // namespace junction

namespace junction {
namespace {

// The fifth item: the platform's open dialog, then the measured file in an analysis window of
// its own, analysed with the sample remembered from the last run; the main window stays as it
// was. Cancelling the dialog opens nothing.
TEST_F(ChartMenuTest, TheFifthItemOpensAMeasuredFileInTheAnalysisWindow) {
    const auto analysisWindows = [] {
        std::vector<AnalysisWindow*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<AnalysisWindow*>(widget))
                windows.push_back(window);
        return windows;
    };
    useMenu(form->Chart2, "測定データを開く…");
    ASSERT_EQ(boxes->openRequests.size(), 1u);
    EXPECT_TRUE(analysisWindows().empty());

    SettingTexts sample;
    sample.permittivity = "11.9";
    sample.areaValue = "0.785";
    sample.areaUnit = "mm2";
    rememberSample(sample, readSettingTexts(sample));
    const QString fixture = QString::fromStdString(testing::fixture("two_step.csv"));
    boxes->openAnswers.push_back(fixture);
    useMenu(form->Chart1, "測定データを開く…");
    const std::vector<AnalysisWindow*> opened = analysisWindows();
    ASSERT_EQ(opened.size(), 1u);
    AnalysisWindow* window = opened.front();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsBusy(); }, 10000));
    EXPECT_EQ(window->FilePath(), fixture);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("測定データの解析 — two_step.csv"));
    ASSERT_NE(window->Report(), nullptr);
    EXPECT_NE(
        window->Results()->toPlainText().indexOf(QStringLiteral("donor density N     2.99973e+15")),
        -1);
    EXPECT_TRUE(boxes->boxes.empty());
    EXPECT_EQ(log(), "Memo1");
    EXPECT_FALSE(form->Chart1->Settings().leftAxisLogarithmic);

    window->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(analysisWindows().empty());
}

}  // namespace
}  // namespace junction
