/*
 * Reads and writes a few values in one settings file of the user. Functions that load or store
 * open their own QSettings object, so no value is cached here between calls. A missing key comes
 * back as an empty text, list or byte array. Paths are made absolute before they are stored, since
 * the next run may start in another folder.
 */
#include "analysis_window/remembered_settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace junction {

namespace {

// The program's one settings file (~/.config/junction/settings.conf), shared with the other
// windows.
QSettings programSettings() {
    return QSettings(QSettings::UserScope, QCoreApplication::organizationName(),
                     QStringLiteral("settings"));
}

const char* const kPermittivity = "analysisWindow/permittivity";
const char* const kAreaValue = "analysisWindow/areaValue";
const char* const kAreaUnit = "analysisWindow/areaUnit";
const char* const kTemperature = "analysisWindow/temperature";
const char* const kGeometry = "analysisWindow/geometry";
const char* const kRecentFilesKey = "analysisWindow/recentFiles";
const char* const kOpenFolder = "analysisWindow/openFolder";
const char* const kSaveFolder = "analysisWindow/saveFolder";

std::string stored(const QSettings& settings, const char* key) {
    return settings.value(key).toString().toStdString();
}

}  // namespace

RememberedSample rememberedSample() {
    const QSettings settings = programSettings();
    return {stored(settings, kPermittivity), stored(settings, kAreaValue),
            stored(settings, kAreaUnit), stored(settings, kTemperature)};
}

void rememberSample(const SettingTexts& texts, const SettingsReading& reading) {
    QSettings settings = programSettings();
    // A text with a problem is skipped and the value stored before stays, so one wrong field does
    // not cost the others.
    if (reading.problem(Setting::Permittivity).empty())
        settings.setValue(kPermittivity, QString::fromStdString(texts.permittivity));
    // Value and unit are stored together, since a new number beside an older unit would mean
    // another area.
    if (reading.problem(Setting::Area).empty()) {
        settings.setValue(kAreaValue, QString::fromStdString(texts.areaValue));
        settings.setValue(kAreaUnit, QString::fromStdString(texts.areaUnit));
    }
    if (reading.problem(Setting::Temperature).empty())
        settings.setValue(kTemperature, QString::fromStdString(texts.temperature));
}

QStringList measuredDataFilters() {
    return {QStringLiteral("すべてのファイル (*)"),
            QStringLiteral("測定データ (*.csv *.tsv *.txt *.dat *.cv)")};
}

QString rememberedFolder(FolderUse use) {
    const QString folder =
        programSettings().value(use == FolderUse::Open ? kOpenFolder : kSaveFolder).toString();
    // A folder that has gone since it was stored counts as none: the caller gets an empty string.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void rememberFolder(FolderUse use, const QString& file) {
    if (file.isEmpty())
        return;
    programSettings().setValue(use == FolderUse::Open ? kOpenFolder : kSaveFolder,
                               QFileInfo(file).absolutePath());
}

QByteArray rememberedGeometry() {
    return programSettings().value(kGeometry).toByteArray();
}

void rememberGeometry(const QByteArray& geometry) {
    programSettings().setValue(kGeometry, geometry);
}

QStringList recentFiles() {
    return programSettings().value(kRecentFilesKey).toStringList().mid(0, kRecentFiles);
}

// Paths are compared as texts, so the new one must be absolute like those stored. A new path on a
// list of 8 makes 9 and the last is dropped; a path that was third moves to the front and the
// count stays 8.
QStringList withRecentFile(QStringList files, const QString& path) {
    files.removeAll(path);
    files.prepend(path);
    return files.mid(0, kRecentFiles);
}

void rememberRecentFile(const QString& path) {
    QSettings settings = programSettings();
    settings.setValue(kRecentFilesKey,
                      withRecentFile(settings.value(kRecentFilesKey).toStringList(),
                                     QFileInfo(path).absoluteFilePath()));
}

}  // namespace junction
