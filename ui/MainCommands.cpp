// The main window's commands: opening, saving, closing and searching.

#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Main.h"
#include "ScreenText.h"
#include "WizardForms.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <optional>

namespace {

std::string FolderBytes(const QString& folder) {
    return QFile::encodeName(folder).toStdString();
}

// text in the code page of set, or nothing when it holds a character the set's text
// cannot contain, so that no word of the set can match it.
std::optional<std::string> SearchBytes(const MyParser::TLangFiles& set, const QString& text) {
    try {
        return FromScreen(set.CodePage(), text);
    } catch (const MyParser::EEncodingError&) {
        return std::nullopt;
    }
}

} // namespace

void TMainForm::ShowWizard() {
    TWizardForm wizard(this);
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

void TMainForm::SaveFiles(const QString& folder, MyParser::TLangFiles* set, bool force) {
    if (!set) {
        // No local set loaded (the wizard was cancelled): nothing to write.
        return;
    }
    // Also after a failure: the files written before it are no longer modified.
    auto saved = [this] {
        CheckLocalFiles();
        MarkKeys();
        // A saved word reverts to what it was saved as from now on.
        std::erase_if(RevertValues, [](const auto& entry) { return !entry.first->Modified; });
        ShowModified();
    };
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
    MyParser::TSaveResult result;
    try {
        set->SaveToFolder(FolderBytes(folder), force, options, &result);
    } catch (...) {
        saved();
        LogSave(result);
        throw;
    }
    saved();
    LogSave(result);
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
    SaveFiles(localFolderEdit->text(), LocalFiles.get(), false);
}

void TMainForm::SaveAll() {
    SaveFiles(localFolderEdit->text(), LocalFiles.get(), true);
}

void TMainForm::ConvertCodePage() {
    if (!LocalFiles) {
        return;
    }
    const MyParser::TCodePage& current = LocalFiles->CodePage();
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
    // A conversion that fails throws before anything here has changed.
    std::unique_ptr<MyParser::TLangFiles> converted =
        MyParser::ConvertLangFiles(*LocalFiles, target->toStdString());
    // The converted set holds the same variables and words in the same order, so the
    // same entries show the same text again.
    const int variableRow = variableList->ItemIndex();
    const int keyRow = keyList->ItemIndex();
    ForgetLocalFiles();
    LocalFiles = std::move(converted);
    RefreshView();
    if (variableRow >= 0) {
        variableList->SetItemIndex(variableRow);
        FillKeys();
        keyList->SetItemIndex(keyRow);
        ShowWord();
    }
}

void TMainForm::Exit() {
    close();
}

bool TMainForm::FormCloseQuery() {
    return QuerySaveModified();
}

void TMainForm::FormClose() {
    // A failure to store the folders is shown, and the window closes all the same:
    // staying open would fail the same way at every further close, and the question
    // to save has already run.
    RunHandler([this] { WriteLangPaths(englishFolderEdit->text(), localFolderEdit->text()); });
    StorePlace();
    ForgetLocalFiles();
    LocalFiles.reset();
    OrgFiles.reset();
    PrevOrgFiles.reset();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    // A save that fails inside the question keeps the window open.
    RunHandler([this, &mayClose] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

MyParser::TLangFiles* TMainForm::SearchTarget() const {
    return findInLocalAction->isChecked() ? LocalFiles.get() : OrgFiles.get();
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
    const std::optional<std::string> bytes = SearchBytes(*target, key);
    if (const MyParser::TWordItem* word = bytes ? target->FindKey(*bytes) : nullptr) {
        SelectWord(word->Variable->Name, word->Key);
    }
}

void TMainForm::FindInValues() {
    MyParser::TLangFiles* target = SearchTarget();
    if (!LocalFiles || !target) {
        return;
    }
    QString text = FindText;
    if (!TDialogs::Current().InputQuery(tr("Find Value"), tr("Enter any text to find"), text)) {
        return;
    }
    FindText = text;
    const std::optional<std::string> bytes = SearchBytes(*target, FindText);
    if (const MyParser::TWordItem* word = bytes ? target->FindFirstValue(*bytes) : nullptr) {
        SelectWord(word->Variable->Name, word->Key);
    } else {
        TDialogs::Current().ShowMessage(tr("Not found"));
    }
}

void TMainForm::FindNextValue() {
    MyParser::TLangFiles* target = SearchTarget();
    if (!LocalFiles || !target) {
        return;
    }
    if (FindText.isEmpty()) {
        FindInValues();
        return;
    }
    const std::optional<std::string> bytes = SearchBytes(*target, FindText);
    if (const MyParser::TWordItem* word = bytes ? target->FindNextValue(*bytes) : nullptr) {
        SelectWord(word->Variable->Name, word->Key);
    } else {
        TDialogs::Current().ShowMessage(tr("End of search"));
    }
}
