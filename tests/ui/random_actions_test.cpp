// A few hundred random user actions on the real main window, with a model of what the log and
// the charts must hold after each one.
#include <QLocale>
#include <QTextCursor>
#include <QtTest/QTest>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>

#include "junction/sweeps.h"
#include "platform/numbers/number_parsing.h"
#include "platform/report_text.h"
#include "results/result_line.h"
#include "support/sweep_recorder.h"
#include "ui/window_fixture.h"

namespace junction {
namespace {

using testing::kCapacitanceLines;
using testing::WindowTest;

// Equality that also accepts two NaNs, which == never does. Zeros of either sign count as equal,
// while infinities of opposite sign do not.
bool sameValue(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// One generator drives every choice, so a seed replays a whole run, though another standard
// library may turn the same seed into other picks. The helpers assert the effects of their own
// action, and the test body decides whether to go on.
class RandomActionsTest : public WindowTest {
protected:
    std::mt19937 random{seed()};

    // Static and free of side effects, so the test can call it again to print the seed. Text that
    // does not start with a number gives seed 0, because strtoul returns 0 for it.
    static unsigned seed() {
        const char* text = std::getenv("JUNCTION_RANDOM_SEED");
        return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 20261215u;
    }
    // Gives 0 to n - 1, both included; n must be at least 1, or the distribution's range is
    // invalid.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // Mostly a sensible value for the field, written with the current separator, so that many
    // sweeps run; otherwise something hostile.
    QString randomFieldText(int field, int sensibleInTen = 6) {
        // One row per field, in the order of edits(): row 0 is for Edit1 and row 5 for Edit6.
        static const std::vector<std::vector<const char*>> sensible = {
            {"1e16", "1e15", "0", "1e26", "-1e16"}, {"11.9", "0", "-11.9", "3.9"},
            {"0.8", "0.5", "0", "-3", "1e-3"},      {"1", "0", "1e-150", "2.5"},
            {"-6", "-5.5", "0", "1", "-40"},        {"0", "2", "-1", "5"},
        };
        // With 6, picks 0 to 5 out of 0 to 9 take this branch, which is 60 percent; with 9 it is
        // 90 percent.
        if (pick(10) < sensibleInTen) {
            const auto& choices = sensible[static_cast<std::size_t>(field)];
            return QString::fromUtf8(choices[static_cast<std::size_t>(pick(choices.size()))])
                .replace('.', QString::fromStdString(Application->Separators().decimal));
        }
        // These texts skip the separator replacement above, so "0.5" keeps its point and "0,8" its
        // comma whatever the current separator is.
        static const char* const hostile[] = {"",
                                              " ",
                                              "-6",
                                              "0",
                                              "1e16",
                                              "11.9",
                                              "0.8",
                                              "1",
                                              "0,8",
                                              "1e400",
                                              "-1e400",
                                              "1e-400",
                                              "1e4999",
                                              "1e5000",
                                              "<b>x</b>",
                                              "<img src=x>",
                                              "&amp;",
                                              "\t1",
                                              "1\n2",
                                              "\x01\x02",
                                              "ｘ",
                                              "１",
                                              "NaN",
                                              "INF",
                                              "-0",
                                              ".",
                                              ",",
                                              "+.5e-3",
                                              "9007199254740992",
                                              "-9007199254740992",
                                              "-99999",
                                              "-100000",
                                              "1e300",
                                              "-1e300",
                                              "4.9e-324",
                                              "0.5",
                                              "2",
                                              "-5.5"};
        // Case 0 builds random characters, case 1 a long number, and picks 2 and 3 both fall to
        // the list, which thus gets half of the hostile texts.
        switch (pick(4)) {
            case 0: {
                QString text;
                // Length 0 to 11, so the empty text can come up here too.
                const int length = pick(12);
                // The array holds 17 characters and the closing null; the - 1 below keeps that
                // null out of the picks.
                static const char alphabet[] = "0123456789.,eE+- ";
                for (int i = 0; i < length; ++i)
                    text += QChar(alphabet[pick(sizeof alphabet - 1)]);
                return text;
            }
            case 1:
                // From 1 to 3000 nines, which covers numbers far beyond the range of a double.
                return QString(pick(3000) + 1, QChar('9'));
            default:
                return QString::fromUtf8(hostile[pick(std::size(hostile))]);
        }
    }

    std::vector<TEdit*> edits() const {
        return {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5, form->Edit6};
    }

    // Keeps the sweeps short: a start far below the end is moved up, except now and then.
    void keepSweepsShort() {
        // One call in twenty leaves the fields alone, so a long sweep can still happen.
        if (pick(20) == 0)
            return;
        const std::string separator = Application->Separators().decimal;
        const auto start = tryParseNumber(form->Edit5->Text(), separator);
        const auto end = tryParseNumber(form->Edit6->Text(), separator);
        // Nothing changes unless both texts parse and the end is finite. A start of -99999 with an
        // end of 0 is more than 60 apart, so the start becomes a value from -39 to 0.
        if (start && end && std::isfinite(static_cast<double>(*end)) &&
            static_cast<double>(*end) - static_cast<double>(*start) > 60) {
            // Seventeen significant digits are enough to read back the same double.
            form->Edit5->setText(QString::number(static_cast<double>(*end) - pick(40), 'g', 17)
                                     .replace('.', QString::fromStdString(separator)));
        }
    }

    // Predicts a sweep by running it against a recorder, then clicks the button and compares
    // boxes, chart and log with the prediction. The fields must be settled before their texts are
    // copied, so that the prediction and the window work from the same input.
    void sweep(SweepKind kind) {
        keepSweepsShort();
        // What the sweep should do, worked out by the core alone.
        const std::string separator = Application->Separators().decimal;
        FieldTexts texts;
        for (int i = 0; i < 6; ++i)
            texts[i] = edits()[i]->Text();
        testing::SweepRecorder expected;
        std::optional<QString> endingBox;
        // An Exception ends the predicted sweep early, but what the recorder took in before it
        // still counts in the checks below.
        try {
            runSweep(kind, texts, separator, expected);
        } catch (const Exception& e) {
            endingBox = QString::fromStdString(reportText(e.message()));
        }
        std::vector<QString> want;
        for (const std::string& text : expected.MathErrors())
            want.push_back(QString::fromStdString(text));
        if (endingBox)
            want.push_back(*endingBox);
        TChartSeries* series =
            (kind == SweepKind::Capacitance ? form->Chart1 : form->Chart2)->Series(0);
        // Copied before the click, because a sweep that does not clear the chart must leave
        // exactly these points.
        const std::vector<double> xBefore = series->XValues();
        const std::vector<double> yBefore = series->YValues();
        const QString logBefore = log();

        // Drops the boxes of earlier actions, so that only those raised by this click are
        // compared.
        boxes->boxes.clear();
        QTest::mouseClick(kind == SweepKind::Capacitance ? form->Button1 : form->Button2,
                          Qt::LeftButton);

        // The boxes: the math errors, then the error that ended the sweep; texts as they are.
        std::vector<QString> seen;
        for (const auto& box : boxes->boxes)
            seen.push_back(box.text);
        ASSERT_EQ(seen, want);

        // The chart: the sweep's points when it cleared the chart, else untouched.
        const std::vector<double> wantX = expected.Cleared() ? expected.PointX() : xBefore;
        const std::vector<double> wantY = expected.Cleared() ? expected.PointY() : yBefore;
        ASSERT_EQ(series->XValues(), wantX);
        // The count is checked first, so the loop below never asks for a point that is not there.
        ASSERT_EQ(series->Count(), static_cast<int>(wantY.size()));
        for (std::size_t i = 0; i < wantY.size(); ++i) {
            // Compared one by one because a vector comparison would fail on a NaN even where both
            // sides have it.
            ASSERT_TRUE(sameValue(series->YValue(static_cast<int>(i)), wantY[i]));
        }

        // The log: grown by exactly the sweep's whole lines.
        QString wantLog = logBefore;
        // Worked out once, from the log before the sweep, and used for each of its lines. An empty
        // log counts as ending with a break, so the first line does not need one in front.
        const bool endsWithBreak = wantLog.isEmpty() || wantLog.endsWith('\n');
        for (const std::string& line : expected.Lines(separator)) {
            wantLog +=
                QString::fromStdString(logInsertion(line, lineBreakPlacement(endsWithBreak), "\n"));
        }
        ASSERT_EQ(log(), wantLog);
    }

    // The third button empties the log, Chart1's series and all six fields, but must leave the
    // points of Chart2, held in Series1, as they were.
    void clear() {
        const std::vector<double> chart2 = form->Series1->XValues();
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        ASSERT_EQ(log(), "");
        ASSERT_EQ(form->Series2->Count(), 0);
        ASSERT_EQ(form->Series1->XValues(), chart2);
        for (TEdit* edit : edits())
            ASSERT_EQ(edit->text(), "");
    }

    // Leaves the log and its cursor in a state a user could produce. Sweeps must still add their
    // lines at the very end, wherever the cursor stands and whatever is selected.
    void editLog() {
        QTextCursor cursor = form->Memo1->textCursor();
        // The + 1 makes the position after the last character possible, and keeps pick valid for
        // an empty log.
        cursor.setPosition(pick(static_cast<int>(log().size()) + 1));
        switch (pick(3)) {
            case 0:
                cursor.insertText(pick(2) ? "note" : "\n");
                break;
            case 1:
                // Cuts everything from the picked position on, so the log may end in the middle of
                // a line or right after a break.
                cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                break;
            default:
                // Changes no text: it selects from the picked position back to the start.
                cursor.setPosition(0, QTextCursor::KeepAnchor);
                break;
        }
        // textCursor() returned a copy, so the selection reaches the widget only through this
        // call.
        form->Memo1->setTextCursor(cursor);
    }

    void dragInChart() {
        TChart* chart = pick(2) ? form->Chart1 : form->Chart2;
        const Qt::MouseButton button = pick(2) ? Qt::LeftButton : Qt::RightButton;
        const QPoint from(pick(chart->width()), pick(chart->height()));
        // The drag may end up to 20 pixels outside the chart: for a width of 393, x runs from -20
        // to 412.
        const QPoint to(pick(chart->width() + 40) - 20, pick(chart->height() + 40) - 20);
        QTest::mousePress(chart, button, Qt::NoModifier, from);
        QTest::mouseMove(chart, (from + to) / 2);
        QTest::mouseMove(chart, to);
        QTest::mouseRelease(chart, button, Qt::NoModifier, to);
        // Paints at once, so that a failure while drawing shows up in the step that caused it.
        chart->repaint();
    }

    // Switches between a decimal comma and a decimal point. Texts already in the fields are not
    // rewritten, so a later sweep may meet numbers written for the other separator.
    void switchSeparator() {
        QLocale::setDefault(pick(2) ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
        // Setting the default locale sends no event by itself, so the application is told here.
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(qApp, &change);
    }
};

TEST_F(RandomActionsTest, TheWindowKeepsWhatItShowedWhateverTheUserDoes) {
    SCOPED_TRACE("seed " + std::to_string(seed()));
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Out of twelve picks, two go to each of the first four actions and one to each of the
        // last four.
        switch (pick(12)) {
            case 0:
            case 1: {
                const int field = pick(6);
                edits()[field]->setText(randomFieldText(field));
                break;
            }
            case 2:
            case 3:
                for (int field = 0; field < 6; ++field) {
                    // With 9 in 10, all six fields are sensible about 53 percent of the time (0.9
                    // to the sixth power); with the default 6 it would be about 5 percent.
                    edits()[field]->setText(randomFieldText(field, 9));
                }
                break;
            case 4:
            case 5:
                sweep(SweepKind::Capacitance);
                break;
            case 6:
            case 7:
                sweep(SweepKind::InverseSquare);
                break;
            case 8:
                clear();
                break;
            case 9:
                editLog();
                break;
            case 10:
                dragInChart();
                break;
            default:
                switchSeparator();
                break;
        }
        // A failed ASSERT in a helper only returns from that helper, so the loop has to stop the
        // test itself.
        if (HasFatalFailure())
            return;
        form->repaint();
    }
    // Afterwards a normal sweep gives the worked example exactly.
    QLocale::setDefault(QLocale::c());
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &change);
    // Random steps may have left any text in the log; emptying it allows the whole text to be
    // compared below.
    form->Memo1->clear();
    setWorkedExample();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(log(), kCapacitanceLines + "\n");
}

TEST_F(WindowTest, ASweepAtTheBoundLeavesTheWindowResponsive) {
    setFields(testing::sweepAtTheBound());
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(form->Series2->Count(), 100000);
    // The log starts as one block and each of the 100000 lines adds one break, which gives 100001
    // blocks.
    EXPECT_EQ(form->Memo1->document()->blockCount(), 100001);
    EXPECT_TRUE(boxes->boxes.empty());
    // Responsive here means that painting, event handling and the next click all complete with the
    // chart and log full.
    form->repaint();
    QApplication::processEvents();
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    EXPECT_EQ(log(), "");
    EXPECT_EQ(form->Series2->Count(), 0);
}

}  // namespace
}  // namespace junction
