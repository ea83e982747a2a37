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

QString FilePath(const MyParser::TLangFile& file) {
    return QFile::decodeName(QByteArray::fromStdString(file.Stamp.Path));
}

} // namespace

void TMainForm::WatchFolders() {
    if (!folderWatcher) {
        folderWatcher = new QFileSystemWatcher(this);
        folderCheckTimer = new QTimer(this);
        folderCheckTimer->setSingleShot(true);
        folderCheckTimer->setInterval(GatherMs);
        connect(folderWatcher, &QFileSystemWatcher::directoryChanged, folderCheckTimer,
                qOverload<>(&QTimer::start));
        connect(folderWatcher, &QFileSystemWatcher::fileChanged, folderCheckTimer,
                qOverload<>(&QTimer::start));
        connect(folderCheckTimer, &QTimer::timeout, this,
                [this] { RunHandler([this] { CheckFoldersOnDisk(); }); });
    }
    DeclinedReloads.clear();
    if (const QStringList watched = folderWatcher->files() + folderWatcher->directories();
        !watched.isEmpty()) {
        folderWatcher->removePaths(watched);
    }
    QStringList paths{EnglishFolder(), LocalFolder()};
    for (const MyParser::TLangFiles* set : {session_.English(), session_.Local()}) {
        if (!set) {
            continue;
        }
        for (const MyParser::TLangFile* file : *set) {
            if (!file->Stamp.Path.empty()) {
                paths << FilePath(*file);
            }
        }
    }
    paths.removeDuplicates();
    folderWatcher->addPaths(paths);
}

void TMainForm::CheckFoldersOnDisk() {
    if (!session_.Local() || !session_.English() || ReloadQuestionOpen || Loading()) {
        return;
    }
    // A file replaced by a new one is watched no longer; it is watched again.
    for (const MyParser::TLangFiles* set : {session_.English(), session_.Local()}) {
        for (const MyParser::TLangFile* file : *set) {
            if (!file->Stamp.Path.empty() && !folderWatcher->files().contains(FilePath(*file)) &&
                QFile::exists(FilePath(*file))) {
                folderWatcher->addPath(FilePath(*file));
            }
        }
    }
    if (session_.Local()->Modified) {
        return;
    }
    if (QApplication::activeModalWidget()) {
        // Not in the middle of another dialog; asked once it is closed.
        folderCheckTimer->start();
        return;
    }
    QStringList changed;
    std::map<std::string, std::pair<std::uint64_t, std::int64_t>> seen;
    for (const MyParser::TLangFiles* set : {session_.English(), session_.Local()}) {
        for (const MyParser::TLangFile* file : set->ChangedOnDisk()) {
            const MyParser::TFileStamp now = MyParser::StampOf(file->Stamp.Path, false);
            seen[file->Stamp.Path] = {now.Size, now.ModifiedNs};
            const auto declined = DeclinedReloads.find(file->Stamp.Path);
            if (declined == DeclinedReloads.end() ||
                declined->second != std::pair(now.Size, now.ModifiedNs)) {
                changed << FilePath(*file);
            }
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
