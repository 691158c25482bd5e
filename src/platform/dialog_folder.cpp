#include "platform/dialog_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace junction {

namespace {

const char* const kFolderKey = "dialogs/lastFolder";

// One settings file for every front end of the program, in the platform's place for a user's
// settings (~/.config/<organisation>/ on Linux).
QSettings programSettings() {
    return QSettings(QSettings::UserScope, QCoreApplication::organizationName(),
                     QStringLiteral("settings"));
}

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

}  // namespace

QString dialogStartFolder() {
    const QString remembered = programSettings().value(kFolderKey).toString();
    if (isFolder(remembered))
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return isFolder(documents) ? documents : QDir::homePath();
}

void rememberDialogFolder(const QString& chosenFile) {
    if (chosenFile.isEmpty())
        return;
    programSettings().setValue(kFolderKey, QFileInfo(chosenFile).absolutePath());
}

}  // namespace junction
