#pragma once

#include <QCoreApplication>
#include <QString>

namespace junction {

// Where Qt's own translations are installed (Debian's qt6-translations-l10n).
QString qtTranslationsFolder();

// Gives Qt's own texts (dialog buttons, the file dialog) in Japanese, as every window of the
// program is Japanese whatever the user's locale. Returns false when the translation is not
// installed; Qt's texts then stay English.
bool installQtTranslations(QCoreApplication& application);

}  // namespace junction
