#pragma once

// The main window: the two language sets, the lists of variables and keys, the local
// and English editors of the selected word, and the menu commands.

#include "EditSession.h"
#include "ListBox.h"
#include "MyParser.h"
#include "OpenRequest.h"
#include "PersonalWords.h"
#include "Speller.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class QAction;
class QFileSystemWatcher;
class QProgressBar;
class TCheckTask;
class TOpenTask;
class TConvertTask;
class QTimer;
class QActionGroup;
class QComboBox;
class QDockWidget;
class TSuggestionsPanel;
class TReplaceDialog;
namespace Memory {
class TMemoryFeeder;
struct TRawPairs;
} // namespace Memory
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStatusBar;
class TSpellHighlighter;
class QTableView;
class QTabWidget;
class QToolButton;
class TTranslationModel;
class TAnchorLayout;
class QTreeWidget;

class TMainForm : public QMainWindow, private Session::TSessionListener {
    Q_OBJECT
public:
    // A window that shows session, which its owner keeps for longer, and asks the user
    // what the session's operations need to know.
    explicit TMainForm(Session::TEditSession& session, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The one entry point that opens a pair of folders in the window, for the wizard and
    // every other way of opening. In order: both folders must exist (EFolderError,
    // nothing asked); a modified local set is offered for saving with the close
    // question (Cancel answers false, a failed save throws its error); the new sets
    // are then built on a thread of their own while the window goes on, its editors
    // read-only and the commands on the sets off, a progress bar and Cancel (Escape)
    // in the status bar. Only when all of the open succeeded do the new sets replace
    // the window's sets, the folder boxes, the log and the view, and the folders are
    // remembered (also among the recent ones); a failure is shown, and a failed or
    // cancelled open leaves the window exactly as it was. The new sets and their first
    // word show before their findings, which are made on a thread of their own while the
    // editors stay read-only; loadEnded follows once they are in, or at once after a
    // failed or cancelled open. Answers whether the open started; false also while
    // another one loads (the checks of the last one are waited for instead).
    bool OpenLangFolders(const TOpenRequest& request);
    // Whether an open (its checks included) or a conversion (File, Convert) is under way.
    // A conversion runs as an open does: on a thread of its own, the editors read-only and
    // the commands on the sets off meanwhile, with the same progress bar and Cancel, and
    // the converted set replaces the local one only once it is whole.
    bool Loading() const;
    // Tells observer, on the loading threads, of each file the next loads read: for tests
    // and benchmarks that follow a load.
    void ObserveLoads(std::function<void(const MyParser::TLoadProgress&)> observer) {
        loadObserver_ = std::move(observer);
    }
    // Told on the checks' thread before the checks of each open begin.
    void ObserveChecks(std::function<void(const MyParser::TLoadProgress&)> observer) {
        checkObserver_ = std::move(observer);
    }
    // Makes the Table page's rows now where they wait for the page to be shown.
    void BringTableUpToDate();
    // Waits, without the events going on, for the open or the conversion under way and
    // brings its sets in, their spelling joined; throws the sets' error when a file
    // cannot be read.
    void WaitForOpen();
    // Opens the two folders at the first activation in place of the wizard (the
    // command line's folders).
    void OpenAtStart(const QString& englishFolder, const QString& localFolder);
    // Keeps the open wizard from coming up by itself at the first activation, for a
    // caller that opens the folders its own way.
    void SkipStartWizard() { Activated = true; }
    // Puts the window where it was last closed, or the first time over two thirds of the
    // screen, centred, within the screen it is on in either case.
    void RestorePlace();
    // Offers to open folder, dropped onto the window, as the local folder beside the
    // English folder in use (or else the remembered one). Answers whether it was opened.
    bool OfferDroppedFolder(const QString& folder);
    // Brings the window in line with the session's sets, opened or given to it by other
    // means than the window's own, and shows their first word.
    void RefreshView();
    // Selects and shows the listed word of variableName and key, letter case ignored.
    void SelectWord(const std::string& variableName, const std::string& key);
    // Remembers where the window is, for RestorePlace.
    void StorePlace() const;

signals:
    // An open that OpenLangFolders started, or a conversion, has ended: its sets came in,
    // or it failed or was cancelled.
    void loadEnded();

private:
    // Components, each with its object name equal to the member's name, by which tests
    // and tools find them.
    QWidget* clientArea;
    QLabel* englishFolderLabel;
    QLineEdit* englishFolderEdit;
    QLabel* localFolderLabel;
    QLineEdit* localFolderEdit;
    QTabWidget* pages;
    QWidget* wordsPage;
    QLabel* variableLabel;
    QLabel* keyLabel;
    QLineEdit* wordNameEdit;
    TListBox* variableList;
    TListBox* keyList;
    QLabel* englishValueLabel;
    QPlainTextEdit* englishValueEdit;
    QLabel* localValueLabel;
    // Says why the shown word is read-only or why typed text was not stored.
    QLabel* valueNoticeLabel;
    QPlainTextEdit* valueEdit;
    QWidget* logPage;
    QPlainTextEdit* logEdit;
    // How far each local file is, on the page after the log.
    QWidget* progressPage;
    QTreeWidget* progressList;
    // The whole translation as one table with a filter, on the page after the progress.
    QWidget* tablePage;
    QLineEdit* tableFilterEdit;
    // A filter button for each state of a word, in the order of the states.
    std::vector<QToolButton*> tableStateButtons;
    // Keeps the words whose English text is the filter's text, and no other.
    QToolButton* tableExactButton;
    // Keeps the words with findings of one kind; each kind present, with its count.
    QComboBox* tableKindCombo;
    QLabel* tableCountLabel;
    QTableView* tableView;
    TTranslationModel* tableModel;

    // What the last command did, the shown word's file and line, and how many words
    // of the local set are translated.
    QStatusBar* statusLine;
    QLabel* wordPlaceLabel;
    QLabel* translatedCountLabel;

    QMenuBar* mainMenu;
    QMenu* fileMenu;
    QAction* openAction;
    // File, Recent: the folder pairs opened last.
    QMenu* recentMenu;
    QAction* saveAction;
    QAction* saveAllAction;
    QAction* saveAsAction;
    QAction* convertAction;
    QAction* exportPoAction;
    QAction* importPoAction;
    QAction* exitAction;
    QMenu* editMenu;
    QAction* findInLocalAction;
    QAction* findInEnglishAction;
    QActionGroup* findTargetGroup;
    // The session's last change taken back, and made again.
    QAction* undoAction;
    QAction* redoAction;
    QAction* findKeyAction;
    QAction* nextAction;
    // Steps back in the order of Next.
    QAction* previousAction;
    // Puts the shown word's text back as it was loaded or last saved.
    QAction* revertWordAction;
    QAction* findAction;
    QAction* findNextAction;
    // Edit, Replace: the dialog that asks what to replace, made at its first use.
    QAction* replaceAction;
    TReplaceDialog* replaceDialog = nullptr;
    QAction* nextProblemAction;
    QAction* nextUntranslatedAction;
    QAction* markReviewedAction;
    // Dismisses the shown word's finding (of the kind Problems chooses, if one).
    QAction* ignoreFindingAction;
    // What Next Problem stops at: every finding, or one kind's; each with its count.
    QComboBox* problemKindCombo;
    // Gathers the edits of a moment before the kinds are counted again.
    QTimer* kindCountTimer;
    QAction* tableAction;
    QAction* copyEnglishAction;
    // Ctrl+1 ... Ctrl+5: the suggestion of that place goes into the value editor.
    std::vector<QAction*> takeSuggestionActions;
    // What the translation memory offers for the shown word, beside the editors.
    QDockWidget* suggestionsDock;
    TSuggestionsPanel* suggestionsPanel;
    // Feeds the memory with the translation as it is loaded and saved, in the background.
    std::unique_ptr<Memory::TMemoryFeeder> memoryFeeder_;
    // The installed dictionaries, "None", and the dictionary folder of one's own.
    QMenu* spellingLanguageMenu;
    QMenu* helpMenu;
    QAction* aboutAction;

    // The sets, their findings, the word being edited and what edits do; the window
    // shows it and follows what it tells.
    Session::TEditSession& session_;
    // Set on the first activation, so that the open wizard opens by itself once.
    bool Activated = false;
    // The text of the last value search.
    QString FindText;
    // The marks and misspellings of the value editor, and the marks of the English one.
    TSpellHighlighter* valueHighlighter;
    TSpellHighlighter* englishValueHighlighter;
    // The language that the local set is spelled in ("fr_FR", or "ru" without a dictionary
    // for it), empty for none; and its spell checker, none without a dictionary.
    std::string SpellingLanguage;
    std::unique_ptr<Spelling::TSpeller> Speller;
    // The installed dictionaries, as last looked for.
    std::vector<Spelling::TDictionary> Dictionaries;
    // The user's own words, which every spell checker takes as right.
    Spelling::TPersonalWords PersonalWords{Spelling::DefaultPersonalWordsPath()};

    // Takes the spelling language of the local set: the one remembered for the local
    // folder, else the one its identifier or its folder's name tells; opens its
    // dictionary. A dictionary or setting that cannot be read is shown, and spelling
    // is then off; a language without a dictionary is no error.
    void ChooseSpellingLanguage();
    // The user's choice of language (a dictionary's name, empty for none), remembered
    // for the local folder; the set is checked again.
    void SetSpellingLanguage(const std::string& language);
    // Lists the dictionaries in the Spelling Language menu, the language in use marked.
    void FillSpellingMenu();
    // The value editor's menu at pos (in the editor's viewport): for a misspelled word
    // there, up to 8 suggestions, Add to Dictionary and Ignore above the editing items.
    void ValueEditContextMenu(const QPoint& pos);
    void CopyEnglish();
    // Puts the place-th suggestion (from 0) into the value editor as Copy English does.
    void TakeSuggestion(int place);
    // Shows on the Table page the words with the shown word's English text.
    void ShowSameEnglish();
    // Hands the translation, or the pairs given, to the memory, which takes them in the
    // background.
    void FeedMemory();
    void FeedMemory(Memory::TRawPairs pairs);
    void CreateSuggestionsPanel();

    // Whether a modified local set may be replaced or closed: asks question (the close
    // question, or the one before opening other folders) and saves on Yes. Throws the
    // save's error, which then answers nothing.
    bool QuerySaveModified(const QString& question);

    // Lists the variables of the local set.
    void FillVariables();
    // Lists the keys of the selected variable.
    void FillKeys();
    // Checks the local set against the English one anew; ChecksRenewed shows how far
    // each file is.
    void CheckLocalFiles();
    // Marks each listed key by whether the word it shows is modified or has findings.
    void MarkKeys();
    // Shows the progress of the file of word, and the total, as the checks have it now.
    void ShowProgressOf(const MyParser::TWordItem& word);

    // Lists the recent folder pairs in recentMenu, each opening its pair.
    void FillRecentMenu();
    // Whether the window may close: asks to save a modified local set first.
    bool FormCloseQuery();
    // Stores the folders in use and lets go of both sets, as the window closes.
    void FormClose();
    // Watches the open folders and their files for changes by other programs.
    void WatchFolders();
    // Offers to reload the open folders when another program changed their files and
    // the local set is not modified (a save asks about each changed file it replaces).
    void CheckFoldersOnDisk();
    // Where the window first opens, with no place remembered.
    QRect FirstPlace() const;
    // The title's unsaved-changes mark, from whether the local set is modified.
    void ShowModified();

    // Event handlers.
    void FormCreate();
    void FormActivate();
    // Opens the open wizard modally.
    void ShowWizard();
    void SaveModified();
    void SaveAll();
    // Saves the whole translation into a folder the user chooses, which then is the local
    // folder; asks before replacing language files there, and never writes the English one.
    void SaveAs();
    // Asks for a code page and moves the local set's whole text into it, in memory.
    void ConvertCodePage();
    // Writes the translation, as the window holds it, into a PO file the user chooses.
    void ExportPo();
    // Sets the local words that a PO file the user chooses translates; saves nothing.
    void ImportPo();
    void Exit();
    void FindKey();
    // Asks for a text and shows the first word of the search target whose value holds it.
    void FindInValues();
    void FindNextValue();
    // Brings up the Replace dialog, its text to find the last search's when it has none.
    void ShowReplaceDialog();
    // Replaces in the shown word, then shows the next word with the dialog's text.
    void ReplaceNext();
    // Replaces in every local value that holds the dialog's text, once the user saw
    // each change; one step of the history.
    void ReplaceAll();
    // The replacement the dialog asks for; none, told why, when there is none to make.
    std::optional<MyParser::TTextReplacer> DialogReplacer();
    void ShowNotFound();
    void ListKeysOfVariable();
    // Shows the selected word in both editors, or empties them without a selection.
    void ShowWord();
    void StoreEditedValue();
    void ShowNextKey();
    void ShowPreviousKey();
    void RevertWord();
    void ShowNextProblem();
    void ShowNextUntranslated();
    // Accepts the shown word as it stands against its English text: it is no longer
    // english-changed nor untranslated until that English text changes.
    void MarkReviewed();
    void IgnoreFinding();
    // The Problems drop-down and Ignore This Finding.
    void CreateFindingControls();
    // Counts the words with findings of each kind anew for the two drop-downs.
    void CountFindingKinds();
    void ShowTable();
    void FilterTable();
    void ShowFirstTableRow();
    void ShowTableRow(const QModelIndex& index);
    void ShowAbout();

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A single folder may be dropped onto the window.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Keeps Enter out of the value editor and the menu's shortcuts out of the edits.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The size the pages' components are laid out for.
    static constexpr QSize PageSize{591, 233};
    // A new page named name in page, and the layout that places its components.
    TAnchorLayout* NewPage(QWidget*& page, const char* name);
    void CreateComponents();
    void CreateMenu();
    void CreateStatusBar();
    // Says in the status bar what a command just did.
    void ShowStatus(const QString& message);
    // The shown word's file and line in the status bar; nothing without a shown word.
    void ShowWordPlace();
    // How many words of the local set are translated, of all, in the status bar.
    void ShowTranslatedCount();
    void CreateProgressPage();
    void CreateSpellingMenu();
    // Opens the dictionary of SpellingLanguage, or none, and hands it to the checks and
    // the highlighter.
    void OpenSpeller();
    // Checks the set and underlines the value editor anew after the words a speller
    // takes as right changed.
    void SpellingChanged();
    // Joins the spelling of the findings made anew a slice a turn (the session's
    // SpellSome), so that the window goes on repainting meanwhile; the marks come in
    // once the whole set is spelled.
    QTimer* spellingTimer;
    void SpellNextSlice();
    // Joins the rest of that spelling now.
    void FinishSpelling();
    // While it lives, the findings made anew leave the spelling to spellingTimer, which
    // starts when it goes: for what brings a whole set in (an open, a conversion).
    class TSpellingLater {
    public:
        explicit TSpellingLater(TMainForm& form);
        ~TSpellingLater();
        TSpellingLater(const TSpellingLater&) = delete;
        TSpellingLater& operator=(const TSpellingLater&) = delete;

    private:
        TMainForm& form_;
    };
    // Replaces length characters of the value editor from position with text, as typing
    // would.
    void ReplaceInValueEdit(int position, int length, const QString& text);
    void CreateTablePage();
    // Lists the translation of the sets anew on the Table page, at once when it is shown,
    // else once it is (BringTableUpToDate).
    void RefreshTable();
    // Whether the Table page's rows are not made yet for the sets.
    bool TableOutdated = true;
    // The row of the Progress page of each local file, as the checks list them.
    std::unordered_map<const MyParser::TLangFile*, int> ProgressRows;
    // Shows how many rows the filter keeps of all.
    void ShowTableCount();
    // Connects signal of sender to handler through the default error handler.
    template <class Sender, class Signal>
    void Bind(Sender* sender, Signal signal, void (TMainForm::*handler)());
    void SetValueEditDirection(Qt::LayoutDirection direction);
    // Shows notice beside the value editor's caption; empty to remove it.
    void ShowValueNotice(const QString& notice);
    // The set that Find Key, Find and Find Next search: the local one while "Find in
    // Local" carries the mark, else the English one; none when that slot is empty.
    MyParser::TLangFiles* SearchTarget() const;
    // The value editor's text exactly as it holds it.
    QString ValueEditText() const;
    // Marks the key entry at row, which shows word.
    void MarkKey(int row, const MyParser::TWordItem* word);
    // Shows the English text of word, and under it what its English said before while
    // the word is english-changed (ShownEnglishChanged).
    void ShowEnglish(const MyParser::TWordItem& word);
    // Shows the word that walk leads to from the shown one; beeps when there is none.
    void ShowWalk(Session::TWalk walk);
    // Selects and shows the word at place; false when the lists show no such place.
    bool ShowPlace(Session::TWordPlace place);

    // What the session tells.
    void LocalClosing() override;
    void EnglishClosing() override;
    void ChecksRenewed() override;
    void SpellingJoined() override;
    void WordChanged(const MyParser::TWordItem& word) override;
    void ModifiedChanged() override;
    void FilesSaved() override;
    // Whether the English editor shows what English said before.
    bool ShownEnglishChanged = false;
    // Writes the local set's marked files, or all of them when force is true, into the
    // local folder, asking about each file another program changed. Throws the set's
    // error when a file cannot be written.
    void SaveLocalSet(bool force);
    // The session's folders as the screen shows them.
    QString EnglishFolder() const;
    QString LocalFolder() const;
    QString PreviousEnglishFolder() const;
    // Take the session's last change back or make it again, and show its word.
    void UndoChange();
    void RedoChange();
    void StepHistory(bool (Session::TEditSession::*step)());
    // Selects and shows the session's current word.
    void ShowSessionWord();

    void CreateRecentMenu();
    // A folder may be dropped anywhere onto the window, also onto the value editor.
    void AcceptFolderDrops();
    // The open under way, and what it was asked; none between opens.
    TOpenTask* openTask_ = nullptr;
    // The conversion under way; none between conversions.
    TConvertTask* convertTask_ = nullptr;
    // Frees what a conversion replaced on a thread of its own, which a large set keeps
    // busy for a while (figure 5, frames during a conversion); joined before the next one
    // and as the window goes.
    std::jthread freeing_;
    // Takes in the set of the conversion that ended, or shows its error; the window stays
    // as it was after a cancel or a failure.
    void FinishConversion();
    // The progress of the open or the conversion under way; none without one.
    const MyParser::TLoadProgress* TaskProgress() const;
    TOpenRequest openRequest_;
    // Told of each file a load reads, on the loading threads (ObserveLoads).
    std::function<void(const MyParser::TLoadProgress&)> loadObserver_;
    // The checks of the sets the last open brought in, while they are made; and what is
    // told on their thread before they begin (ObserveChecks).
    TCheckTask* checkTask_ = nullptr;
    std::function<void(const MyParser::TLoadProgress&)> checkObserver_;
    QProgressBar* loadProgressBar;
    QToolButton* cancelLoadButton;
    QAction* cancelLoadAction;
    QTimer* loadProgressTimer;
    // The commands turned off for the load under way, turned on again after it.
    std::vector<QAction*> actionsOffWhileLoading_;
    // Whether the shown word may not be edited, apart from a load under way.
    bool valueEditReadOnly_ = true;
    void CreateLoadProgress();
    // Brings the sets of the finished open into the window, or shows its error. The
    // sets come in whole in one turn of the event loop with the lists and the first word;
    // what else shows them follows a step a turn (bringInSteps_), so that no turn holds
    // up the window's frames for long on a large pack (figure 5). The load ends, and the
    // editors take edits again, after the last step.
    void FinishOpen();
    // Runs the next step of the bring-in under way, the load's end after the last one.
    void RunBringInStep();
    // Runs every step left of the bring-in under way, the checks waited for.
    void FinishBringIn();
    // Takes in the findings of the ended checks, and brings in what shows them a step a
    // turn, or shows their error.
    void FinishChecks();
    // Drops the checks under way, waiting for their thread: their findings are made when
    // next asked for. The load ends here when nothing else is left of it.
    void CancelChecks();
    // The load's end: the editors take edits again and the commands come back on.
    void EndLoad();
    // Lists the walked variables of the rows from to to.
    void AddVariableRows(std::size_t from, std::size_t to);
    std::deque<std::function<void()>> bringInSteps_;
    QTimer* bringInTimer;
    // While the sets come in: the finding kinds and the Progress page wait for their steps.
    bool bringingIn_ = false;
    // The Progress page's rows, as the session's findings have them.
    void FillProgressList();
    // Adds the Progress page's rows of the files from to to, and the total after the last.
    void AddProgressRows(std::size_t from, std::size_t to);
    // Queues the bring-in's steps that show the findings taken in: the finding kinds, then
    // the Progress page a slice of rows a turn.
    void QueueFindingSteps();
    // Stops the open or the conversion under way; the window stays as it was.
    void CancelOpen();
    // Turns the window's loading state on or off.
    void ShowLoading(bool loading);
    void ShowLoadProgress();
    // The value editor is read-only for the shown word, or during a load.
    void SetValueEditReadOnly(bool readOnly);
    // The folders of the command line, opened at the first activation.
    std::optional<TOpenRequest> StartRequest;

    // The variable whose keys keyList lists, entry by entry; none when it lists nothing.
    const MyParser::TVariableItem* KeyListVariable = nullptr;
    // The range of the value editor's last change, for StoreEditedValue to mend.
    int ValueInsertedFrom = 0;
    int ValueInsertedCount = 0;
    // Set while StoreEditedValue mends what was inserted, whose changes it stores itself.
    bool MendingValue = false;
    // Tells of a save's backup copy and of the files it left as they are on disk.
    void LogSave(const MyParser::TSaveResult& result);
    // The watch over the open folders, and the short wait that gathers its reports.
    QFileSystemWatcher* folderWatcher = nullptr;
    QTimer* folderCheckTimer = nullptr;
    // The changes on disk that the user chose not to reload, by path: size and time.
    std::map<std::string, std::pair<std::uint64_t, std::int64_t>> DeclinedReloads;
    bool ReloadQuestionOpen = false;
    // The files the watcher named since they were last looked at, and the folders it
    // named (where a file of the sets that was missing may have come); only these are
    // looked at on disk.
    std::set<std::string> ReportedFiles;
    bool ReportedFolder = false;
    // The files of the sets that could not be watched, looked at when a folder changes.
    std::set<std::string> UnwatchedFiles;
    // The paths still to be watched, added a slice at a time so that a large pack's
    // watch does not hold up the window.
    QStringList PathsToWatch;
    QTimer* watchSliceTimer = nullptr;
    // Watches the next slice of PathsToWatch.
    void WatchNextPaths();
    // Adds the reports of the watcher; the check follows once they stop coming.
    void FileReported(const QString& path);
    void FolderReported();
    // Characters the value editor refused since the last notice.
    QStringList RefusedInput;
    // The note that names the characters the code page lacks, which stays until another
    // word is shown or what stands for the character goes in; and that text, offered
    // for a click (ICU's transliteration), empty when none is known.
    QString CodePageNote;
    QString NoteReplacement;
    // Takes RefusedInput into the note and finds the replacement of its last character.
    void NoteRefusedInput();
    // Puts the offered replacement in place of the value editor's selection, as typed.
    void InsertNoteReplacement();
    // The notice that names RefusedInput, which it empties; empty without any.
    QString TakeRefusedNotice();
};

// The main window, created once at start-up.
extern TMainForm* MainForm;
