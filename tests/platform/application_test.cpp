/*
 * Exercises the application object and its message boxes against a live Qt application, which must
 * exist before these tests run. The guard tests swap in a presenter that records each box request,
 * so they can check what Guard reports without a dialog opening. The box tests use the real
 * presenter instead: a timer looks at the modal dialog while it is up, copies what it shows and
 * then dismisses it. The rest checks the title derived from the executable's path, the window icon
 * and the Japanese texts.
 */
#include "platform/application.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "platform/application_title.h"
#include "platform/qt_translations.h"
#include "support/recording_presenter.h"

namespace junction {
namespace {

using testing::RecordingPresenter;

// The rows fix the title as the file name up to its first dot, with its first character kept and
// the others in lower case: "JUNCTION.EXE" gives "Junction", "junction" stays as it is, and
// ".hidden" leaves nothing. A dot in a folder name, as in "/a.b/JUNC", does not count.
TEST(ApplicationTitle, FromTheExecutablesPath) {
    struct Case {
        const char* path;
        const char* title;
        const char* fileName;
    } const cases[] = {
        {"/work/JUNCTION.EXE", "Junction", "JUNCTION.EXE"},
        {"/tools/cv.plot.exe", "cv", "cv.plot.exe"},
        {"/usr/bin/junction", "junction", "junction"},
        {"build/Junction", "Junction", "Junction"},
        {"/opt/.hidden", "", ".hidden"},
        {"ÄRGER.bin", "Ärger", "ÄRGER.bin"},
        {"/a.b/JUNC", "Junc", "JUNC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(applicationTitleFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.title));
        EXPECT_EQ(executableFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.fileName));
    }
    // Compares with the running program's own path, so the check holds whatever the test
    // executable is called.
    EXPECT_EQ(Application->Title(), applicationTitleFromPath(QApplication::applicationFilePath()));
}

TEST(Application, CarriesItsOwnIconForEveryWindow) {
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes().value(0), QSize(32, 32));
    QWidget window;
    // A widget without an icon of its own answers with the application's. Equal cache keys show
    // that it is the same icon and not just a similar one.
    EXPECT_EQ(window.windowIcon().cacheKey(), icon.cacheKey());
}

// Qt's own texts are Japanese like the program's, whatever the user's locale: the buttons of
// every box and the file dialog's labels.
TEST(Application, ShowsQtsOwnTextsInJapanese) {
    if (!QFileInfo::exists(qtTranslationsFolder() + QStringLiteral("/qtbase_ja.qm")))
        GTEST_SKIP() << "Qt's Japanese translation is not installed";
    // Qt looks texts up by context as well as by English wording, so each row names the context
    // that Qt's own code uses. The ampersand marks the shortcut letter and is part of the lookup
    // key.
    const struct {
        const char* context;
        const char* english;
        const char* japanese;
    } cases[] = {
        {"QPlatformTheme", "Cancel", "キャンセル"},
        {"QPlatformTheme", "Save", "保存"},
        {"QPlatformTheme", "Open", "開く"},
        {"QFileDialog", "File &name:", "ファイル名(&N):"},
        {"QFileDialog", "Files of type:", "ファイルの種類:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(QCoreApplication::translate(c.context, c.english).toStdString(), c.japanese);
    }
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "キャンセル");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text().toStdString(), "保存");
}

// The application owns the recording presenter, and the raw pointer is kept only to read the
// boxes. It must not be used once TearDown has installed another presenter.
class GuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingPresenter>();
        presenter = owned.get();
        Application->SetPresenter(std::move(owned));
    }
    void TearDown() override { Application->SetPresenter(std::make_unique<QtMessagePresenter>()); }
    RecordingPresenter* presenter = nullptr;
};

