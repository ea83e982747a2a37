// The main window's watch over the open folders: files that another program changes
// while they are open are offered for reloading.

#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Main.h"

#include <QApplication>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

// Editors and version control replace a file in several steps; their reports are
// gathered for this long before the files are compared.
constexpr int GatherMs = 300;
// Paths watched in one turn of the event loop: a pack's 36,000 files take a few tenths
// of a second to watch, which would hold up the window's frames (figure 5), the more so
// while the load's checks run beside them (2000 paths took up to 130 ms a turn then).
constexpr int WatchSlice = 500;

QString FilePath(const MyParser::TLangFile& file) {
    return QFile::decodeName(QByteArray::fromStdString(file.Stamp.Path));
}

std::string PathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

void TMainForm::WatchFolders() {
    if (!folderWatcher) {
        folderWatcher = new QFileSystemWatcher(this);
        folderCheckTimer = new QTimer(this);
        folderCheckTimer->setSingleShot(true);
        folderCheckTimer->setInterval(GatherMs);
        watchSliceTimer = new QTimer(this);
        watchSliceTimer->setInterval(0);
        connect(folderWatcher, &QFileSystemWatcher::directoryChanged, this,
                [this] { FolderReported(); });
        connect(folderWatcher, &QFileSystemWatcher::fileChanged, this,
                [this](const QString& path) { FileReported(path); });
        connect(folderCheckTimer, &QTimer::timeout, this,
                [this] { RunHandler([this] { CheckFoldersOnDisk(); }); });
        connect(watchSliceTimer, &QTimer::timeout, this, [this] { WatchNextPaths(); });
    }
    DeclinedReloads.clear();
    ReportedFiles.clear();
    ReportedFolder = false;
    UnwatchedFiles.clear();
    if (const QStringList watched = folderWatcher->files() + folderWatcher->directories();
        !watched.isEmpty()) {
        folderWatcher->removePaths(watched);
    }
    PathsToWatch = QStringList{EnglishFolder(), LocalFolder()};
    for (const MyParser::TLangFiles* set : {session_.English(), session_.Local()}) {
        if (!set) {
            continue;
        }
        for (const MyParser::TLangFile* file : *set) {
            if (!file->Stamp.Path.empty()) {
                PathsToWatch << FilePath(*file);
            }
        }
    }
    PathsToWatch.removeDuplicates();
    WatchNextPaths();
}

void TMainForm::WatchNextPaths() {
    const QStringList slice = PathsToWatch.mid(0, WatchSlice);
    PathsToWatch.remove(0, slice.size());
    if (!slice.isEmpty()) {
        // A path that cannot be watched (a file of the sets not yet on disk) is looked at
        // when its folder changes.
        for (const QString& path : folderWatcher->addPaths(slice)) {
            UnwatchedFiles.insert(PathBytes(path));
        }
    }
    if (PathsToWatch.isEmpty()) {
        watchSliceTimer->stop();
    } else if (!watchSliceTimer->isActive()) {
        watchSliceTimer->start();
    }
}

void TMainForm::FileReported(const QString& path) {
    ReportedFiles.insert(PathBytes(path));
    folderCheckTimer->start();
}

void TMainForm::FolderReported() {
    ReportedFolder = true;
    folderCheckTimer->start();
}

void TMainForm::CheckFoldersOnDisk() {
    if (!session_.Local() || !session_.English() || ReloadQuestionOpen || Loading()) {
        return;
    }
    // Only the files the watcher named are looked at on disk, and, after a folder's report,
    // the files of the sets that the watch does not hold (those missing when it began).
    std::vector<const MyParser::TLangFile*> reported;
    for (const MyParser::TLangFiles* set : {session_.English(), session_.Local()}) {
        for (const MyParser::TLangFile* file : *set) {
            if (!file->Stamp.Path.empty() &&
                (ReportedFiles.count(file->Stamp.Path) ||
                 (ReportedFolder && UnwatchedFiles.count(file->Stamp.Path)))) {
                reported.push_back(file);
            }
        }
    }
    // A file replaced by a new one is watched no longer; it is watched again. One that is
    // gone is looked for when its folder changes.
    for (const MyParser::TLangFile* file : reported) {
        const QString path = FilePath(*file);
        if (folderWatcher->files().contains(path)) {
            continue;
        }
        if (QFile::exists(path) && folderWatcher->addPath(path)) {
            UnwatchedFiles.erase(file->Stamp.Path);
        } else {
            UnwatchedFiles.insert(file->Stamp.Path);
        }
    }
    if (session_.Local()->Modified) {
        // Asked about once the edits are saved (a save asks about each file it replaces).
        return;
    }
    if (QApplication::activeModalWidget()) {
        // Not in the middle of another dialog; asked once it is closed.
        folderCheckTimer->start();
        return;
    }
    ReportedFiles.clear();
    ReportedFolder = false;
    QStringList changed;
    std::map<std::string, std::pair<std::uint64_t, std::int64_t>> seen;
    for (const MyParser::TLangFile* file : reported) {
        if (!file->ChangedOnDisk()) {
            continue;
        }
        const MyParser::TFileStamp now = MyParser::StampOf(file->Stamp.Path, false);
        seen[file->Stamp.Path] = {now.Size, now.ModifiedNs};
        const auto declined = DeclinedReloads.find(file->Stamp.Path);
        if (declined == DeclinedReloads.end() ||
            declined->second != std::pair(now.Size, now.ModifiedNs)) {
            changed << FilePath(*file);
        }
    }
    if (changed.isEmpty()) {
        return;
    }
    changed.removeDuplicates();
    TDialogs::TAnswer answer;
    {
        // The question's own event loop may bring more reports meanwhile.
        const QScopedValueRollback asking(ReloadQuestionOpen, true);
        answer = TDialogs::Current().Ask(
            this,
            tr("Another program changed these files of the open folders:\n%1\n"
               "Reload the folders?")
                .arg(changed.join(QLatin1Char('\n'))),
            tr("Reload"));
    }
    if (answer == TDialogs::TAnswer::Yes) {
        OpenLangFolders(
            {TOpenMode::Load, EnglishFolder(), LocalFolder(), PreviousEnglishFolder()});
    } else {
        for (const auto& [path, state] : seen) {
            DeclinedReloads[path] = state;
        }
    }
}
