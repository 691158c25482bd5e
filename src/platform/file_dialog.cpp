#include "platform/file_dialog.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QMimeDatabase>

namespace junction {

namespace {

// Icons and type texts from what a stat() tells and from the file name, never from contents.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot())
            return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }

    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QStringLiteral("フォルダー");
        if (info.isSymLink() && !info.exists())
            return QStringLiteral("ショートカット");
        if (!info.isFile())
            return QStringLiteral("特殊ファイル");  // pipes, sockets, devices
        const QList<QMimeType> byName = mimeTypes_.mimeTypesForFileName(info.fileName());
        if (byName.isEmpty())
            return QStringLiteral("ファイル");
        const QMimeType& first = byName.front();
        return first.comment().isEmpty() ? first.name() : first.comment();
    }

private:
    QMimeDatabase mimeTypes_;
};

// Keeps the provider as long as the dialog that uses it.
class IconProviderHolder final : public QObject {
public:
    explicit IconProviderHolder(QObject* owner) : QObject(owner) {}
    NameOnlyIconProvider provider;
};

}  // namespace

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const QString& caption,
                                            const QStringList& filters,
                                            QFileDialog::AcceptMode mode) {
    auto dialog = std::make_unique<QFileDialog>(parent, caption);
    // The options come first: the widgets and the model of Qt's own dialog are made on the way.
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontUseCustomDirectoryIcons);
    auto* holder = new IconProviderHolder(dialog.get());
    dialog->setIconProvider(&holder->provider);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                        : QFileDialog::ExistingFile);
    dialog->setNameFilters(filters);
    return dialog;
}

}  // namespace junction
