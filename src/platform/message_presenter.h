#pragma once

#include <QString>
#include <QStringList>

namespace junction {

enum class BoxKind {
    // An error that left a handler: owned by the application, shown over the active window.
    ErrorReport,
    // The square root's own report: no owner, brought to the foreground.
    MathError,
};

enum class BoxIcon { Error };

struct MessageBoxRequest {
    BoxKind kind;
    QString caption;
    QString text;
    BoxIcon icon;
};

// Asks for the name of a file to save: the platform's file dialog.
struct SaveFileRequest {
    QString caption;
    QString suggestedName;
    // "PNG 画像 (*.png)" and the like; the first is chosen at the start.
    QStringList filters;
};

struct SaveFileAnswer {
    QString path;  // empty when the user cancelled
    int filter = 0;
};

// Asks for an existing file to open: the platform's file dialog.
struct OpenFileRequest {
    QString caption;
    // "測定データ (*.txt *.csv)" and the like; the first is chosen at the start.
    QStringList filters;
};

// Where a file dialog opens, for a window that keeps folders of its own: empty, the folder any
// dialog used last. remember: whether the chosen file's folder becomes that shared folder (a
// caller that remembers its own folder once the file is written says no).
struct DialogFolder {
    QString start;
    bool remember = true;
};

// Shows the program's message boxes and file dialogs. Every box goes through one presenter, so
// that tests can see what a box would show without running a modal loop.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Returns when the user has dismissed the box.
    virtual void show(const MessageBoxRequest& request) = 0;
    // Returns when the user has chosen a file name or cancelled.
    virtual SaveFileAnswer askSaveFileName(const SaveFileRequest& request,
                                           const DialogFolder& folder = {}) = 0;
    // The chosen file's path, or empty when the user cancelled.
    virtual QString askOpenFileName(const OpenFileRequest& request,
                                    const DialogFolder& folder = {}) = 0;
    // Several existing files at once; empty when the user cancelled. A presenter that picks one
    // file only answers with that one.
    virtual QStringList askOpenFileNames(const OpenFileRequest& request,
                                         const DialogFolder& folder = {}) {
        const QString path = askOpenFileName(request, folder);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
};

// The real boxes: modal to the application, plain text only, one OK button. The box fits on the
// screen with the whole message: long lines wrap, anywhere if need be, and a long text scrolls.
// The file dialogs open in the folder last used and never read files to list a folder.
class QtMessagePresenter final : public MessagePresenter {
public:
    void show(const MessageBoxRequest& request) override;
    SaveFileAnswer askSaveFileName(const SaveFileRequest& request,
                                   const DialogFolder& folder = {}) override;
    QString askOpenFileName(const OpenFileRequest& request,
                            const DialogFolder& folder = {}) override;
    QStringList askOpenFileNames(const OpenFileRequest& request,
                                 const DialogFolder& folder = {}) override;
};

}  // namespace junction
