// The program's file dialogs: listing a folder never opens a file in it, and every dialog opens
// in the folder last used, also in the next run.
#include "platform/file_dialog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialog_folder.h"
#include "platform/message_presenter.h"

namespace junction {
namespace {

// Every open of a file (not a folder) in one folder, as the kernel reports it.
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch() {
        if (fd_ >= 0)
            close(fd_);
    }
    bool Ready() const { return fd_ >= 0; }

    // The names of the files opened or read since the last call.
    std::vector<std::string> Opened() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (!(event->mask & IN_ISDIR) && event->len > 0)
                    names.emplace_back(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int fd_ = -1;
};

// Notices a reader blocked on opening the pipe, and lets it go with an empty pipe, so that a
// dialog that opens it fails this test instead of hanging it.
class PipeReaderProbe {
public:
    explicit PipeReaderProbe(std::string path)
        : path_(std::move(path)), thread_([this] { Run(); }) {}
    ~PipeReaderProbe() {
        stop_ = true;
        thread_.join();
    }
    bool SawReader() const { return sawReader_; }

private:
    void Run() {
        while (!stop_) {
            // Opening for writing without blocking succeeds only while a reader has it open.
            const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                sawReader_ = true;
                close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string path_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> sawReader_ = false;
    std::thread thread_;
};

void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// A folder of entries whose types Qt would guess from their contents: names without a known
// extension, a pipe that blocks whoever opens it, and files of plain types.
TEST(FileDialog, ListingAFolderOpensNoFileInIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString root = folder.path();
    writeFile(root + "/notes", "V C\n-1 2e-12\n");
    writeFile(root + "/measurement.dat", "%PDF-1.4\n");
    writeFile(root + "/table.csv", "1,2\n");
    writeFile(root + "/README", "#!/bin/sh\n");
    ASSERT_TRUE(QDir(root).mkdir("sub"));
    const std::string pipe = (root + "/pipe").toStdString();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The pipe is gathered with the rest but not shown: a dialog lists no special files.
    const QStringList entries = {"README", "measurement.dat", "notes", "sub", "table.csv"};

    OpenWatch watch(root);
    ASSERT_TRUE(watch.Ready());
    PipeReaderProbe probe(pipe);

    const auto dialog = makeFileDialog(nullptr, "開く", {"すべて (*)"}, QFileDialog::AcceptOpen);
    dialog->setViewMode(QFileDialog::Detail);  // the type column too
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    bool loaded = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded,
                     [&](const QString& path) { loaded = loaded || QDir(path) == QDir(root); });
    // The event loop keeps turning while the folder is listed.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);

    dialog->setDirectory(root);
    dialog->show();
    QElapsedTimer waited;
    waited.start();
    while (!loaded && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(loaded);

    // Everything a view can ask of each entry: names, icons, sizes, types, dates.
    const QModelIndex parent = model->index(root);
    QStringList listed;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        listed << model->index(row, 0, parent).data().toString();
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            index.data(Qt::DisplayRole);
            index.data(Qt::DecorationRole);
            index.data(Qt::ToolTipRole);
        }
    }
    const QModelIndex first = model->index(0, 0, parent);
    model->fileIcon(first);
    model->type(first);
    waited.restart();
    while (waited.elapsed() < 200)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    dialog->hide();

    listed.sort();
    EXPECT_EQ(listed, entries);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
    EXPECT_FALSE(probe.SawReader());
    EXPECT_EQ(dialog->iconProvider()->type(QFileInfo(root + "/pipe")), "特殊ファイル");
    EXPECT_EQ(model->type(model->index(root + "/sub")), "フォルダー");
    EXPECT_EQ(model->type(model->index(root + "/notes")), "ファイル");

    // The watch does see a type guessed from contents.
    QMimeDatabase().mimeTypeForFile(root + "/notes");
    EXPECT_EQ(watch.Opened(), (std::vector<std::string>{"notes", "notes"}));
}

// The dialogs of the real presenter, answered while they are up.
class DialogFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingsFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        ASSERT_TRUE(QDir(first.path()).mkdir("a"));
        ASSERT_TRUE(QDir(first.path()).mkdir("b"));
    }

    // While the next dialog is up: notes the folder it shows, then chooses `file` (or cancels).
    void answerNextDialog(const QString& file) {
        QTimer::singleShot(0, [this, file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shownFolders.push_back(dialog->directory().absolutePath());
            if (file.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(file);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }

    QTemporaryDir settingsFolder;
    QTemporaryDir first;
    QtMessagePresenter presenter;
    std::vector<QString> shownFolders;
};

TEST_F(DialogFolderTest, EachDialogOpensInTheFolderLastUsedAlsoInTheNextRun) {
    const QString a = first.path() + "/a", b = first.path() + "/b";
    writeFile(b + "/data.txt", "0 1e-12\n");

    // The first dialog ever: the documents or home folder, not the working folder.
    answerNextDialog(a + "/chart.csv");
    const SaveFileAnswer saved =
        presenter.askSaveFileName({"データを保存", "chart.csv", {"CSV (*.csv)"}});
    EXPECT_EQ(saved.path, a + "/chart.csv");
    ASSERT_EQ(shownFolders.size(), 1u);
    EXPECT_NE(shownFolders[0], QDir::currentPath());
    EXPECT_TRUE(shownFolders[0] == QDir::homePath() || shownFolders[0].startsWith(QDir::homePath()))
        << shownFolders[0].toStdString();

    // The open dialog starts where the save dialog ended, and the other way round.
    answerNextDialog(b + "/data.txt");
    EXPECT_EQ(presenter.askOpenFileName({"測定データを開く", {"テキスト (*.txt)"}}),
              b + "/data.txt");
    answerNextDialog({});
    EXPECT_EQ(presenter.askSaveFileName({"画像を保存", "chart.png", {"PNG (*.png)"}}).path, "");
    ASSERT_EQ(shownFolders.size(), 3u);
    EXPECT_EQ(shownFolders[1], a);
    EXPECT_EQ(shownFolders[2], b);

    // A cancelled dialog changes nothing; the folder is in the settings file a next run reads.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    EXPECT_EQ(dialogStartFolder(), b);
    QSettings next(
        settingsFolder.path() + "/" + QCoreApplication::organizationName() + "/settings.conf",
        QSettings::IniFormat);
    EXPECT_EQ(next.value("dialogs/lastFolder").toString(), b);

    // A remembered folder that is gone falls back to the first choice.
    ASSERT_TRUE(QDir(b).removeRecursively());
    EXPECT_EQ(dialogStartFolder(), shownFolders[0]);
}

}  // namespace
}  // namespace junction
