// Opening a pair of folders in the main window: the load and the upgrade, all or
// nothing.

#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Main.h"
#include "MemoryPairs.h"
#include "ScreenText.h"
#include "WizardForms.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>

namespace {

constexpr int LogPage = 1;

std::string FolderBytes(const QString& folder) {
    return QFile::encodeName(folder).toStdString();
}

// Refuses a folder box's text that names no existing folder: a missing folder would
// load as an empty set, and every English word would then look untranslated.
void CheckFolder(const QString& folder, bool english, bool previousEnglish = false) {
    const QString box = previousEnglish ? TMainForm::tr("Previous English Folder")
                        : english       ? TMainForm::tr("English Lang Folder")
                                        : TMainForm::tr("Local Lang Folder");
    if (folder.isEmpty()) {
        throw EFolderError(TMainForm::tr("%1: no folder is given").arg(box).toStdString(), english,
                           previousEnglish);
    }
    if (!QFileInfo(folder).isDir()) {
        throw EFolderError(
            TMainForm::tr("%1: \"%2\" is not an existing folder").arg(box, folder).toStdString(),
            english, previousEnglish);
    }
}

// The log, decoded for the screen. Its repainting is off while it is cleared and the
// first report goes in, as a long first report would otherwise repaint line by line.
void ShowLog(QPlainTextEdit& logEdit, const MyParser::TLog& log,
             const MyParser::TCodePage& codePage) {
    auto decode = [&codePage](auto first, auto last) {
        QStringList lines;
        for (auto line = first; line != last; ++line) {
            lines << ToScreen(codePage, *line);
        }
        return lines.join(QLatin1Char('\n'));
    };
    // The second report begins below its header and the empty line under it.
    const auto secondReport =
        log.begin() + static_cast<std::ptrdiff_t>(std::min(
                          log.SectionHeader(MyParser::LogSection::NewWords) + 2, log.size()));

    logEdit.setUpdatesEnabled(false);
    logEdit.clear();
    if (log.begin() != secondReport) {
        logEdit.appendPlainText(decode(log.begin(), secondReport));
    }
    logEdit.setUpdatesEnabled(true);
    if (secondReport != log.end()) {
        logEdit.appendPlainText(decode(secondReport, log.end()));
    }
}

} // namespace

QString TMainForm::EnglishFolder() const {
    return QFile::decodeName(QByteArray::fromStdString(session_.EnglishFolder()));
}

QString TMainForm::LocalFolder() const {
    return QFile::decodeName(QByteArray::fromStdString(session_.LocalFolder()));
}

QString TMainForm::PreviousEnglishFolder() const {
    return QFile::decodeName(QByteArray::fromStdString(session_.PreviousEnglishFolder()));
}

bool TMainForm::QuerySaveModified(const QString& question) {
    if (!session_.Modified()) {
        return true;
    }
    switch (TDialogs::Current().Ask(this, question, tr("Save"))) {
    case TDialogs::TAnswer::Yes:
        SaveLocalSet(false);
        return true;
    case TDialogs::TAnswer::No:
        return true;
    case TDialogs::TAnswer::Cancel:
        break;
    }
    return false;
}

bool TMainForm::OpenLangFolders(const TOpenRequest& request) {
    CheckFolder(request.EnglishFolder, true);
    CheckFolder(request.LocalFolder, false);
    if (!request.PreviousEnglishFolder.isEmpty()) {
        CheckFolder(request.PreviousEnglishFolder, false, true);
    }
    if (!QuerySaveModified(
            tr("The translation has unsaved changes. Save them before opening other folders?"))) {
        return false;
    }

    // The memory is opened before anything is loaded: one that cannot be used stops the
    // upgrade at once, naming its file.
    std::unique_ptr<Memory::TTranslationMemory> memory;
    std::optional<MyParser::TMemoryFill> fill;
    if (request.Mode == TOpenMode::Upgrade && request.FillFromMemory) {
        memory = std::make_unique<Memory::TTranslationMemory>(Memory::DefaultMemoryPath());
        fill = Memory::FillFrom(*memory);
    }
    MyParser::TLog log;
    const MyParser::TReportResult result =
        session_.Open({request.Mode == TOpenMode::Upgrade, FolderBytes(request.EnglishFolder),
                       FolderBytes(request.LocalFolder),
                       FolderBytes(request.PreviousEnglishFolder), fill ? &*fill : nullptr},
                      log);
    englishFolderEdit->setText(request.EnglishFolder);
    localFolderEdit->setText(request.LocalFolder);
    // Decoded as the window shows the local set; after an upgrade that is the old
    // translation's code page once the set holds the old texts.
    ShowLog(*logEdit, log, session_.Local()->CodePage());
    RefreshView();
    if (request.Mode == TOpenMode::Upgrade || !result.AllFound()) {
        pages->setCurrentIndex(LogPage);
    }
    // "Load last files" means the last folders that opened, also before this run ends.
    // The folders are open whether or not they could be stored.
    RunHandler([this] {
        WriteLangPaths(EnglishFolder(), LocalFolder());
        WritePreviousLangPath(PreviousEnglishFolder());
    });
    WatchFolders();
    RunHandler([&request] { AddRecentFolders({request.EnglishFolder, request.LocalFolder}); });
    FeedMemory();
    return true;
}
