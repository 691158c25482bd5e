#pragma once

#include <QString>

namespace junction {

// The application title from the executable's path: the file name, cut at its first ".", every
// character after the first in lower case. "/opt/JUNCTION.BIN" gives "Junction".
QString applicationTitleFromPath(const QString& executablePath);

// The executable's file name exactly as in its path, extension and case included.
QString executableFileName(const QString& executablePath);

}  // namespace junction
