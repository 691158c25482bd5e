#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <functional>
#include <string>

namespace junction {

// The sender of an event.
using TObject = QObject;

// A click handler: takes the sender, returns nothing.
using TNotifyEvent = std::function<void(TObject* sender)>;

// A push button whose click runs its handler inside the application's guard.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);
    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

protected:
    // Enter on the focused button clicks it, as Space does; no button is a default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void clicked();
    TNotifyEvent onClick_;
};

// A single-line text box; entering it by keyboard selects its whole text.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);
    // The text exactly as typed, as UTF-8.
    std::string Text() const { return text().toStdString(); }
    void SetText(const QString& text) { setText(text); }
    void Clear() { clear(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A caption that sizes itself to its text; never interprets markup.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
};

// A multi-line text box with a vertical scroll bar and wrapping lines; the user may type in it.
class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);

protected:
    // The text holds ordinary line breaks only: Shift+Enter breaks the line as Enter does, and a
    // soft line break (U+2028) in pasted or dropped text becomes an ordinary one. A soft break
    // at the end would look like a line break without being one to the log's append rule.
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

// A top-level window whose client area scrolls when it is smaller than the controls, which
// never move. Controls are children of ClientArea().
class TForm : public QScrollArea {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);
    QWidget* ClientArea() const { return client_; }
    // The extent of the controls: the scrollable size of the client area.
    void SetControlExtent(const QSize& extent);

private:
    QWidget* client_;
};

}  // namespace junction
