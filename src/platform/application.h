#pragma once

#include <QApplication>
#include <QIcon>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/locale_settings.h"
#include "platform/message_presenter.h"

namespace junction {

// The application object: title, main form, event loop, and the guard that turns an escaping
// exception into the error report box. Exactly one exists; `Application` points to it.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // From the executable's file name; the program never changes it.
    const QString& Title() const { return title_; }
    // The executable's full path.
    const QString& ExeName() const { return exeName_; }

    void Initialize() {}

    // Creates a form of class T into reference, which is set as soon as the object is allocated
    // and reset to null if construction fails. The first form created becomes the main form;
    // its window is created at once, still hidden. The application owns its forms.
    template <class T>
    void CreateForm(T*& reference);

    QWidget* MainForm() const { return mainForm_; }

    // Shows the main form and runs the event loop until it is closed.
    void Run();
    void Terminate();

    // Runs one piece of event handling (a click, a paint, a start-up step). An exception that
    // escapes it is reported and goes no further.
    void Guard(const std::function<void()>& action);
    // The report policy for the exception being handled: release a held mouse grab, stay
    // silent for EAbort, show the error report box for anything else.
    void HandleException(std::exception_ptr error);
    // The error report box: the message with the full-stop rule, captioned with the title.
    void ShowException(const Exception& error);
    // The math-error box, captioned with the executable's file name; returns when dismissed.
    void ShowMathError(const std::string& text);

    MessagePresenter& Presenter() { return *presenter_; }
    void SetPresenter(std::unique_ptr<MessagePresenter> presenter);

    // The user's regional number settings, read at start-up and at every locale change.
    const NumberSeparators& Separators() const { return separators_; }
    void ReadLocaleSettings();

signals:
    void LocaleSettingsChanged();

protected:
    bool event(QEvent* event) override;
    // A backstop only: handlers run inside Guard and let nothing escape.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void adoptForm(QWidget* form);

    QString exeName_;
    QString title_;
    QWidget* mainForm_ = nullptr;
    std::vector<QWidget*> forms_;
    std::unique_ptr<MessagePresenter> presenter_;
    NumberSeparators separators_;
};

extern TApplication* Application;

// Runs one piece of a widget's event handling inside the application's guard; without an
// application object (a widget used on its own) it simply runs.
void RunGuarded(const std::function<void()>& action);

template <class T>
void TApplication::CreateForm(T*& reference) {
    void* memory = ::operator new(sizeof(T));
    reference = static_cast<T*>(memory);
    T* form = nullptr;
    try {
        form = new (memory) T(nullptr);
    } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    adoptForm(form);
}

}  // namespace junction
