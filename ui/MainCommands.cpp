// The main window's commands: opening, saving, closing and searching.

#include "ConvertTask.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Main.h"
#include "MemoryPairs.h"
#include "ScreenText.h"
#include "Settings.h"
#include "WizardForms.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

std::string FolderBytes(const QString& folder) {
    return QFile::encodeName(folder).toStdString();
}

} // namespace

void TMainForm::ShowWizard() {
    TWizardForm wizard(this,
                       [this](const TOpenRequest& request) { return OpenLangFolders(request); });
    wizard.exec();
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !Activated) {
        // The wizard's modal loop runs once the activation has been delivered, not
        // inside its delivery.
        QTimer::singleShot(0, this, [this] { RunHandler([this] { FormActivate(); }); });
    }
}

void TMainForm::FormActivate() {
    if (Activated) {
        return;
    }
    // Set first: the activation that follows the wizard's closing must not reopen it.
    Activated = true;
    if (StartRequest) {
        OpenLangFolders(*StartRequest);
        return;
    }
    ShowWizard();
}

void TMainForm::SaveLocalSet(bool force) {
    // A file that another program changed since it was read is replaced only when the
    // user says so; else it stays as it is on disk, and the edits of it unsaved.
    MyParser::TSaveOptions options;
    options.OnChangedFile = [this](const MyParser::TLangFile&, const std::string& path) {
        const TDialogs::TAnswer answer = TDialogs::Current().Ask(
            this,
            tr("\"%1\" was changed by another program since Verbilo read it.\n"
               "Overwrite it with your edits? No leaves it as it is on disk and "
               "your edits of it unsaved.")
                .arg(QFile::decodeName(QByteArray::fromStdString(path))),
            tr("Save"));
        return answer == TDialogs::TAnswer::Yes ? MyParser::TChangedFileAnswer::Overwrite
                                                : MyParser::TChangedFileAnswer::Skip;
    };
    // The window never waits for another program saving into the folder: the user is
    // told who holds it, and the edits stay marked for a later save.
    options.WaitForFolder = false;
    // The files this save is to write, to tell how many it wrote and to hand them to the
    // memory.
    std::vector<const MyParser::TLangFile*> toWrite;
    if (session_.Local()) {
        for (const MyParser::TLangFile* file : *session_.Local()) {
            if (force || file->Modified) {
                toWrite.push_back(file);
            }
        }
    }
    MyParser::TSaveResult result;
    try {
        session_.Save(force, options, &result);
    } catch (...) {
        LogSave(result);
        throw;
    }
    LogSave(result);
    for (const MyParser::TLangFile* added : result.Added) {
        if (std::find(toWrite.begin(), toWrite.end(), added) == toWrite.end()) {
            toWrite.push_back(added);
        }
    }
    const auto saved =
        std::count_if(toWrite.begin(), toWrite.end(),
                      [](const MyParser::TLangFile* file) { return !file->Modified; });
    ShowStatus(saved == 0 && toWrite.empty() ? tr("Nothing to save")
                                             : tr("Saved %n files", "", static_cast<int>(saved)));
    // The memory takes what the save wrote.
    std::erase_if(toWrite, [](const MyParser::TLangFile* file) { return file->Modified; });
    if (session_.English() && !toWrite.empty()) {
        FeedMemory(Memory::RawPairsOf(*session_.English(), *session_.Local(), &toWrite));
    }
}

void TMainForm::LogSave(const MyParser::TSaveResult& result) {
    if (!result.BackupFolder.empty()) {
        logEdit->appendPlainText(
            QStringLiteral("The files this save replaced were first copied into \"%1\".")
                .arg(QFile::decodeName(QByteArray::fromStdString(result.BackupFolder))));
    }
    for (const MyParser::TLangFile* file : result.Added) {
        if (file->Modified) {
            continue; // the save failed before it
        }
        logEdit->appendPlainText(
            QStringLiteral("Added \"%1\", new in the English files.")
                .arg(QFile::decodeName(QByteArray::fromStdString(file->FileName))));
    }
    for (const MyParser::TLangFile* file : result.Skipped) {
        logEdit->appendPlainText(
            QStringLiteral("Not saved, as another program changed it: \"%1\".")
                .arg(QFile::decodeName(QByteArray::fromStdString(file->FileName))));
    }
}

