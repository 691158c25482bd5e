/*
 * Drives the main window as a user would, with mouse clicks, keys and pasted text, and compares
 * the log, the chart series and the recorded message boxes with what each sweep should leave.
 * Button1 sweeps capacitance into Series2 on Chart1, Button2 sweeps the inverse square into
 * Series1 on Chart2, and both append to the same log. Box handling runs inside the click, so a
 * test can look at the results as soon as the click returns. State carries over between the clicks
 * of one test, so the loops reset whatever their counts depend on.
 */
#include <QClipboard>
#include <QLocale>
#include <QTextCursor>
#include <QtTest/QTest>
#include <cmath>
#include <functional>

#include "junction/sweeps.h"
#include "platform/application_title.h"
#include "ui/window_fixture.h"

namespace junction {
namespace {

using testing::beyondDiffusionPotential;
using testing::kCapacitanceLines;
using testing::kInverseSquareLines;
using testing::WindowTest;
using testing::withField;
using testing::workedExample;

void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// The sweep from -6 to 0 V in steps of 1 V gives seven points, index 0 at -6 V. The charts hold
// scaled values: capacitance in pF, so 1.114E-13 in the log is 0.1114 here, and a tenth of the
// inverse square, so 5.6875E25 at -4 V is 5.6875e24 at index 2.
TEST_F(WindowTest, WorkedExampleThroughTheButtons) {
    setWorkedExample();
    click(form->Button1);
    EXPECT_EQ(log(), "Memo1\n" + kCapacitanceLines);
    ASSERT_EQ(form->Series2->Count(), 7);
    EXPECT_EQ(form->Series2->XValue(0), -6.0);
    EXPECT_EQ(form->Series2->YValue(0), 0.11140509189440131);
    EXPECT_EQ(form->Series2->YValue(6), 0.32479886583853707);

    click(form->Button2);
    EXPECT_EQ(log(), "Memo1\n" + kCapacitanceLines + "\n" + kInverseSquareLines);
    ASSERT_EQ(form->Series1->Count(), 7);
    EXPECT_EQ(form->Series1->YValue(2), 5.687510903580474e+24);
    EXPECT_EQ(form->Series2->Count(), 7);

    // A second click replaces the chart's points and adds its lines below the others.
    click(form->Button1);
    EXPECT_EQ(form->Series2->Count(), 7);
    EXPECT_EQ(log(), "Memo1\n" + kCapacitanceLines + "\n" + kInverseSquareLines + "\n" +
                         kCapacitanceLines);
    EXPECT_TRUE(boxes->boxes.empty());
    // The caret is at the end with nothing selected.
    EXPECT_EQ(form->Memo1->textCursor().position(), log().size());
    EXPECT_FALSE(form->Memo1->textCursor().hasSelection());
}

// Return and keypad Enter act only on a focused button, and Shift+Enter does not count as Enter.
// Each case expects the whole log, so a sweep started by the wrong button fails as surely as a
// missing one.
TEST_F(WindowTest, EnterClicksTheFocusedButtonAndNothingFromAField) {
    struct Case {
        const char* name;
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString log;
    } const cases[] = {
        {"Enter on C-V", form->Button1, Qt::Key_Return, {}, "Memo1\n" + kCapacitanceLines},
        {"keypad Enter on 1/c^2-V", form->Button2, Qt::Key_Enter, Qt::KeypadModifier,
         "Memo1\n" + kInverseSquareLines},
        {"Enter on Clear", form->Button3, Qt::Key_Return, {}, ""},
        {"Space on C-V", form->Button1, Qt::Key_Space, {}, "Memo1\n" + kCapacitanceLines},
        {"Shift+Enter on C-V", form->Button1, Qt::Key_Return, Qt::ShiftModifier, "Memo1"},
        {"Enter in a field", form->Edit6, Qt::Key_Return, {}, "Memo1"},
        {"keypad Enter in a field", form->Edit1, Qt::Key_Enter, Qt::KeypadModifier, "Memo1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the starting text and the fields, since an earlier case may have swept into
        // the log or cleared both.
        form->Memo1->setPlainText("Memo1");
        setWorkedExample();
        c.focus->setFocus(Qt::OtherFocusReason);
        // keyClick sends the key to the widget it is given, so the focus has to be confirmed
        // separately for the case to mean what its name says.
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        QTest::keyClick(c.focus, c.key, c.modifiers);
        EXPECT_EQ(log().toStdString(), c.log.toStdString());
        EXPECT_TRUE(boxes->boxes.empty());
    }
    // A default or auto-default button could take Enter pressed in another widget of a dialog,
    // which would break the field cases above.
    for (QPushButton* button : {form->Button1, form->Button2, form->Button3}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

// One sweep that meets errors: the boxes it must show, in order, and how many points and lines it
// leaves behind.
struct BoxCase {
    const char* name;
    FieldTexts fields;
    SweepKind sweep;
    std::vector<std::pair<BoxKind, QString>> boxes;
    int chartPoints;
    int logLines;  // after "Memo1"
};

// The counts show where each sweep stops. With diffusion potential 0.5 and end voltage 2, the
// seven voltages from -6 to 0 succeed; at 1 V the capacitance sweep ends after two boxes, while
// the inverse square sweep shows one box each at 1 and 2 V and still records all nine points. With
// diffusion potential 0, the division fails at 0 V, after six points.
TEST_F(WindowTest, ErrorBoxesShowWhatTheUserNeeds) {
    const QString title = Application->Title();
    const QString exeFile = executableFileName(Application->ExeName());
    const BoxCase cases[] = {
        {"field that is not a number, shown literally",
         withField(kDonorDensity, "<b>x</b>"),
         SweepKind::Capacitance,
         {{BoxKind::ErrorReport, "'<b>x</b>' は浮動小数点数ではありません."}},
         0,
         0},
        {"square root of a negative, then the invalid comparison",
         beyondDiffusionPotential(),
         SweepKind::Capacitance,
         {{BoxKind::MathError, "sqrt: DOMAIN error"},
          {BoxKind::ErrorReport, "不正な浮動小数点数演算命令."}},
         7,
         7},
        {"inverse square goes on past each math error",
         beyondDiffusionPotential(),
         SweepKind::InverseSquare,
         {{BoxKind::MathError, "sqrt: DOMAIN error"}, {BoxKind::MathError, "sqrt: DOMAIN error"}},
         9,
         9},
        {"division by zero at the diffusion potential",
         withField(kDiffusionPotential, "0"),
         SweepKind::Capacitance,
         {{BoxKind::ErrorReport, "0 による浮動小数点数除算."}},
         6,
         6},
        {"end voltage beyond the double range",
         withField(kEnd, "1e400"),
         SweepKind::InverseSquare,
         {{BoxKind::ErrorReport, "浮動小数点数のオーバーフロー."}},
         0,
         0},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        form->Memo1->setPlainText("Memo1");
        // Boxes and log are reset for each case, but the charts are not. Chart2 still has nine
        // points from the third case when the last one starts, so its expected 0 also shows that
        // the old points go before the overflow ends the sweep.
        boxes->boxes.clear();
        setFields(c.fields);
        const bool cv = c.sweep == SweepKind::Capacitance;
        click(cv ? form->Button1 : form->Button2);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the
        // expected count.
        ASSERT_EQ(boxes->boxes.size(), c.boxes.size());
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            const MessageBoxRequest& box = boxes->boxes[i];
            EXPECT_EQ(box.kind, c.boxes[i].first);
            EXPECT_EQ(box.text, c.boxes[i].second);
            EXPECT_EQ(box.icon, BoxIcon::Error);
            // The caption depends on the kind of box: math errors carry the executable's file
            // name, error reports the application title.
            EXPECT_EQ(box.caption, box.kind == BoxKind::MathError ? exeFile : title);
        }
        EXPECT_EQ((cv ? form->Chart1 : form->Chart2)->Series(0)->Count(), c.chartPoints);
        // "Memo1" has no final break, so each appended line brings exactly one break before it and
        // the breaks count the lines.
        EXPECT_EQ(log().count('\n'), c.logLines);
    }
}

// onShow runs inside the presenter's show(), while the sweep is waiting for the box to return. The
// box for 1 V therefore sees the seven finished voltages and the one for 2 V sees eight: a
// voltage's own line and point follow only after its box.
TEST_F(WindowTest, LinesSoFarAreInTheLogWhileTheMathErrorBoxIsUp) {
    std::vector<int> linesWhileBoxUp;
    std::vector<int> pointsWhileBoxUp;
    boxes->onShow = [&](const MessageBoxRequest&) {
        linesWhileBoxUp.push_back(static_cast<int>(log().count('\n')));
        pointsWhileBoxUp.push_back(form->Series1->Count());
    };
    setFields(beyondDiffusionPotential());
    click(form->Button2);
    EXPECT_EQ(linesWhileBoxUp, (std::vector<int>{7, 8}));
    EXPECT_EQ(pointsWhileBoxUp, (std::vector<int>{7, 8}));
    EXPECT_TRUE(log().endsWith("\n1 => NAN\n2 => NAN"));
    // Index 8 is 2 V, counting from -6 V. NaN compares unequal even to itself, so an equality
    // check could not be used here.
    EXPECT_TRUE(std::isnan(form->Series1->YValue(8)));
}

// A sweep that ended in an error must leave nothing behind that disturbs the next one. The
// recorded boxes are not cleared in between, so the count staying at 2 means the second sweep
// showed none.
TEST_F(WindowTest, ANormalRunFollowsAFault) {
    setFields(beyondDiffusionPotential());
    click(form->Button1);
    ASSERT_EQ(boxes->boxes.size(), 2u);
    form->Memo1->clear();
    setWorkedExample();
    click(form->Button1);
    EXPECT_EQ(log(), kCapacitanceLines + "\n");
    EXPECT_EQ(boxes->boxes.size(), 2u);
}

TEST_F(WindowTest, ClearEmptiesLogChart1AndFieldsButNotChart2) {
    setWorkedExample();
    click(form->Button1);
    click(form->Button2);
    // The second round clears a window that is already empty, which must give the same result.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click(form->Button3);
        EXPECT_EQ(log(), "");
        EXPECT_EQ(form->Series2->Count(), 0);
        // Series1 belongs to Chart2, which the button leaves alone.
        EXPECT_EQ(form->Series1->Count(), 7);
        for (TEdit* edit :
             {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5, form->Edit6}) {
            EXPECT_EQ(edit->text(), "");
        }
    }
    // The fields are read before anything changes: an empty one stops both sweeps at once.
    for (TButton* button : {form->Button1, form->Button2}) {
        boxes->boxes.clear();
        click(button);
        ASSERT_EQ(boxes->boxes.size(), 1u);
        EXPECT_EQ(boxes->boxes[0].text, "'' は浮動小数点数ではありません.");
        EXPECT_EQ(boxes->boxes[0].caption, Application->Title());
        // Holds after Button2 too, although that button replaces these very points on a successful
        // sweep: the unreadable field ends the click before the chart is emptied.
        EXPECT_EQ(form->Series1->Count(), 7);
        EXPECT_EQ(log(), "");
    }
    // After Clear the next line is the log's first, followed by a line break.
    setWorkedExample();
    click(form->Button1);
    EXPECT_EQ(log(), kCapacitanceLines + "\n");
}

// The break goes before each line when the log has text without a final break, and after each line
// when the log is empty or ends with one. So "notes" leaves no break at the end, while "notes\n"
// ends with one again.
TEST_F(WindowTest, AppendedLinesStartALineOfTheirOwnInAnEditedLog) {
    struct Case {
        const char* name;
        QString before;
        QString after;
    } const cases[] = {
        {"user text without a final break", "notes", "notes\n" + kCapacitanceLines},
        {"user text ending with a break", "notes\n", "notes\n" + kCapacitanceLines + "\n"},
        {"empty log", "", kCapacitanceLines + "\n"},
        {"blank lines kept", "a\n\n", "a\n\n" + kCapacitanceLines + "\n"},
    };
    setWorkedExample();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Memo1->setPlainText(c.before);
        // A selection and a caret elsewhere do not matter.
        QTextCursor cursor = form->Memo1->textCursor();
        // Selects the whole text with the caret at its end. Inserting at this cursor would replace
        // the user's text instead of adding below it.
        cursor.setPosition(0);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        // textCursor() returns a copy, so the selection takes effect in the memo only once it is
        // set back.
        form->Memo1->setTextCursor(cursor);
        click(form->Button1);
        EXPECT_EQ(log(), c.after);
        EXPECT_FALSE(form->Memo1->textCursor().hasSelection());
        EXPECT_EQ(form->Memo1->textCursor().position(), log().size());
    }
}

TEST_F(WindowTest, TheLogHoldsOrdinaryLineBreaksOnlyWhateverTheUserEnters) {
    // Both helpers return an action to run later on the memo, so the returned lambdas capture
    // their arguments by value; references would dangle by the time a case runs.
    const auto paste = [](const QString& text) {
        return [text](TMemo& memo) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
        };
    };
    const auto type = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [key, modifiers](TMemo& memo) {
            QTest::keyClicks(&memo, "abc");
            QTest::keyClick(&memo, key, modifiers);
        };
    };
    struct Case {
        const char* name;
        std::function<void(TMemo&)> edit;
        QString after;
    } const cases[] = {
        {"Enter", type(Qt::Key_Return, {}), "abc\n" + kCapacitanceLines + "\n"},
        {"Shift+Enter", type(Qt::Key_Return, Qt::ShiftModifier),
         "abc\n" + kCapacitanceLines + "\n"},
        {"Shift+keypad Enter", type(Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier),
         "abc\n" + kCapacitanceLines + "\n"},
        {"pasted soft break at the end", paste("abc\u2028"), "abc\n" + kCapacitanceLines + "\n"},
        {"pasted soft breaks inside", paste("a\u2028b\u2028\u2028c"),
         "a\nb\n\nc\n" + kCapacitanceLines},
        {"pasted ordinary breaks", paste("a\nb\r\n"), "a\nb\n" + kCapacitanceLines + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clear empties the fields as well as the log, so the example has to be entered after it.
        click(form->Button3);
        setWorkedExample();
        form->Memo1->setFocus(Qt::OtherFocusReason);
        c.edit(*form->Memo1);
        // toPlainText() turns U+2028 into an ordinary line break and would hide a soft break left
        // in the document; the raw text keeps it.
        EXPECT_FALSE(form->Memo1->document()->toRawText().contains(QChar::LineSeparator));
        click(form->Button1);
        EXPECT_EQ(log().toStdString(), c.after.toStdString());
    }
}

// Changing the default QLocale does not by itself tell the application, so the test also sends the
// event, which is handled before sendEvent returns. The fields, the log and the chart labels must
// then all use the comma.
TEST_F(WindowTest, TheLocaleDecimalSeparatorIsReadAgainOnALocaleChange) {
    const QLocale original;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &change);
    EXPECT_EQ(Application->Separators().decimal, ",");
    EXPECT_EQ(Application->Separators().thousands, ".");
    setFields(testing::commaSeparatedExample());
    click(form->Button1);
    EXPECT_TRUE(log().startsWith("Memo1\n-5,5 => 1,")) << log().toStdString();
    EXPECT_TRUE(boxes->boxes.empty());
    // The charts' value labels follow the same locale.
    const ChartLayout layout = form->Chart1->Layout();
    // From -5.5 to -4.5 V there are two voltages, hence two legend rows; the check also guards the
    // index below.
    ASSERT_EQ(layout.legendRows.size(), 2u);
    EXPECT_TRUE(layout.legendRows[0].startsWith("0,")) << layout.legendRows[0].toStdString();