// An escaping message gets a full stop unless it is empty or ends in ")": "abc" becomes "abc.",
// while "abc)" stays. An empty list of texts means that no box may appear.
TEST_F(GuardTest, ReportsWhatEscapesAndStaysSilentForAbort) {
    struct Case {
        const char* name;
        std::function<void()> action;
        std::vector<QString> texts;
    } const cases[] = {
        {"nothing escapes", [] {}, {}},
        {"abort is silent", [] { throw EAbort(); }, {}},
        {"message gets its full stop", [] { throw Exception("abc"); }, {"abc."}},
        {"message ending in ')' is kept", [] { throw Exception("abc)"); }, {"abc)"}},
        {"empty message", [] { throw Exception(""); }, {""}},
        {"arithmetic fault", [] { throw EZeroDivide(); }, {"0 による浮動小数点数除算."}},
        {"foreign exception", [] { throw std::runtime_error("disk"); }, {"disk."}},
        {"out of memory", [] { throw std::bad_alloc(); }, {"メモリが不足しています."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one presenter, so boxes left from the row before would spoil the count.
        presenter->boxes.clear();
        Application->Guard(c.action);
        // Stops the test on a wrong count, since the loop below indexes the recorded boxes by the
        // expected number.
        ASSERT_EQ(presenter->boxes.size(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(presenter->boxes[i].kind, BoxKind::ErrorReport);
            EXPECT_EQ(presenter->boxes[i].caption, Application->Title());
            EXPECT_EQ(presenter->boxes[i].text, c.texts[i]);
            EXPECT_EQ(presenter->boxes[i].icon, BoxIcon::Error);
        }
    }
}

TEST_F(GuardTest, ReleasesAHeldMouseGrab) {
    QWidget widget;
    widget.show();
    widget.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &widget);
    // EAbort shows no box, so this also proves that the grab is released on the silent path. A
    // grab left behind would keep sending all mouse events to this one widget.
    Application->Guard([] { throw EAbort(); });
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

#if defined(__x86_64__)
// Stores the x87 control word, which holds the precision, the rounding mode and the fault masks
// used for long double arithmetic on this platform.
std::uint16_t x87ControlWord() {
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

TEST_F(GuardTest, RestoresTheFloatingPointSettingAfterAFault) {
    Application->Guard([] {
        // Under this setting x87 results are rounded to 53 bits, so long double arithmetic would
        // lose its extra precision if Guard left it in force.
        const std::uint16_t doublePrecision = 0x027F;
        asm volatile("fldcw %0" : : "m"(doublePrecision));
        throw EOverflow();
    });
    // 64-bit significand, round to nearest, faults masked.
    EXPECT_EQ(x87ControlWord() & 0x0F3F, 0x033F);
}
#endif

// The constructor throws after the QWidget base is built, so the base is destroyed again during
// unwinding and no finished form ever exists.
struct FailingForm : QWidget {
    explicit FailingForm(QWidget* parent) : QWidget(parent) { throw Exception("構築できません"); }
};

TEST_F(GuardTest, AStartUpFailureShowsOneBoxAndNoWindow) {
    // A junk address that is never dereferenced. Because it is not null, finding null afterwards
    // proves that the reference was reset and not merely left untouched.
    FailingForm* reference = reinterpret_cast<FailingForm*>(std::uintptr_t{1});
    Application->Guard([&] {
        Application->Initialize();
        Application->CreateForm(reference);
        Application->Run();
    });
    EXPECT_EQ(reference, nullptr);
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].caption, Application->Title());
    EXPECT_EQ(presenter->boxes[0].text, "構築できません.");
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible());
}

// What the real box shows, looked at while it is up and then dismissed.
struct ShownBox {
    QString caption;
    QString text;
    bool criticalIcon = false;
    QDialogButtonBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
    QRect geometry;
    QRect available;
    QTextEdit* textView = nullptr;  // valid only inside `look`
};

// Fills `shown` from the box that is up; a failed check leaves the rest out.
void lookAtBox(QDialog& box, ShownBox& shown, const std::function<void(const ShownBox&)>& look) {
    shown.caption = box.windowTitle();
    shown.modality = box.windowModality();
    // The frame geometry includes the title bar and borders, and the available geometry excludes
    // space reserved by the desktop, so containment means that the whole window can be reached.
    shown.geometry = box.frameGeometry();
    shown.available = box.screen()->availableGeometry();
    shown.textView = box.findChild<QTextEdit*>();
    // ASSERT macros return from the enclosing function without a value, which is why this function
    // is void and fills `shown` by reference.
    ASSERT_NE(shown.textView, nullptr);
    shown.text = shown.textView->toPlainText();
    const auto* buttons = box.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    shown.buttons = buttons->standardButtons();
    // A label does not tell which standard icon it shows, so the critical icon is rendered again
    // at the same size and pixel ratio and compared as an image. One matching label is enough.
    const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    const QImage critical = box.style()
                                ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box)
                                .pixmap(QSize(size, size), box.devicePixelRatio())
                                .toImage();
    for (const QLabel* label : box.findChildren<QLabel*>())
        shown.criticalIcon |= label->pixmap().toImage() == critical;
    if (look)
        look(shown);
}