void TMainForm::SaveModified() {
    SaveLocalSet(false);
}

void TMainForm::SaveAll() {
    SaveLocalSet(true);
}

void TMainForm::SaveAs() {
    if (!session_.Local()) {
        return;
    }
    const std::optional<QString> chosen =
        TDialogs::Current().BrowseFolder(this, tr("Save the translation into"), LocalFolder());
    if (!chosen) {
        return;
    }
    const std::string folder = FolderBytes(*chosen);
    const MyParser::TSaveAsTarget target =
        MyParser::InspectSaveAsTarget(folder, session_.EnglishFolder());
    if (target.IsEnglishFolder) {
        TDialogs::Current().ShowError(
            tr("\"%1\" is the English folder: the translation cannot be saved there.")
                .arg(*chosen));
        return;
    }
    if (!target.LanguageFiles.empty() &&
        TDialogs::Current().Ask(this,
                                tr("\"%1\" holds language files already. Replace them with "
                                   "this translation?")
                                    .arg(*chosen),
                                tr("Save As")) != TDialogs::TAnswer::Yes) {
        return;
    }
    session_.SaveAs(folder);
    localFolderEdit->setText(*chosen);
    ShowStatus(tr("Saved the translation into \"%1\"").arg(*chosen));
    RunHandler([this] { WriteLangPaths(EnglishFolder(), LocalFolder()); });
    // The same translation, spelled as it was in its old folder.
    RunHandler([this] { WriteSpellingLanguage(LocalFolder(), SpellingLanguage); });
    WatchFolders();
    RunHandler([this] { AddRecentFolders({EnglishFolder(), LocalFolder()}); });
}

void TMainForm::ConvertCodePage() {
    if (!session_.Local()) {
        return;
    }
    if (Loading()) {
        // The command is off meanwhile, but its shortcut may still have been queued.
        TDialogs::Current().Beep();
        return;
    }
    const MyParser::TCodePage& current = session_.Local()->CodePage();
    QStringList names;
    int preselected = 0;
    for (std::string_view name : MyParser::ForumCodePages) {
        if (MyParser::TCodePage(std::string(name)).SameAs(current)) {
            preselected = static_cast<int>(names.size());
        }
        names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    }
    const std::optional<QString> target = TDialogs::Current().ChooseItem(
        this, tr("Convert"),
        tr("Convert the local files from %1 to").arg(QString::fromStdString(current.Name())),
        names, preselected);
    if (!target) {
        return;
    }
    convertTask_ =
        new TConvertTask(session_.PlanConversion(target->toStdString()), loadObserver_, this);
    connect(convertTask_, &TConvertTask::finished, this,
            [this] { RunHandler([this] { FinishConversion(); }); });
    ShowLoading(true);
}

