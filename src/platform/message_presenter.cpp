#include "platform/message_presenter.h"

#include "platform/dialog_folder.h"
#include "platform/file_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <memory>

namespace junction {

namespace {

// The text wraps at half the screen's width (at most 640 pixels) and scrolls beyond half its
// height, so that the box fits on the screen whatever the message's length.
QSize textLimits(const QScreen* screen) {
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    return {std::clamp(available.width() / 2, 1, 640), std::max(available.height() / 2, 1)};
}

// A tab shows as the gap of one space, not as a jump to a distant tab stop.
QString shownText(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return shown;
}

// The message: plain text that wraps between words or, in a run too long for a line, anywhere,
// on the box's own background; it can be selected and copied, and scrolls when it is long.
QTextEdit* messageText(const QString& message, QWidget* box) {
    auto* text = new QTextEdit(box);
    text->setReadOnly(true);
    text->setAcceptRichText(false);
    text->setFrameShape(QFrame::NoFrame);
    text->viewport()->setAutoFillBackground(false);
    text->setLineWrapMode(QTextEdit::WidgetWidth);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text->setTabChangesFocus(true);
    text->setFocusPolicy(Qt::ClickFocus);
    text->document()->setDocumentMargin(0);
    text->setPlainText(shownText(message));

    // As wide as the widest line up to the limit, as high as the wrapped text up to the limit.
    const QSize limits = textLimits(box->screen());
    const std::unique_ptr<QTextDocument> measure(text->document()->clone());
    measure->setTextWidth(-1);
    const int width =
        std::clamp(static_cast<int>(std::ceil(measure->idealWidth())), 1, limits.width());
    measure->setTextWidth(width);
    const int height = static_cast<int>(std::ceil(measure->size().height()));
    const int scrollBar = height > limits.height() ? text->style()->pixelMetric(
                                                         QStyle::PM_ScrollBarExtent, nullptr, text)
                                                   : 0;
    text->setFixedSize(width + scrollBar, std::min(height, limits.height()));
    return text;
}

}  // namespace

void QtMessagePresenter::show(const MessageBoxRequest& request) {
    // The math-error box has no owner; the error report box belongs over the active window.
    QWidget* owner = request.kind == BoxKind::ErrorReport ? QApplication::activeWindow() : nullptr;
    QDialog box(owner);
    box.setWindowTitle(request.caption);
    box.setWindowModality(Qt::ApplicationModal);
    QStyle* style = box.style();

    auto* icon = new QLabel(&box);
    const int iconSize = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    icon->setPixmap(style->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box)
                        .pixmap(QSize(iconSize, iconSize), box.devicePixelRatio()));
    // Messages quote what the user typed: they are shown as plain text, never read as markup.
    QTextEdit* text = messageText(request.text, &box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    buttons->setCenterButtons(style->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, &box));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);

    auto* layout = new QGridLayout(&box);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(text, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    buttons->button(QDialogButtonBox::Ok)->setFocus();

    if (request.kind == BoxKind::MathError) {
        // Brought to the foreground even though no window owns it.
        box.show();
        box.raise();
        box.activateWindow();
    }
    box.exec();
}

SaveFileAnswer QtMessagePresenter::askSaveFileName(const SaveFileRequest& request,
                                                   const DialogFolder& folder) {
    const auto dialog = makeFileDialog(QApplication::activeWindow(), request.caption,
                                       request.filters, QFileDialog::AcceptSave);
    dialog->setDirectory(folder.start.isEmpty() ? dialogStartFolder() : folder.start);
    dialog->selectFile(request.suggestedName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    SaveFileAnswer answer;
    answer.path = dialog->selectedFiles().front();
    answer.filter =
        std::max<int>(0, static_cast<int>(request.filters.indexOf(dialog->selectedNameFilter())));
    if (folder.remember)
        rememberDialogFolder(answer.path);
    return answer;
}

QString QtMessagePresenter::askOpenFileName(const OpenFileRequest& request,
                                            const DialogFolder& folder) {
    const auto dialog = makeFileDialog(QApplication::activeWindow(), request.caption,
                                       request.filters, QFileDialog::AcceptOpen);
    dialog->setDirectory(folder.start.isEmpty() ? dialogStartFolder() : folder.start);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    const QString path = dialog->selectedFiles().front();
    if (folder.remember)
        rememberDialogFolder(path);
    return path;
}

QStringList QtMessagePresenter::askOpenFileNames(const OpenFileRequest& request,
                                                 const DialogFolder& folder) {
    const auto dialog = makeFileDialog(QApplication::activeWindow(), request.caption,
                                       request.filters, QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setDirectory(folder.start.isEmpty() ? dialogStartFolder() : folder.start);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    const QStringList paths = dialog->selectedFiles();
    if (folder.remember)
        rememberDialogFolder(paths.front());
    return paths;
}

}  // namespace junction
