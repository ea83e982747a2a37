#pragma once

// Drives the main window as a translator would, for the window tests, the window's
// benchmarks and the screenshot tool: it opens folders, selects words, types, presses
// keys and triggers commands, and reads what the widgets show. It keeps the session the
// window shows, as the program does, finds the widgets by their object names and acts
// through them and the window's public operations.

#include "EditSession.h"
#include "Main.h"

#include <QKeySequence>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QTableView;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TListBox;
class TTranslationModel;

class TWindowDriver {
public:
    // A new main window, not yet shown; its wizard comes up at its first activation
    // unless SkipStartWizard is called.
    TWindowDriver();
    ~TWindowDriver();
    TWindowDriver(const TWindowDriver&) = delete;
    TWindowDriver& operator=(const TWindowDriver&) = delete;

    // The window itself, for what any window does (show, close, geometry, parent of a
    // dialog).
    TMainForm& Window() const { return *form_; }
    // The session the window shows.
    Session::TEditSession& Session() const { return *session_; }
    void SkipStartWizard() { form_->SkipStartWizard(); }
    // What the open wizard hands its requests to: the window's open, waited for to its
    // end, so that the sets are in (or the load's error thrown) when it returns.
    TOpener Opener() const;
    // The window's open as the program's own wizard calls it: it starts the load and
    // returns while the load runs on.
    TOpener StartingOpener() const;
    // Whether a load is under way; waits, the events going on, until it has ended
    // (loadEnded), answering false when it had not within timeoutMs.
    bool Loading() const;
    bool WaitForLoadEnd(int timeoutMs = 60000) const;
    // Told on the loading threads of each file that the window's next loads read.
    void ObserveLoads(std::function<void(const MyParser::TLoadProgress&)> observer);
    // Told on the checks' thread before the checks of each of the window's next opens
    // begin; a cancel of the checks shows in the progress it is given.
    void ObserveChecks(std::function<void(const MyParser::TLoadProgress&)> observer);
    // The status bar's progress of a load, and its Cancel.
    QProgressBar* LoadProgressBar() const;
    QToolButton* CancelLoadButton() const;

    // The widgets, by their role.
    QLineEdit* EnglishFolderEdit() const;
    QLineEdit* LocalFolderEdit() const;
    QTabWidget* Pages() const;
    QWidget* WordsPage() const;
    QWidget* LogPage() const;
    QWidget* ProgressPage() const;
    QWidget* TablePage() const;
    TListBox* VariableList() const;
    TListBox* KeyList() const;
    // The line above the editors that names the shown word's variable and key.
    QLineEdit* WordNameEdit() const;
    QPlainTextEdit* EnglishValueEdit() const;
    QPlainTextEdit* ValueEdit() const;
    // Why the shown word is read-only or why typed text was not stored.
    QLabel* ValueNotice() const;
    QPlainTextEdit* LogEdit() const;
    QTreeWidget* ProgressList() const;
    QLineEdit* TableFilterEdit() const;
    QLabel* TableCount() const;
    QTableView* TableView() const;
    TTranslationModel* TableModel() const;
    // What the last command said it did, in the status bar; empty when none did.
    QString StatusMessage() const;
    // The status bar's place of the shown word and its count of translated words.
    QLabel* WordPlace() const;
    QLabel* TranslatedCount() const;
    QMenuBar* MainMenu() const;
    QMenu* FileMenu() const;
    QMenu* RecentMenu() const;
    QMenu* SpellingLanguageMenu() const;
    // The command of that object name ("saveAction", "findKeyAction", ...); fails the
    // caller's expectations with a null pointer when there is none.
    QAction* Action(const QString& name) const;
    // The widget of that object name and class; none when there is no such one.
    template <class T> T* Widget(const QString& name) const { return form_->findChild<T*>(name); }

    // What the window holds.
    MyParser::TLangFiles* LocalSet() const;
    MyParser::TLangFiles* EnglishSet() const;
    MyParser::TLangFiles* PreviousEnglishSet() const;
    QString PreviousEnglishFolder() const;
    // The word that the value editor shows and edits; none without one.
    MyParser::TWordItem* CurrentWord() const;
    const MyParser::TCheckResult& Checks() const;
    const Spelling::TSpeller* Speller() const;

    // Opens a pair of folders as File, Open does, and waits for the load to end. Throws
    // what opening throws.
    bool Open(const TOpenRequest& request);
    // Replaces the local or the English set with the folder's, without a report and
    // without bringing the view up to date (Refresh does that). Throws the set's error;
    // the set then holds the files read before.
    void LoadLocal(const QString& folder);
    void LoadEnglish(const QString& folder);
    // Replaces both sets with these, built elsewhere, and brings the view up to date.
    void SetSets(std::unique_ptr<MyParser::TLangFiles> local,
                 std::unique_ptr<MyParser::TLangFiles> english);
    // Replaces the previous English set, which the checks find changed English against;
    // Refresh brings the view up to date.
    void SetPreviousEnglishSet(std::unique_ptr<MyParser::TLangFiles> previous);
    // Upgrades the local folder box's folder onto the English folder box's files.
    MyParser::TReportResult Upgrade(MyParser::TLog& log);
    // Brings the view in line with freshly loaded sets and shows their first word.
    void Refresh();
    // Selects and shows the listed word of variableName and key, letter case ignored.
    void SelectWord(const std::string& variableName, const std::string& key);
    // Shows the word the lists select, as a click on a key does.
    void ShowWord();
    void OpenAtStart(const QString& englishFolder, const QString& localFolder);
    void RestorePlace();
    void StorePlace() const;
    // Lists the recent folder pairs in File, Recent, as its opening does.
    void FillRecentMenu();

    // Takes the folder as the one the English or the local set came from, as an open
    // would: a save goes to the local one. The folder boxes show them.
    void SetEnglishFolder(const QString& folder);
    void SetLocalFolder(const QString& folder);

    // Runs the command of that object name as its menu item does.
    void Trigger(const QString& actionName);
    // Presses keys in the widget that has the focus, else in the window.
    void Press(const QKeySequence& keys);
    // Selects the whole value editor's text and types text in its place, key by key.
    void TypeValue(const QString& text);

private:
    // The widget of that object name, which the window has.
    template <class T> T* Named(const char* name) const;

    // Outlives the window, which refers to it.
    std::unique_ptr<Session::TEditSession> session_;
    std::unique_ptr<TMainForm> form_;
};
