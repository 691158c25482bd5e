#include "platform/application.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>
#include <cstdint>
#include <stdexcept>

#include "platform/application_title.h"
#include "support/recording_presenter.h"

namespace junction {
namespace {

using testing::RecordingPresenter;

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
    EXPECT_EQ(Application->Title(), applicationTitleFromPath(QApplication::applicationFilePath()));
}

TEST(Application, CarriesItsOwnIconForEveryWindow) {
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes().value(0), QSize(32, 32));
    QWidget window;
    EXPECT_EQ(window.windowIcon().cacheKey(), icon.cacheKey());
}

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
        presenter->boxes.clear();
        Application->Guard(c.action);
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
    Application->Guard([] { throw EAbort(); });
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

#if defined(__x86_64__)
std::uint16_t x87ControlWord() {
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

TEST_F(GuardTest, RestoresTheFloatingPointSettingAfterAFault) {
    Application->Guard([] {
        const std::uint16_t doublePrecision = 0x027F;
        asm volatile("fldcw %0" : : "m"(doublePrecision));
        throw EOverflow();
    });
    // 64-bit significand, round to nearest, faults masked.
    EXPECT_EQ(x87ControlWord() & 0x0F3F, 0x033F);
}
#endif

struct FailingForm : QWidget {
    explicit FailingForm(QWidget* parent) : QWidget(parent) { throw Exception("構築できません"); }
};

TEST_F(GuardTest, AStartUpFailureShowsOneBoxAndNoWindow) {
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

TEST(QtMessagePresenter, ShowsPlainTextWithOneOkButtonModally) {
    QtMessagePresenter presenter;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
    QString caption;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        format = box->textFormat();
        icon = box->icon();
        buttons = box->standardButtons();
        modality = box->windowModality();
        caption = box->windowTitle();
        box->accept();
    });
    presenter.show({BoxKind::ErrorReport, "Junction", "'<b>x</b>' は浮動小数点数ではありません.",
                    BoxIcon::Error});
    EXPECT_EQ(text, "'<b>x</b>' は浮動小数点数ではありません.");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(caption, "Junction");
}

}  // namespace
}  // namespace junction
