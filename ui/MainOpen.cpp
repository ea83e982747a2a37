// Opening a pair of folders in the main window: the load and the upgrade, all or
// nothing.

#include "CheckTask.h"
#include "ConvertTask.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Main.h"
#include "MemoryPairs.h"
#include "OpenTask.h"
#include "ScreenText.h"
#include "WizardForms.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

constexpr int LogPage = 1;
// How often the status bar's progress is brought up to date during a load.
constexpr int ProgressIntervalMs = 100;
// The rows of the Progress page that one turn of the event loop adds while a load's
// sets come in.
constexpr std::size_t ProgressSlice = 4096;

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

// The log's first report, decoded for the screen in place of what the log showed, or its
// second report after it. Its repainting is off while it is cleared and the first report
// goes in, as a long first report would otherwise repaint line by line.
void ShowLog(QPlainTextEdit& logEdit, const MyParser::TLog& log,
             const MyParser::TCodePage& codePage, bool second) {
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

    if (!second) {
        logEdit.setUpdatesEnabled(false);
        logEdit.clear();
        if (log.begin() != secondReport) {
            logEdit.appendPlainText(decode(log.begin(), secondReport));
        }
        logEdit.setUpdatesEnabled(true);
    } else if (secondReport != log.end()) {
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
    if (openTask_ || convertTask_) {
        // One open at a time: the commands that open are off meanwhile, but a drop or a
        // reload question may still ask.
        TDialogs::Current().Beep();
        return false;
    }
    // The last open's sets are in: their findings come in first, so that the window is
    // whole again should this open be cancelled or fail.
    if (checkTask_) {
        checkTask_->Cancel();
        checkTask_->Wait();
        FinishChecks();
    }
    FinishBringIn();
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
    if (request.Mode == TOpenMode::Upgrade && request.FillFromMemory) {
        memory = std::make_unique<Memory::TTranslationMemory>(Memory::DefaultMemoryPath());
    }
    openRequest_ = request;
    openTask_ = new TOpenTask(
        {request.Mode == TOpenMode::Upgrade, FolderBytes(request.EnglishFolder),
         FolderBytes(request.LocalFolder), FolderBytes(request.PreviousEnglishFolder)},
        std::move(memory), loadObserver_, this);
    connect(openTask_, &TOpenTask::finished, this,
            [this] { RunHandler([this] { FinishOpen(); }); });
    ShowLoading(true);
    return true;
}

void TMainForm::WaitForOpen() {
    if (openTask_) {
        openTask_->Wait();
        FinishOpen();
    }
    if (convertTask_) {
        convertTask_->Wait();
        FinishConversion();
    }
    FinishBringIn();
    FinishSpelling();
}

void TMainForm::FinishBringIn() {
    for (;;) {
        while (!bringInSteps_.empty()) {
            RunBringInStep();
        }
        if (!checkTask_) {
            return;
        }
        checkTask_->Wait();
        FinishChecks();
    }
}

void TMainForm::CancelChecks() {
    if (!checkTask_) {
        return;
    }
    // Checks under way cannot stop halfway: their thread is waited for.
    delete std::exchange(checkTask_, nullptr);
    session_.StopExpectingChecks();
    if (!openTask_ && bringInSteps_.empty()) {
        EndLoad();
    }
}

void TMainForm::EndLoad() {
    bringingIn_ = false;
    ShowLoading(false);
    emit loadEnded();
}

void TMainForm::QueueFindingSteps() {
    bringInSteps_.emplace_back([this] {
        CountFindingKinds();
        progressList->clear();
        ProgressRows.clear();
    });
    // A pack of 18 000 files has as many rows (figure 5).
    const std::size_t files = session_.Checks().Progress.size();
    for (std::size_t from = 0; from < files; from += ProgressSlice) {
        bringInSteps_.emplace_back([this, from] { AddProgressRows(from, from + ProgressSlice); });
    }
    bringInSteps_.emplace_back([this] { bringingIn_ = false; });
}

void TMainForm::FinishChecks() {
    if (!checkTask_) {
        return;
    }
    TCheckTask* task = std::exchange(checkTask_, nullptr);
    // Not deleted here: this may run inside the task's own signal.
    disconnect(task, nullptr, this, nullptr);
    task->deleteLater();
    // The load ends after the last step; here when there is none left to take.
    struct TEndIfLast {
        TMainForm* form;
        ~TEndIfLast() {
            if (form->bringInSteps_.empty()) {
                form->EndLoad();
            }
        }
    } ended{this};
    std::optional<MyParser::TCheckResult> checks;
    try {
        checks = task->TakeChecks();
    } catch (...) {
        session_.StopExpectingChecks();
        throw;
    }
    // The key list's marks, the status bar's count and the Table follow at once; the
    // finding kinds and the Progress page a step a turn, and the spelling a slice a turn.
    const TSpellingLater spellingLater(*this);
    if (checks) {
        session_.TakeChecks(std::move(*checks));
    } else {
        // Cancelled before they began, for an open that may yet be cancelled itself:
        // the sets stay shown, and so must their findings.
        session_.StopExpectingChecks();
        CheckLocalFiles();
    }
    if (session_.CurrentWord() && session_.IsEnglishChanged(session_.CurrentWord())) {
        ShowEnglish(*session_.CurrentWord());
    }
    QueueFindingSteps();
    auto pairs = std::make_shared<Memory::TRawPairs>(task->TakePairs());
    bringInSteps_.emplace_back([this, pairs] { FeedMemory(std::move(*pairs)); });
    bringInTimer->start();
}

void TMainForm::CancelOpen() {
    CancelChecks();
    if (convertTask_) {
        // Waits for the converting thread's next file; the set it read stays as it was.
        delete std::exchange(convertTask_, nullptr);
        ShowLoading(false);
        emit loadEnded();
        return;
    }
    if (!openTask_ && !bringInSteps_.empty()) {
        // The sets are in already; only what would follow them onto the screen is left.
        bringInSteps_.clear();
        bringInTimer->stop();
        bringingIn_ = false;
        ShowLoading(false);
        emit loadEnded();
        return;
    }
    if (!openTask_) {
        return;
    }
    // Waits for the loading thread's next file or step; what it built goes with it.
    delete std::exchange(openTask_, nullptr);
    ShowLoading(false);
    emit loadEnded();
}

void TMainForm::FinishOpen() {
    if (!openTask_) {
        return;
    }
    TOpenTask* task = std::exchange(openTask_, nullptr);
    // Not deleted here: this may run inside the task's own signal.
    disconnect(task, nullptr, this, nullptr);
    task->deleteLater();
    std::optional<Session::TOpenedSets> sets;
    try {
        sets = task->TakeResult();
    } catch (...) {
        ShowLoading(false);
        emit loadEnded();
        throw;
    }
    if (!sets) {
        // cancelled: the window stays as it was
        ShowLoading(false);
        emit loadEnded();
        return;
    }
    // The sets are in from here on: there is nothing left to cancel.
    cancelLoadAction->setEnabled(false);
    bringingIn_ = true;
    const TOpenRequest request = openRequest_;
    auto log = std::make_shared<MyParser::TLog>(std::move(sets->Log));
    const bool showLog = request.Mode == TOpenMode::Upgrade || !sets->Result.AllFound();
    // Each report a step: a pack of 18 000 files can hold many lines of each.
    for (const bool second : {false, true}) {
        bringInSteps_.emplace_back([this, log, showLog, second] {
            // Decoded as the window shows the local set; after an upgrade that is the old
            // translation's code page once the set holds the old texts.
            ShowLog(*logEdit, *log, session_.Local()->CodePage(), second);
            if (second && showLog) {
                pages->setCurrentIndex(LogPage);
            }
        });
    }
    bringInSteps_.emplace_back([this] {
        // "Load last files" means the last folders that opened, also before this run
        // ends. The folders are open whether or not they could be stored.
        RunHandler([this] {
            WriteLangPaths(EnglishFolder(), LocalFolder());
            WritePreviousLangPath(PreviousEnglishFolder());
        });
    });
    bringInSteps_.emplace_back([this] { WatchFolders(); });
    bringInSteps_.emplace_back([this, request] {
        RunHandler([&request] { AddRecentFolders({request.EnglishFolder, request.LocalFolder}); });
    });
    // Started first, so that the load also ends when what follows throws.
    bringInTimer->start();
    const TSpellingLater spellingLater(*this);
    session_.Take(*sets);
    // The sets are read on both threads until the findings are in; the window changes
    // nothing of them meanwhile (the editors are read-only, the commands off).
    session_.ExpectChecks();
    checkTask_ = new TCheckTask(*session_.English(), *session_.Local(), session_.PreviousEnglish(),
                                checkObserver_, this);
    connect(checkTask_, &TCheckTask::finished, this,
            [this] { RunHandler([this] { FinishChecks(); }); });
    ShowLoadProgress();
    englishFolderEdit->setText(request.EnglishFolder);
    localFolderEdit->setText(request.LocalFolder);
    RefreshView();
    // No count of the sets that went stays shown.
    CountFindingKinds();
}

void TMainForm::RunBringInStep() {
    if (bringInSteps_.empty()) {
        bringInTimer->stop();
        return;
    }
    const std::function<void()> step = std::move(bringInSteps_.front());
    bringInSteps_.pop_front();
    if (bringInSteps_.empty()) {
        bringInTimer->stop();
    }
    struct TLast {
        TMainForm* form;
        bool last;
        ~TLast() {
            if (last) {
                form->EndLoad();
            }
        }
    } ended{this, bringInSteps_.empty() && !checkTask_};
    RunHandler(step);
}

bool TMainForm::Loading() const {
    return openTask_ != nullptr || checkTask_ != nullptr || convertTask_ != nullptr ||
           !bringInSteps_.empty();
}

const MyParser::TLoadProgress* TMainForm::TaskProgress() const {
    if (openTask_) {
        return &openTask_->Progress();
    }
    return convertTask_ ? &convertTask_->Progress() : nullptr;
}

void TMainForm::CreateLoadProgress() {
    loadProgressBar = new QProgressBar(this);
    loadProgressBar->setObjectName(QStringLiteral("loadProgressBar"));
    loadProgressBar->setTextVisible(true);
    cancelLoadButton = new QToolButton(this);
    cancelLoadButton->setObjectName(QStringLiteral("cancelLoadButton"));
    cancelLoadAction = new QAction(tr("Cancel"), this);
    cancelLoadAction->setObjectName(QStringLiteral("cancelLoadAction"));
    cancelLoadAction->setShortcut(QKeySequence(Qt::Key_Escape));
    cancelLoadAction->setToolTip(tr("Stop the load and keep what the window holds (Esc)"));
    cancelLoadAction->setEnabled(false);
    addAction(cancelLoadAction);
    cancelLoadButton->setDefaultAction(cancelLoadAction);
    cancelLoadButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Its size is that of its text also before it is first shown.
    cancelLoadButton->setMinimumSize(cancelLoadButton->sizeHint());
    cancelLoadButton->adjustSize();
    connect(cancelLoadAction, &QAction::triggered, this,
            [this] { RunHandler([this] { CancelOpen(); }); });
    statusBar()->addPermanentWidget(loadProgressBar);
    statusBar()->addPermanentWidget(cancelLoadButton);
    loadProgressBar->hide();
    cancelLoadButton->hide();
    loadProgressTimer = new QTimer(this);
    loadProgressTimer->setInterval(ProgressIntervalMs);
    connect(loadProgressTimer, &QTimer::timeout, this, [this] { ShowLoadProgress(); });
    bringInTimer = new QTimer(this);
    bringInTimer->setInterval(0);
    connect(bringInTimer, &QTimer::timeout, this, [this] { RunBringInStep(); });
}

void TMainForm::ShowLoading(bool loading) {
    loadProgressBar->setVisible(loading);
    cancelLoadButton->setVisible(loading);
    cancelLoadAction->setEnabled(loading);
    if (loading) {
        ShowLoadProgress();
        loadProgressTimer->start();
        // No edit may be made on the sets that the new ones replace, and no command
        // may work on them meanwhile; leaving the window, and looking, stay possible.
        valueEdit->setReadOnly(true);
        const QList<QAction*> always{exitAction, aboutAction, cancelLoadAction,
                                     suggestionsDock->toggleViewAction()};
        const QList<QAction*> menus = menuBar()->actions();
        for (QAction* action : findChildren<QAction*>()) {
            if (action->isEnabled() && !action->objectName().isEmpty() &&
                !always.contains(action) && !menus.contains(action)) {
                action->setEnabled(false);
                actionsOffWhileLoading_.push_back(action);
            }
        }
        for (QMenu* menu : {recentMenu, spellingLanguageMenu}) {
            if (menu->menuAction()->isEnabled()) {
                menu->menuAction()->setEnabled(false);
                actionsOffWhileLoading_.push_back(menu->menuAction());
            }
        }
        return;
    }
    loadProgressTimer->stop();
    valueEdit->setReadOnly(valueEditReadOnly_);
    for (QAction* action : std::exchange(actionsOffWhileLoading_, {})) {
        action->setEnabled(true);
    }
}

void TMainForm::ShowLoadProgress() {
    const MyParser::TLoadProgress* task = TaskProgress();
    if (!task) {
        if (checkTask_) {
            // Every file is read.
            loadProgressBar->setRange(0, 1);
            loadProgressBar->setValue(1);
            loadProgressBar->setFormat(tr("Checking the translation"));
        }
        return;
    }
    const MyParser::TLoadProgress& progress = *task;
    const auto found = static_cast<int>(std::min<std::size_t>(progress.FilesFound(), INT_MAX));
    const auto read = static_cast<int>(std::min<std::size_t>(progress.FilesRead(), INT_MAX));
    // Before the folders are listed the bar only says that something is under way.
    loadProgressBar->setRange(0, found);
    loadProgressBar->setValue(std::min(read, found));
    loadProgressBar->setFormat(
        tr("%1 of %2 files, %3 MB")
            .arg(read)
            .arg(found)
            .arg(static_cast<double>(progress.BytesRead()) / (1024.0 * 1024.0), 0, 'f', 1));
}

void TMainForm::SetValueEditReadOnly(bool readOnly) {
    valueEditReadOnly_ = readOnly;
    valueEdit->setReadOnly(readOnly || Loading());
}
