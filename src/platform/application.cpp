#include "platform/application.h"

#include <QEvent>
#include <QLocale>

#include "platform/application_title.h"
#include "platform/numbers/floating_point.h"
#include "platform/qt_translations.h"
#include "platform/report_text.h"

// Resources of a static library are registered by name, outside any namespace.
static void registerPlatformResources() {
    Q_INIT_RESOURCE(platform);
}

namespace junction {

TApplication* Application = nullptr;

namespace {

const char* const kOutOfMemoryMessage = "メモリが不足しています";

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), presenter_(std::make_unique<QtMessagePresenter>()) {
    registerPlatformResources();
    ensureFloatingPointModel();
    exeName_ = applicationFilePath();
    title_ = applicationTitleFromPath(exeName_);
    // The task switcher groups and names windows by the application; the main window keeps its
    // own caption.
    setApplicationName(title_);
    // Where the user's settings of every front end of the program are kept.
    setOrganizationName(QStringLiteral("junction"));
    // A desktop that goes by the desktop entry (Wayland) finds the menu entry and its icon.
    setDesktopFileName(QStringLiteral(JUNCTION_APP_ID));
    setWindowIcon(QIcon(QStringLiteral(":/junction/icon.png")));
    installQtTranslations(*this);
    ReadLocaleSettings();
    Application = this;
}

TApplication::~TApplication() {
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        delete *it;
    forms_.clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::adoptForm(QWidget* form) {
    forms_.push_back(form);
    if (!mainForm_) {
        mainForm_ = form;
        form->winId();
    }
}

void TApplication::Run() {
    if (mainForm_)
        mainForm_->show();
    exec();
}

void TApplication::Terminate() {
    quit();
}

void TApplication::Guard(const std::function<void()>& action) {
    ensureFloatingPointModel();
    try {
        action();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

void TApplication::HandleException(std::exception_ptr error) {
    // A fault leaves the floating-point unit as the next command needs it.
    ensureFloatingPointModel();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // The box is shown after the handlers below have finished with the exception.
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        message = e.message();
    } catch (const std::bad_alloc&) {
        message = kOutOfMemoryMessage;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    ShowException(Exception(std::move(message)));
}

void TApplication::ShowException(const Exception& error) {
    presenter_->show({BoxKind::ErrorReport, title_,
                      QString::fromStdString(reportText(error.message())), BoxIcon::Error});
}

void TApplication::ShowMathError(const std::string& text) {
    presenter_->show({BoxKind::MathError, executableFileName(exeName_),
                      QString::fromStdString(text), BoxIcon::Error});
}

void TApplication::SetPresenter(std::unique_ptr<MessagePresenter> presenter) {
    presenter_ = std::move(presenter);
}

void TApplication::ReadLocaleSettings() {
    separators_ = numberSeparatorsOf(QLocale());
    emit LocaleSettingsChanged();
}

bool TApplication::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        ReadLocaleSettings();
    return QApplication::event(event);
}

void RunGuarded(const std::function<void()>& action) {
    if (Application) {
        Application->Guard(action);
    } else {
        action();
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

}  // namespace junction
