#include "WindowDriver.h"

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
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

TWindowDriver::TWindowDriver() : form_(std::make_unique<TMainForm>()) {}

TWindowDriver::~TWindowDriver() = default;

TOpener TWindowDriver::Opener() const {
    TMainForm* form = form_.get();
    return [form](const TOpenRequest& request) {
        const bool started = form->OpenLangFolders(request);
        form->WaitForOpen();
        return started;
    };
}

TOpener TWindowDriver::StartingOpener() const {
    TMainForm* form = form_.get();
    return [form](const TOpenRequest& request) { return form->OpenLangFolders(request); };
}

bool TWindowDriver::Loading() const {
    return form_->Loading();
}

bool TWindowDriver::WaitForLoadEnd(int timeoutMs) const {
    if (!form_->Loading()) {
        return true;
    }
    QSignalSpy ended(form_.get(), &TMainForm::loadEnded);
    return ended.wait(timeoutMs);
}

void TWindowDriver::ObserveLoads(std::function<void(const MyParser::TLoadProgress&)> observer) {
    form_->loadObserver_ = std::move(observer);
}

QProgressBar* TWindowDriver::LoadProgressBar() const {
    return form_->loadProgressBar;
}
QToolButton* TWindowDriver::CancelLoadButton() const {
    return form_->cancelLoadButton;
}

QLineEdit* TWindowDriver::EnglishFolderEdit() const {
    return form_->englishFolderEdit;
}
QLineEdit* TWindowDriver::LocalFolderEdit() const {
    return form_->localFolderEdit;
}
QTabWidget* TWindowDriver::Pages() const {
    return form_->pages;
}
QWidget* TWindowDriver::WordsPage() const {
    return form_->wordsPage;
}
QWidget* TWindowDriver::LogPage() const {
    return form_->logPage;
}
QWidget* TWindowDriver::ProgressPage() const {
    return form_->progressPage;
}
QWidget* TWindowDriver::TablePage() const {
    return form_->tablePage;
}
TListBox* TWindowDriver::VariableList() const {
    return form_->variableList;
}
TListBox* TWindowDriver::KeyList() const {
    return form_->keyList;
}
QLineEdit* TWindowDriver::WordNameEdit() const {
    return form_->wordNameEdit;
}
QPlainTextEdit* TWindowDriver::EnglishValueEdit() const {
    return form_->englishValueEdit;
}
QPlainTextEdit* TWindowDriver::ValueEdit() const {
    return form_->valueEdit;
}
QLabel* TWindowDriver::ValueNotice() const {
    return form_->valueNoticeLabel;
}
QPlainTextEdit* TWindowDriver::LogEdit() const {
    return form_->logEdit;
}
QTreeWidget* TWindowDriver::ProgressList() const {
    return form_->progressList;
}
QLineEdit* TWindowDriver::TableFilterEdit() const {
    return form_->tableFilterEdit;
}
QLabel* TWindowDriver::TableCount() const {
    form_->BringTableUpToDate();
    return form_->tableCountLabel;
}
QTableView* TWindowDriver::TableView() const {
    form_->BringTableUpToDate();
    return form_->tableView;
}
TTranslationModel* TWindowDriver::TableModel() const {
    form_->BringTableUpToDate();
    return form_->tableModel;
}
QMenuBar* TWindowDriver::MainMenu() const {
    return form_->mainMenu;
}
QMenu* TWindowDriver::FileMenu() const {
    return form_->fileMenu;
}
QMenu* TWindowDriver::RecentMenu() const {
    return form_->recentMenu;
}
QMenu* TWindowDriver::SpellingLanguageMenu() const {
    return form_->spellingLanguageMenu;
}

QAction* TWindowDriver::Action(const QString& name) const {
    return form_->findChild<QAction*>(name);
}

MyParser::TLangFiles* TWindowDriver::LocalSet() const {
    return form_->session_.Local();
}
MyParser::TLangFiles* TWindowDriver::EnglishSet() const {
    return form_->session_.English();
}
MyParser::TLangFiles* TWindowDriver::PreviousEnglishSet() const {
    return form_->session_.PreviousEnglish();
}
QString TWindowDriver::PreviousEnglishFolder() const {
    return form_->PreviousEnglishFolder();
}
MyParser::TWordItem* TWindowDriver::CurrentWord() const {
    return form_->session_.CurrentWord();
}
const MyParser::TCheckResult& TWindowDriver::Checks() const {
    return form_->session_.Checks();
}
const Spelling::TSpeller* TWindowDriver::Speller() const {
    return form_->Speller.get();
}
QString TWindowDriver::FindText() const {
    return form_->FindText;
}

bool TWindowDriver::Open(const TOpenRequest& request) {
    return Opener()(request);
}
void TWindowDriver::LoadLocal(const QString& folder) {
    form_->session_.LoadLocal(QFile::encodeName(folder).toStdString());
}
void TWindowDriver::LoadEnglish(const QString& folder) {
    form_->session_.LoadEnglish(QFile::encodeName(folder).toStdString());
}
void TWindowDriver::SetSets(std::unique_ptr<MyParser::TLangFiles> local,
                            std::unique_ptr<MyParser::TLangFiles> english) {
    form_->session_.Adopt(std::move(local), std::move(english));
    form_->RefreshView();
}
void TWindowDriver::SetPreviousEnglishSet(std::unique_ptr<MyParser::TLangFiles> previous) {
    form_->session_.SetPreviousEnglish(std::move(previous), {});
}
MyParser::TReportResult TWindowDriver::Upgrade(MyParser::TLog& log) {
    return form_->session_.Upgrade(log);
}
void TWindowDriver::Refresh() {
    form_->RefreshView();
    // The Table page's rows as a look at the page would make them.
    form_->BringTableUpToDate();
}
void TWindowDriver::SelectWord(const std::string& variableName, const std::string& key) {
    form_->SelectWord(variableName, key);
}
void TWindowDriver::ShowWord() {
    form_->ShowWord();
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
bool TWindowDriver::Activated() const {
    return form_->Activated;
}
void TWindowDriver::FillRecentMenu() {
    form_->FillRecentMenu();
}

void TWindowDriver::SetEnglishFolder(const QString& folder) {
    form_->session_.SetFolders(QFile::encodeName(folder).toStdString(),
                               form_->session_.LocalFolder());
    form_->englishFolderEdit->setText(folder);
}

void TWindowDriver::SetLocalFolder(const QString& folder) {
    form_->session_.SetFolders(form_->session_.EnglishFolder(),
                               QFile::encodeName(folder).toStdString());
    form_->localFolderEdit->setText(folder);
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
    QWidget* focus = QApplication::focusWidget();
    QTest::keySequence(focus ? focus : form_.get(), keys);
}

void TWindowDriver::TypeValue(const QString& text) {
    form_->valueEdit->selectAll();
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, form_->valueEdit, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}
