#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "analysis_window/setting_texts.h"

namespace junction {

// What the analysis window keeps between runs, in the program's settings file: the settings a
// user types for every file (the sample's permittivity, area and temperature), the window's
// place and size, and the files opened last.
struct RememberedSample {
    std::string permittivity;
    std::string areaValue;
    std::string areaUnit;
    std::string temperature;
};

RememberedSample rememberedSample();
// Remembers the texts of the sample's settings that the command line would take.
void rememberSample(const SettingTexts& texts, const SettingsReading& reading);

// The measured files' filters of the open dialog: every file first, for files of any name.
QStringList measuredDataFilters();

// The window's own dialog folders: opening data and saving results each start where they did
// last (at first where any dialog of the program did).
enum class FolderUse { Open, Save };
QString rememberedFolder(FolderUse use);
// Remembers the folder of a file opened or written.
void rememberFolder(FolderUse use, const QString& file);

QByteArray rememberedGeometry();
void rememberGeometry(const QByteArray& geometry);

// Newest first, at most kRecentFiles.
inline constexpr int kRecentFiles = 8;
QStringList recentFiles();
// Puts the file first (once), as an absolute path.
void rememberRecentFile(const QString& path);
// The list with the file first and without its other places, at most kRecentFiles long.
QStringList withRecentFile(QStringList files, const QString& path);

}  // namespace junction
