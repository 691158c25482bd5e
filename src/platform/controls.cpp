#include "platform/controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>

#include "platform/application.h"

namespace junction {

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, &TButton::clicked);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries the keypad modifier; with any other modifier Enter is not ours.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::clicked() {
    if (!onClick_)
        return;
    // No exception may cross Qt's signal machinery: the guard reports it here.
    RunGuarded([this] { onClick_(this); });
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        selectAll();
    }
}

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    adjustSize();
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // Always shown: besides being what the box is, a bar that appears later would relayout
    // every line of a long log.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent enter(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), event->count());
        QPlainTextEdit::keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemo::insertFromMimeData(const QMimeData* source) {
    if (source->hasText() && source->text().contains(QChar::LineSeparator)) {
        QMimeData text;
        text.setText(source->text().replace(QChar::LineSeparator, QChar::LineFeed));
        QPlainTextEdit::insertFromMimeData(&text);
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

TForm::TForm(QWidget* parent) : QScrollArea(parent), client_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The window's face is the button face, also where the window is larger than the controls.
    setBackgroundRole(QPalette::Button);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);
    client_->setBackgroundRole(QPalette::Button);
    client_->setAutoFillBackground(true);
    setWidget(client_);
    // The scroll area itself is no stop of the Tab key: the controls are.
    setFocusPolicy(Qt::NoFocus);
}

void TForm::SetControlExtent(const QSize& extent) {
    client_->resize(extent);
}

}  // namespace junction
