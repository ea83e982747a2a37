/*
 * Owns an edit session and a main window over it, and lets a caller work the two from code as a
 * user would. Widgets are looked up in the window by object name on each call, while the word
 * sets, checks and speller come straight from the session. Input goes in as triggered actions,
 * emitted signals or key events. Calls that change only the session do not redraw the window, so
 * Refresh has to follow before its widgets are read.
 */
#include "WindowDriver.h"

#include <QStatusBar>

#include "ListBox.h"
#include "TranslationModel.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

// The window is built on a reference to the session, so session_ has to be declared before form_
// in the class: members are built in that order and destroyed in reverse.
TWindowDriver::TWindowDriver()
    : session_(std::make_unique<Session::TEditSession>()),
      form_(std::make_unique<TMainForm>(*session_)) {}

// Defaulted here, where the session and window types are complete, as deleting them through
// unique_ptr requires.
TWindowDriver::~TWindowDriver() = default;

// Searches all descendants of the window for one with both this name and type T, so a widget of
// another type counts as absent. The answer is then null, and functions here that use it at once
// rely on the widget being there.
template <class T> T* TWindowDriver::Named(const char* name) const {
    T* widget = form_->findChild<T*>(QLatin1String(name));
    if (!widget) {
        qWarning("the window has no %s", name);
    }
    return widget;
}

// Waits for the opening to end before it returns, yet answers only whether it was started. The
// function holds a bare pointer to the window and must not be called after the driver is gone.
TOpener TWindowDriver::Opener() const {
    TMainForm* form = form_.get();
    return [form](const TOpenRequest& request) {
        const bool started = form->OpenLangFolders(request);
        form->WaitForOpen();
        return started;
    };
}

// Returns without waiting, so a load may still be running; Loading and WaitForLoadEnd follow it
// from there. It is bound to the driver's lifetime just as Opener's function is.
TOpener TWindowDriver::StartingOpener() const {
    TMainForm* form = form_.get();
    return [form](const TOpenRequest& request) { return form->OpenLangFolders(request); };
}

bool TWindowDriver::Loading() const {
    return form_->Loading();
}

// Asks first whether a load is running, since a spy hears only later signals: after a finished
// load it would wait out the whole timeout. The wait runs the event loop and answers false when
// the time is up.
bool TWindowDriver::WaitForLoadEnd(int timeoutMs) const {
    if (!form_->Loading()) {
        return true;
    }
    QSignalSpy ended(form_.get(), &TMainForm::loadEnded);
    return ended.wait(timeoutMs);
}

void TWindowDriver::ObserveLoads(std::function<void(const MyParser::TLoadProgress&)> observer) {
    form_->ObserveLoads(std::move(observer));
}

void TWindowDriver::ObserveChecks(std::function<void(const MyParser::TLoadProgress&)> observer) {
    form_->ObserveChecks(std::move(observer));
}

QProgressBar* TWindowDriver::LoadProgressBar() const {
    return Named<QProgressBar>("loadProgressBar");
}
QToolButton* TWindowDriver::CancelLoadButton() const {
    return Named<QToolButton>("cancelLoadButton");
}

QLineEdit* TWindowDriver::EnglishFolderEdit() const {
    return Named<QLineEdit>("englishFolderEdit");
}
QLineEdit* TWindowDriver::LocalFolderEdit() const {
    return Named<QLineEdit>("localFolderEdit");
}
QTabWidget* TWindowDriver::Pages() const {
    return Named<QTabWidget>("pages");
}
QWidget* TWindowDriver::WordsPage() const {
    return Named<QWidget>("wordsPage");
}
QWidget* TWindowDriver::LogPage() const {
    return Named<QWidget>("logPage");
}
QWidget* TWindowDriver::ProgressPage() const {
    return Named<QWidget>("progressPage");
}
QWidget* TWindowDriver::TablePage() const {
    return Named<QWidget>("tablePage");
}
TListBox* TWindowDriver::VariableList() const {
    return Named<TListBox>("variableList");
}
TListBox* TWindowDriver::KeyList() const {
    return Named<TListBox>("keyList");
}
QLineEdit* TWindowDriver::WordNameEdit() const {
    return Named<QLineEdit>("wordNameEdit");
}
QPlainTextEdit* TWindowDriver::EnglishValueEdit() const {
    return Named<QPlainTextEdit>("englishValueEdit");
}
QPlainTextEdit* TWindowDriver::ValueEdit() const {
    return Named<QPlainTextEdit>("valueEdit");
}
QLabel* TWindowDriver::ValueNotice() const {
    return Named<QLabel>("valueNoticeLabel");
}
QPlainTextEdit* TWindowDriver::LogEdit() const {
    return Named<QPlainTextEdit>("logEdit");
}
QTreeWidget* TWindowDriver::ProgressList() const {
    return Named<QTreeWidget>("progressList");
}
QLineEdit* TWindowDriver::TableFilterEdit() const {
    return Named<QLineEdit>("tableFilterEdit");
}
// The table is brought up to date before the lookup, here and in the two functions below, so that
// the caller does not read rows from before the last change.
QLabel* TWindowDriver::TableCount() const {
    form_->BringTableUpToDate();
    return Named<QLabel>("tableCountLabel");
}
QTableView* TWindowDriver::TableView() const {
    form_->BringTableUpToDate();
    return Named<QTableView>("tableView");
}
TTranslationModel* TWindowDriver::TableModel() const {
    form_->BringTableUpToDate();
    return Named<TTranslationModel>("tableModel");
}
QString TWindowDriver::StatusMessage() const {
    return Named<QStatusBar>("statusLine")->currentMessage();
}
QLabel* TWindowDriver::WordPlace() const {
    return Named<QLabel>("wordPlaceLabel");
}
QLabel* TWindowDriver::TranslatedCount() const {
    return Named<QLabel>("translatedCountLabel");
}
QMenuBar* TWindowDriver::MainMenu() const {
    return Named<QMenuBar>("mainMenu");
}
QMenu* TWindowDriver::FileMenu() const {
    return Named<QMenu>("fileMenu");
}
QMenu* TWindowDriver::RecentMenu() const {
    return Named<QMenu>("recentMenu");
}
QMenu* TWindowDriver::SpellingLanguageMenu() const {
    return Named<QMenu>("spellingLanguageMenu");
}