void TMainForm::FinishConversion() {
    if (!convertTask_) {
        return;
    }
    TConvertTask* task = std::exchange(convertTask_, nullptr);
    // Not deleted here: this may run inside the task's own signal.
    disconnect(task, nullptr, this, nullptr);
    task->deleteLater();
    Session::TConvertedLocal converted;
    try {
        converted = task->TakeResult();
    } catch (...) {
        ShowLoading(false);
        emit loadEnded();
        throw;
    }
    // The converted set holds the same variables and words in the same order, so the
    // same entries show the same text again.
    const int variableRow = variableList->ItemIndex();
    const int keyRow = keyList->ItemIndex();
    const TSpellingLater spellingLater(*this);
    if (!session_.TakeConversion(task->Planned(), converted)) {
        // cancelled: the window stays as it was
        ShowLoading(false);
        emit loadEnded();
        return;
    }
    if (freeing_.joinable()) {
        freeing_.join();
    }
    freeing_ = std::jthread([old = std::move(converted)]() mutable { old = {}; });
    // As after an open, the rest of the variable list, the finding kinds and the Progress
    // page follow a step a turn, and the conversion ends after them.
    cancelLoadAction->setEnabled(false);
    bringingIn_ = true;
    bringInTimer->start();
    const std::size_t stepsBefore = bringInSteps_.size();
    RefreshView();
    const auto slices = static_cast<std::ptrdiff_t>(bringInSteps_.size() - stepsBefore);
    QueueFindingSteps();
    ShowStatus(tr("Converted to %1, not saved yet")
                   .arg(QString::fromStdString(session_.Local()->CodePage().Name())));
    auto showAgain = [this, variableRow, keyRow] {
        variableList->SetItemIndex(variableRow);
        FillKeys();
        keyList->SetItemIndex(keyRow);
        ShowWord();
    };
    if (variableRow < 0) {
        return;
    }
    if (variableRow < variableList->count()) {
        showAgain();
        return;
    }
    // The row is not listed yet: the word shows again once the variable list's slices,
    // which RefreshView put first, are in.
    bringInSteps_.insert(bringInSteps_.begin() + slices, showAgain);
}

void TMainForm::Exit() {
    close();
}

bool TMainForm::FormCloseQuery() {
    return QuerySaveModified(tr("Files was changed, save before exit?"));
}

void TMainForm::FormClose() {
    // A failure to store the folders is shown, and the window closes all the same:
    // staying open would fail the same way at every further close, and the question
    // to save has already run.
    RunHandler([this] { WriteLangPaths(EnglishFolder(), LocalFolder()); });
    StorePlace();
    session_.Close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (convertTask_) {
        // The conversion reads the local set, which the question's save would write: it
        // stops first, and the set stays as it was.
        CancelOpen();
    }
    bool mayClose = false;
    // A save that fails inside the question keeps the window open.
    RunHandler([this, &mayClose] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // New sets that are in already are remembered as the folders open, without waiting
    // for their findings; a load still under way is dropped with the window.
    CancelChecks();
    FinishBringIn();
    CancelOpen();
    FormClose();
    event->accept();
}

MyParser::TLangFiles* TMainForm::SearchTarget() const {
    return findInLocalAction->isChecked() ? session_.Local() : session_.English();
}

void TMainForm::FindKey() {
    MyParser::TLangFiles* target = SearchTarget();
    if (!target) {
        return;
    }
    QString key;
    if (!TDialogs::Current().InputQuery(tr("Find"), tr("Enter Key name"), key)) {
        return;
    }
    if (const MyParser::TWordItem* word =
            Session::TEditSession::FindKey(*target, key.toStdU16String())) {
        SelectWord(word->Variable->Name, word->Key);
    }
}

void TMainForm::FindInValues() {
    MyParser::TLangFiles* target = SearchTarget();
    if (!session_.Local() || !target) {
        return;
    }
    QString text = FindText;
    if (!TDialogs::Current().InputQuery(tr("Find Value"), tr("Enter any text to find"), text)) {
        return;
    }
    FindText = text;
    if (const MyParser::TWordItem* word =
            Session::TEditSession::FindValue(*target, FindText.toStdU16String(), false)) {
        SelectWord(word->Variable->Name, word->Key);
    } else {
        TDialogs::Current().ShowMessage(tr("Not found"));
    }
}

void TMainForm::FindNextValue() {
    MyParser::TLangFiles* target = SearchTarget();
    if (!session_.Local() || !target) {
        return;
    }
    if (FindText.isEmpty()) {
        FindInValues();
        return;
    }
    if (const MyParser::TWordItem* word =
            Session::TEditSession::FindValue(*target, FindText.toStdU16String(), true)) {
        SelectWord(word->Variable->Name, word->Key);
    } else {
        TDialogs::Current().ShowMessage(tr("End of search"));
    }
}