    // The default locale is shared by the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(original);
    QApplication::sendEvent(qApp, &change);
    EXPECT_EQ(Application->Separators().decimal, ".");
    // No sweep has run since the switch back: the same points get new labels, so the separator is
    // applied when the layout is made and not stored with the points.
    const QString row = form->Chart1->Layout().legendRows[0];
    EXPECT_TRUE(row.startsWith("0.") && !row.contains(",")) << row.toStdString();
}

// From -100000 to 0 V is 100001 voltages, one over the limit. At -1e300 adding 1 V does not change
// the double, so a sweep that merely stepped would never reach the end; the refusal has to come
// before the stepping starts.
TEST_F(WindowTest, TooManyVoltagesAreRefusedBeforeAnythingChanges) {
    setWorkedExample();
    click(form->Button1);
    click(form->Button2);
    const QString before = log();
    for (const char* start : {"-100000", "-9007199254740992", "-1e300"}) {
        SCOPED_TRACE(start);
        for (TButton* button : {form->Button1, form->Button2}) {
            boxes->boxes.clear();
            // Only the start voltage changes; the other fields keep the worked example, so the
            // number of voltages is the sole reason for the box.
            form->Edit5->setText(start);
            click(button);
            ASSERT_EQ(boxes->boxes.size(), 1u);
            EXPECT_EQ(boxes->boxes[0].text, "測定点が多すぎます（最大 100000 点）.");
            EXPECT_EQ(log(), before);
            EXPECT_EQ(form->Series2->Count(), 7);
            EXPECT_EQ(form->Series1->Count(), 7);
        }
    }
}

}  // namespace
}  // namespace junction
