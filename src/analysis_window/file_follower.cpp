#include "analysis_window/file_follower.h"

#include <QFileInfo>

namespace junction {

namespace {

// Changes to a file that is being written come in bursts: it is read once they pause.
constexpr int kChangePauseMilliseconds = 500;
// A file left this long with a last line that has no line end is finished: that line is read.
constexpr int kFinishedMilliseconds = 2000;

}  // namespace

FileFollower::FileFollower(QObject* parent) : QObject(parent) {
    changeTimer_.setSingleShot(true);
    changeTimer_.setInterval(kChangePauseMilliseconds);
    finishedTimer_.setSingleShot(true);
    finishedTimer_.setInterval(kFinishedMilliseconds);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
        // A file written anew (saved by renaming) is another file to the watcher: watched again.
        if (!watcher_.files().contains(path) && QFileInfo::exists(path))
            watcher_.addPath(path);
        changed();
    });
    // A file deleted and written again later is seen from its folder.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString&) {
        if (!path_.isEmpty() && !watcher_.files().contains(path_) && QFileInfo(path_).isFile()) {
            watcher_.addPath(path_);
            changed();
        }
    });
    connect(&changeTimer_, &QTimer::timeout, this, [this] { emit Changed(true); });
    connect(&finishedTimer_, &QTimer::timeout, this, [this] { emit Changed(false); });
}

FileFollower::~FileFollower() {
    changeTimer_.stop();
    finishedTimer_.stop();
}

void FileFollower::Follow(const QString& path) {
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    changeTimer_.stop();
    finishedTimer_.stop();
    path_ = path;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        watcher_.addPath(path);
        watcher_.addPath(QFileInfo(path).absolutePath());
    }
}

void FileFollower::LastLineOpen() {
    finishedTimer_.start();
}

void FileFollower::changed() {
    changeTimer_.start();
    finishedTimer_.stop();
}

}  // namespace junction
