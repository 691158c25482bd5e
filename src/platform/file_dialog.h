#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <memory>

namespace junction {

// A file dialog of the program, not yet shown. Listing a folder never opens its files: Qt's own
// dialog (a desktop's native one is beyond these settings), whose icons and type texts go by the
// entries' names and kinds. Qt's default guesses types from contents, and reading a file such as
// /proc/kmsg or a pipe blocks the window for good.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const QString& caption,
                                            const QStringList& filters,
                                            QFileDialog::AcceptMode mode);

}  // namespace junction
