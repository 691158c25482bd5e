#include "platform/application_title.h"

namespace junction {

QString executableFileName(const QString& executablePath) {
    const qsizetype slash = executablePath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? executablePath : executablePath.mid(slash + 1);
}

QString applicationTitleFromPath(const QString& executablePath) {
    QString title = executableFileName(executablePath);
    const qsizetype dot = title.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        title.truncate(dot);
    if (title.isEmpty())
        return title;
    // The first character keeps its case; a surrogate pair counts as one character.
    const qsizetype first = title.at(0).isHighSurrogate() && title.size() > 1 ? 2 : 1;
    return title.left(first) + title.mid(first).toLower();
}

}  // namespace junction
