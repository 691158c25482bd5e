/*
 * Checks the main window as built, before any sweep runs: texts, focus, geometry, scroll bars and
 * keyboard order. Each test gets its own form from WindowTest, so resizing or moving the focus in
 * one cannot affect another. Expected geometry starts as design bounds and goes through
 * scaleBounds with the height of the form's own font, so the numbers in the tables are design
 * units, not screen pixels. Tests that resize the form run the event loop before they read the
 * scroll bars.
 */
#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollBar>
#include <QtTest/QTest>

#include "ui/form_scaling.h"
#include "ui/window_fixture.h"

namespace junction {
namespace {

using testing::WindowTest;

TEST_F(WindowTest, StartsWithTheStoredTextsAndFocusOnCV) {
    EXPECT_EQ(form->windowTitle(), "Form1");
    const std::pair<TEdit*, const char*> fields[] = {
        {form->Edit1, ""}, {form->Edit2, ""},   {form->Edit3, ""},
        {form->Edit4, ""}, {form->Edit5, "-6"}, {form->Edit6, "0"},
    };
    for (const auto& [edit, text] : fields)
        EXPECT_EQ(edit->text(), text);
    EXPECT_EQ(log(), "Memo1");
    // A single block means the log opens with no line break after its text.
    EXPECT_EQ(form->Memo1->document()->blockCount(), 1);
    EXPECT_FALSE(form->Memo1->isReadOnly());
    EXPECT_EQ(form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);

    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {form->Button1, "C-V"}, {form->Button2, "1/c^2-V"}, {form->Button3, "Clear"}};
    for (const auto& [button, caption] : buttons)
        EXPECT_EQ(button->text(), caption);
    const std::pair<TLabel*, const char*> labels[] = {
        {form->Label1, "ドナー密度\u3000Nd\u3000(cm^-3)"},
        {form->Label2, "比誘電率  E"},
        {form->Label3, "拡散電位\u3000Vd (V)"},
        {form->Label4, "接触面積\u3000(m\u33A1)"},
        {form->Label5, "測定開始電圧(V)"},
        {form->Label6, "測定終了電圧(v)"},
    };
    for (const auto& [label, caption] : labels) {
        EXPECT_EQ(label->text(), QString::fromUtf8(caption));
        // A QLabel otherwise guesses the format from the text, and a caption that looked like
        // markup would be rendered as such.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    // The numbers cross over: Chart1 draws Series2 and Chart2 draws Series1.
    EXPECT_EQ(form->Chart1->Series(0), form->Series2);
    EXPECT_EQ(form->Chart2->Series(0), form->Series1);
    EXPECT_EQ(form->Series2->Count(), 0);
    EXPECT_EQ(form->Series1->Count(), 0);
    // Each chart is asked for index 0 above; index 1 is past the end on Chart1 and must throw.
    EXPECT_THROW(form->Chart1->Series(1), Exception);
}

TEST_F(WindowTest, ControlsStandAtTheirScaledPlaces) {
    const int textHeight = QFontMetrics(form->font()).height();
    EXPECT_EQ(form->font().pixelSize(), 12);  // 96 pixels per inch offscreen
    // families() returns the names asked for, in order of preference, not the font found, so these
    // checks hold on a machine that has neither font.
    const QStringList families = form->font().families();
    EXPECT_EQ(families.value(0), "ＭＳ Ｐゴシック");
    EXPECT_EQ(families.value(1), "IPAPGothic");
    const std::pair<QWidget*, Bounds> controls[] = {
        {form->Button1, {280, 24, 73, 41}},   {form->Button2, {280, 80, 73, 49}},
        {form->Button3, {264, 160, 121, 41}}, {form->Edit1, {144, 32, 97, 20}},
        {form->Edit6, {144, 192, 97, 20}},    {form->Memo1, {32, 232, 289, 137}},
        {form->Chart1, {416, 8, 393, 177}},   {form->Chart2, {416, 208, 393, 169}},
    };
    for (const auto& [control, design] : controls) {
        // The trace shows only the class, so for controls of the same class the geometry in the
        // failure message tells which one is meant.
        SCOPED_TRACE(control->metaObject()->className());
        const Bounds b = scaleBounds(design, textHeight);
        EXPECT_EQ(control->geometry(), QRect(b.left, b.top, b.width, b.height));
    }
    // Only the label's position is compared, so the design width and height can be 0.
    EXPECT_EQ(form->Label1->pos(), QPoint(scaleBounds({8, 32, 0, 0}, textHeight).left,
                                          scaleBounds({8, 32, 0, 0}, textHeight).top));
    EXPECT_EQ(form->pos(), QPoint(203, 170));
}

TEST_F(WindowTest, ScrollBarsShowWhenTheWindowIsSmallerAndControlsStay) {
    const QRect chart = form->Chart2->geometry();
    form->resize(400, 200);
    // Visibility is read after pending events have run, so that a delayed layout change counts.
    QApplication::processEvents();
    EXPECT_TRUE(form->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(form->verticalScrollBar()->isVisible());
    EXPECT_EQ(form->Chart2->geometry(), chart);
    form->resize(2000, 1000);
    QApplication::processEvents();
    EXPECT_FALSE(form->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(form->verticalScrollBar()->isVisible());
    EXPECT_EQ(form->Chart2->geometry(), chart);
}

TEST_F(WindowTest, ScrollBarsShowOnlyWhenTheChartsDoNotFit) {
    // Both charts end at 416 + 393 = 809 across, and Chart2 ends at 208 + 169 = 377 down. With
    // left and top at 0, the scaled width and height are the edges themselves.
    const int textHeight = QFontMetrics(form->font()).height();
    // The charts' right edge and Chart2's bottom edge, scaled as the controls are.
    const Bounds extent = scaleBounds({0, 0, 809, 377}, textHeight);
    const int right = extent.width, bottom = extent.height;
    // In the cases that lack one pixel on one axis, the other axis has 100 to spare. A scroll bar
    // takes room itself, and without that slack the first bar could force the second to appear.
    struct Case {
        const char* name;
        QSize client;
        bool horizontal;
        bool vertical;
    } const cases[] = {
        {"exactly the charts' extent", {right, bottom}, false, false},
        {"within the 8-pixel margin", {right + 4, bottom + 4}, false, false},
        {"far larger", {right + 500, bottom + 300}, false, false},
        {"one pixel narrower", {right - 1, bottom + 100}, true, false},
        {"one pixel lower", {right + 100, bottom - 1}, false, true},
        {"both smaller", {right - 1, bottom - 1}, true, true},
    };
    // The cases share one form, so their order matters: the horizontal bar shown for "one pixel
    // narrower" has to disappear again for "one pixel lower".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->resize(c.client);
        QApplication::processEvents();
        EXPECT_EQ(form->horizontalScrollBar()->isVisible(), c.horizontal);
        EXPECT_EQ(form->verticalScrollBar()->isVisible(), c.vertical);
    }
}

TEST_F(WindowTest, OpensWithTheControlsExtentAndItsMargin) {
    const int textHeight = QFontMetrics(form->font()).height();
    // The charts' extent plus 8 on each axis: 809 + 8 = 817 and 377 + 8 = 385.
    const Bounds client = scaleBounds({0, 0, 817, 385}, textHeight);
    EXPECT_EQ(form->size(), QSize(client.width, client.height));
    EXPECT_FALSE(form->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(form->verticalScrollBar()->isVisible());
}

TEST_F(WindowTest, TabVisitsButtonsFieldsAndLogThenStartsAgain) {
    // Button1 has the focus at the start, so it comes last here and proves that the order wraps
    // around. The step before it also needs Tab to leave the log instead of typing a tab character
    // there.
    QWidget* const order[] = {form->Button2, form->Button3, form->Edit1, form->Edit2,
                              form->Edit3,   form->Edit4,   form->Edit5, form->Edit6,
                              form->Memo1,   form->Button1};
    form->Button1->setFocus(Qt::OtherFocusReason);
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
    }
}

TEST_F(WindowTest, AFieldEnteredByKeyboardSelectsItsText) {
    form->Edit4->setFocus(Qt::OtherFocusReason);
    // The focus has to arrive through a real Tab key, because a line edit selects its whole text
    // on Tab but not when focus is set for another reason.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->Edit5);
    EXPECT_EQ(form->Edit5->selectedText(), "-6");
}

}  // namespace
}  // namespace junction
