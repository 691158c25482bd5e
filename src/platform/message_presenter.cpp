#include "platform/message_presenter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <algorithm>

namespace junction {

void QtMessagePresenter::show(const MessageBoxRequest& request) {
    // The math-error box has no owner; the error report box belongs over the active window.
    QWidget* owner = request.kind == BoxKind::ErrorReport ? QApplication::activeWindow() : nullptr;
    QMessageBox box(QMessageBox::Critical, request.caption, request.text, QMessageBox::Ok, owner);
    // Messages quote what the user typed: never let it be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    if (request.kind == BoxKind::MathError) {
        // Brought to the foreground even though no window owns it.
        box.show();
        box.raise();
        box.activateWindow();
    }
    box.exec();
}

SaveFileAnswer QtMessagePresenter::askSaveFileName(const SaveFileRequest& request) {
    QString selected = request.filters.value(0);
    SaveFileAnswer answer;
    answer.path = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), request.caption, request.suggestedName,
        request.filters.join(QStringLiteral(";;")), &selected);
    answer.filter = std::max<int>(0, static_cast<int>(request.filters.indexOf(selected)));
    return answer;
}

}  // namespace junction
