#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace junction {

// Follows the file the window shows while an instrument may still be writing it: tells when
// its changes pause (to read its complete lines), and when a file whose last line has no line
// end has rested (to read that line too). A file written anew under the same name, renamed over
// or deleted and written again later, is followed still.
class FileFollower : public QObject {
    Q_OBJECT

public:
    explicit FileFollower(QObject* parent = nullptr);
    // Nothing is told after this.
    ~FileFollower() override;

    // Follows this file, and no other; an empty path follows none.
    void Follow(const QString& path);
    // The file was read up to a last line without its line end: that line is read once the
    // file has rested.
    void LastLineOpen();

signals:
    // Read the file again: its complete lines only while it may still be written, else whole.
    void Changed(bool completeLinesOnly);

private:
    void changed();

    QString path_;
    QFileSystemWatcher watcher_;
    QTimer changeTimer_;
    QTimer finishedTimer_;
};

}  // namespace junction