// The timer is set before the call because show blocks in the dialog's event loop. It fires inside
// that loop, passes the box to `look`, and accepts it so that show returns. The references
// captured by the timer stay valid because the locals outlive the call.
ShownBox showBox(const MessageBoxRequest& request,
                 const std::function<void(const ShownBox&)>& look = {}) {
    QtMessagePresenter presenter;
    ShownBox shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        lookAtBox(*box, shown, look);
        box->accept();
    });
    presenter.show(request);
    return shown;
}

TEST(QtMessagePresenter, ShowsPlainTextWithOneOkButtonModally) {
    const ShownBox shown = showBox({BoxKind::ErrorReport, "Junction",
                                    "'<b>x</b>' は浮動小数点数ではありません.", BoxIcon::Error});
    // The tags come back as typed, so the text is not read as markup; rich text would have left
    // only the x.
    EXPECT_EQ(shown.text, "'<b>x</b>' は浮動小数点数ではありません.");
    EXPECT_TRUE(shown.criticalIcon);
    EXPECT_EQ(shown.buttons, QDialogButtonBox::Ok);
    EXPECT_EQ(shown.modality, Qt::ApplicationModal);
    EXPECT_EQ(shown.caption, "Junction");
}

TEST(QtMessagePresenter, TheWholeMessageIsReadableInABoxThatFitsOnTheScreen) {
    // A run of 3000 characters with no blank offers no word boundary, so the box can wrap it only
    // within the word.
    const QString field3000 = "x" + QString(2999, QLatin1Char('7'));
    struct Case {
        const char* name;
        QString text;
    } const cases[] = {
        {"short", "abc."},
        {"empty", ""},
        {"a 3,000-character field", "'" + field3000 + "' は浮動小数点数ではありません."},
        {"the longest field",
         "'" + QString(32767, QLatin1Char('9')) + "' は浮動小数点数ではありません."},
        {"Japanese without blanks", QString("浮動小数点数").repeated(400)},
        {"many short lines", QString("line\n").repeated(500)},
        {"a tab", "'x\t5' は浮動小数点数ではありません."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showBox({BoxKind::ErrorReport, "Junction", c.text, BoxIcon::Error},
                [&](const ShownBox& box) {
                    EXPECT_TRUE(box.available.contains(box.geometry))
                        << box.geometry.width() << "x" << box.geometry.height();
                    QTextEdit* view = box.textView;
                    // The box shows a tab as a blank. The text is copied first because replace
                    // changes the string in place.
                    EXPECT_EQ(view->toPlainText(), QString(c.text).replace('\t', ' '));
                    // No line is wider than the view: each wraps within it.
                    EXPECT_LE(view->document()->idealWidth(), view->viewport()->width());
                    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
                    // What does not fit can be scrolled to.
                    const double height = view->document()->size().height();
                    if (height > view->viewport()->height()) {
                        EXPECT_TRUE(view->verticalScrollBar()->isVisible());
                        // The scroll maximum plus one page must reach the end of the text, with
                        // one pixel allowed for rounding. For a text 1000 high in a view of 300,
                        // the maximum must be at least 699.
                        EXPECT_GE(view->verticalScrollBar()->maximum() + view->viewport()->height(),
                                  height - 1);
                    } else {
                        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
                    }
                    // A tab opens no wider gap than a blank.
                    const int tab = c.text.indexOf('\t');
                    if (tab >= 0) {
                        const QTextLine line =
                            view->document()->firstBlock().layout()->lineForTextPosition(tab);
                        // The distance between the cursor positions before and after the character
                        // is the width it takes up on the line.
                        const qreal gap = line.cursorToX(tab + 1) - line.cursorToX(tab);
                        EXPECT_LE(gap, QFontMetricsF(view->font()).horizontalAdvance(' ') + 0.5);
                    }
                });
    }
}

}  // namespace
}  // namespace junction