// Gives no warning for an unknown name, unlike Named; callers have to check for null, as Trigger
// does.
QAction* TWindowDriver::Action(const QString& name) const {
    return form_->findChild<QAction*>(name);
}

MyParser::TLangFiles* TWindowDriver::LocalSet() const {
    return session_->Local();
}
MyParser::TLangFiles* TWindowDriver::EnglishSet() const {
    return session_->English();
}
MyParser::TLangFiles* TWindowDriver::PreviousEnglishSet() const {
    return session_->PreviousEnglish();
}
// The session keeps folders as bytes in the encoding of file names; decodeName undoes the
// encodeName with which the functions below pass them in.
QString TWindowDriver::PreviousEnglishFolder() const {
    return QFile::decodeName(QByteArray::fromStdString(session_->PreviousEnglishFolder()));
}
MyParser::TWordItem* TWindowDriver::CurrentWord() const {
    return session_->CurrentWord();
}
const MyParser::TCheckResult& TWindowDriver::Checks() const {
    return session_->Checks();
}
const Spelling::TSpeller* TWindowDriver::Speller() const {
    return session_->Speller();
}

bool TWindowDriver::Open(const TOpenRequest& request) {
    return Opener()(request);
}
// Goes to the session alone, past the window's own opening and its progress.
void TWindowDriver::LoadLocal(const QString& folder) {
    session_->LoadLocal(QFile::encodeName(folder).toStdString());
}
void TWindowDriver::LoadEnglish(const QString& folder) {
    session_->LoadEnglish(QFile::encodeName(folder).toStdString());
}
// The session takes over both sets. The local one comes first here, while OpenAtStart takes the
// English folder first. The view is refreshed at once, so that it shows the new sets.
void TWindowDriver::SetSets(std::unique_ptr<MyParser::TLangFiles> local,
                            std::unique_ptr<MyParser::TLangFiles> english) {
    session_->Adopt(std::move(local), std::move(english));
    form_->RefreshView();
}
void TWindowDriver::SetPreviousEnglishSet(std::unique_ptr<MyParser::TLangFiles> previous) {
    session_->SetPreviousEnglish(std::move(previous), {});
}
MyParser::TReportResult TWindowDriver::Upgrade(MyParser::TLog& log) {
    return session_->Upgrade(log);
}
void TWindowDriver::Refresh() {
    form_->RefreshView();
    // The Table page's rows as a look at the page would make them.
    form_->BringTableUpToDate();
}
void TWindowDriver::SelectWord(const std::string& variableName, const std::string& key) {
    form_->SelectWord(variableName, key);
}
// Emits the list's signal directly, so whatever is connected runs as after a click, with the
// current row left as it is.
void TWindowDriver::ShowWord() {
    emit KeyList()->Click();
}
void TWindowDriver::OpenAtStart(const QString& englishFolder, const QString& localFolder) {
    form_->OpenAtStart(englishFolder, localFolder);
}
void TWindowDriver::RestorePlace() {
    form_->RestorePlace();
}
void TWindowDriver::StorePlace() const {
    form_->StorePlace();
}
// Runs what is connected to the menu's opening without putting a menu on the screen.
void TWindowDriver::FillRecentMenu() {
    emit RecentMenu()->aboutToShow();
}

void TWindowDriver::SetEnglishFolder(const QString& folder) {
    // SetFolders takes both folders, so the other one is read back and passed along unchanged. The
    // box is set as well, to keep window and session in step.
    session_->SetFolders(QFile::encodeName(folder).toStdString(), session_->LocalFolder());
    EnglishFolderEdit()->setText(folder);
}

void TWindowDriver::SetLocalFolder(const QString& folder) {
    session_->SetFolders(session_->EnglishFolder(), QFile::encodeName(folder).toStdString());
    LocalFolderEdit()->setText(folder);
}

void TWindowDriver::Trigger(const QString& actionName) {
    QAction* action = Action(actionName);
    if (!action) {
        qWarning("the window has no command %s", qPrintable(actionName));
        return;
    }
    action->trigger();
}

void TWindowDriver::Press(const QKeySequence& keys) {
    // The focus may lie in a dialog and not in the main window; the window itself gets the keys
    // only when no widget has the focus.
    QWidget* focus = QApplication::focusWidget();
    QTest::keySequence(focus ? focus : form_.get(), keys);
}

void TWindowDriver::TypeValue(const QString& text) {
    QPlainTextEdit* edit = ValueEdit();
    // With all selected, the first character replaces the old value and the others follow it: "ab"
    // sends "a" over the selection, then "b" behind it. An empty text sends no key, so the old
    // value stays, merely selected.
    edit->selectAll();
    for (const QChar c : text) {
        // The character travels as the event's text, so the key code does not matter. One outside
        // the basic plane is two QChars and arrives as two events.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
