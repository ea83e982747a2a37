// The open wizard driven through its real widgets, its load and upgrade procedures on
// real folders, and the remembered folders in a settings store of the test's own.

#include "WizardForms.h"
#include "TestFiles.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using verbilo::test::Php;

// English files; the line numbers in the expected logs count from "<?php" as line 1.
const std::string EnglishCommon =
    Php("lang_common", {"'lang_direction' => 'ltr',", "'lang_encoding' => 'windows-1252',",
                        "'Forum' => 'Forum',", "'Topics' => 'Topics',"});
const std::string EnglishIndex = Php("lang_index", {"'Moderators' => 'Moderators',"});
// A translation in windows-1252 that lacks two English words and has one of its own.
const std::string FrenchCommon =
    Php("lang_common", {"'lang_direction' => 'ltr',", "'lang_encoding' => 'windows-1252',",
                        "'Forum' => 'Forum',", "'Caf\xe9' => 'Caf\xe9',"});
// An old right-to-left translation that never had an encoding.
const std::string OldCommon = Php(
    "lang_common", {"'lang_direction' => 'rtl',", "'Forum' => 'Muntada',", "'Old' => 'Qadim',"});

const QString DeprecatedHeader = QStringLiteral("--------- deprecated words ---------");
const QString NewHeader = QStringLiteral("--------- New words ---------");

// Builds the text the log page is expected to show, which is compared whole, blank lines included.
// For two empty lists the parts are the first header, two empty lines, the second header and one
// more empty line, so the text ends in a line break right after the second header.
QString Log(const QStringList& deprecated, const QStringList& newWords) {
    QStringList lines{DeprecatedHeader, QString()};
    lines << deprecated << QString() << NewHeader << QString() << newWords;
    return lines.join(QLatin1Char('\n'));
}

// The ways the user can cancel the wizard.
enum class TCancel { Button, Escape, CloseBox, EnterOnButton };

// A click on the round mark, which takes clicks wherever the text is short.
void ClickRadio(QRadioButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    // A failed check returns only from this helper: the calling test runs on, though it is still
    // reported as failed.
    QVERIFY(button->isChecked());
}

// Runs action and gives back the message of the settings error it throws, or an empty string if it
// throws none. An exception of another type is not caught and goes through to the test.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ESettingsError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

// Drives the wizard against a real main window, with real folders below a temporary one and
// dialogs answered from a script. QtTest calls a slot ending in _data first to fill a table, then
// runs the test of the same name once for each row, with init() and cleanup() around each run.
// Rows therefore share no folders, settings or window.
class TWizardFormsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedFoldersFillTheBoxes_data();
    void storedFoldersFillTheBoxes();
    void foldersRememberedAcrossRuns();
    void unusableStore_data();
    void unusableStore();

    void enterOnChoosePageLoadsAtOnce();
    void oneStoredFolderEmptyLeadsToFoldersPage();
    void tabsCannotBeSwitched();
    void resizingKeepsButtonsAtTheBottom();
    void cancelLeavesMainWindowAsItWas_data();
    void cancelLeavesMainWindowAsItWas();
    void selectButtonsBrowse();

    void loadFiles_data();
    void loadFiles();
    void upgradeFiles_data();
    void upgradeFiles();
    void upgradeCarriesTranslationOver();
    void failureLeavesEverythingAsItWas_data();
    void failureLeavesEverythingAsItWas();
    void aBoxThatNamesNoFolderIsRefused_data();
    void aBoxThatNamesNoFolderIsRefused();
    void openingOverAModifiedSetAsks_data();
    void openingOverAModifiedSetAsks();
    void eachOpeningIsRemembered();

private:
    // Only builds the path, so it also serves for names that do not exist or are to be created by
    // the test. The bytes are decoded as file names are on this system.
    QString Folder(const std::string& name) const {
        return QFile::decodeName(QByteArray::fromStdString(*dir_ / name));
    }
    QString StorePath() const { return Folder(StoreName); }
    // The first * goes through the pointer, the second through the scripted dialogs to the script
    // itself. The reference ends with the current test, as cleanup() destroys the dialogs.
    verbilo::test::TDialogScript& Script() const { return **dialogs_; }
    // A wizard on the main window, shown and active, as exec() would show it.
    std::unique_ptr<TWizardForm> OpenWizard();
    // The main window as an earlier load of fr on en leaves it, the log showing
    // "earlier log", and the word Forum edited.
    void LoadEarlier();
    // Chooses mode and the two folders in wizard and presses Finish.
    void Finish(TWizardForm& wizard, bool upgrade, const QString& english, const QString& local);
    // Presses key on whatever has the focus, as the user's keyboard would.
    static void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Relative to the temporary folder. The store is checked and damaged under this path, so it
    // has to agree with the place KeepSettingsIn() makes the settings go to.
    static inline const std::string StoreName = "settings/Options/Verbilo.conf";

    std::unique_ptr<verbilo::test::TempDir> dir_;
    std::unique_ptr<verbilo::test::TScriptedDialogs> dialogs_;
    std::unique_ptr<TWindowDriver> main_;
};

// Settings are turned to the temporary folder and the dialogs replaced before the main window is
// made, so nothing the window does from its construction on meets the user's own settings or a
// real dialog.
void TWizardFormsTest::init() {
    dir_ = std::make_unique<verbilo::test::TempDir>();
    KeepSettingsIn(*dir_);
    dialogs_ = std::make_unique<verbilo::test::TScriptedDialogs>();
    // The four folders cover the cases: "en" has two files with five words, "fr" shares some of
    // its words with "en", "old" is there to be upgraded, and "empty" has no language file at all.
    verbilo::test::WriteLangFolder(*dir_, "en",
                                   {{"common.php", EnglishCommon}, {"index.php", EnglishIndex}});
    verbilo::test::WriteLangFolder(*dir_, "fr", {{"common.php", FrenchCommon}});
    verbilo::test::WriteLangFolder(*dir_, "old", {{"common.php", OldCommon}});
    verbilo::test::WriteLangFolder(*dir_, "empty", {});
    main_ = std::make_unique<TWindowDriver>();
}

// Taken down in the reverse order of init(): the window goes while the dialogs and the folders it
// works on still exist.
void TWizardFormsTest::cleanup() {
    main_.reset();
    dialogs_.reset();
    dir_.reset();
}

std::unique_ptr<TWizardForm> TWizardFormsTest::OpenWizard() {
    // The main window is the wizard's parent, and a parent deletes its children, while the caller
    // owns the wizard through the returned pointer. The wizard therefore has to be destroyed
    // before main_, which holds as long as tests keep it in a local variable.
    auto wizard = std::make_unique<TWizardForm>(&main_->Window(), main_->Opener());
    // show() returns at once where exec() would wait for the wizard to close, so the test can go
    // on to press keys and buttons.
    wizard->show();
    wizard->activateWindow();
    // QVERIFY returns without a value and so does not fit into this function; a wizard that stays
    // inactive is only warned about, and PressKey() then fails if nothing has the focus.
    if (!QTest::qWaitForWindowActive(wizard.get())) {
        qWarning("the wizard did not become active");
    }
    return wizard;
}

void TWizardFormsTest::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The key goes wherever the focus is, so a test that means a certain widget has to give it the
    // focus first.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

// Remembered folders.

void TWizardFormsTest::storedFoldersFillTheBoxes_data() {
    QTest::addColumn<QString>("file");     // the file written into the settings folder
    QTest::addColumn<QByteArray>("store"); // its content; no file when empty
    QTest::addColumn<QString>("org");
    QTest::addColumn<QString>("lcl");
    QTest::addColumn<QString>("error"); // a part of the error shown; none when empty

    struct TCase {
        const char* name;
        const char* file;
        const char* store;
        const char* org;
        const char* lcl;
        const char* error;
    };
    const char* const own = "Options/Verbilo.conf";
    // The two folders are read in turn, the English one first, and an unusable entry ends the
    // reading. A bad English entry thus leaves both boxes empty although a local folder is stored,
    // while a bad local entry leaves the English box filled. The error has to name the entry at
    // fault.
    const TCase cases[] = {
        {"first start", own, "", "", "", ""},
        {"only the English folder", own, "OrginalLangPath=/data/en/\n", "/data/en/", "", ""},
        {"only the local folder", own, "LocalLangPath=/data/fr\n", "", "/data/fr", ""},
        {"an empty text reads as missing", own, "OrginalLangPath=\nLocalLangPath=/data/fr\n", "",
         "/data/fr", ""},
        {"English folder stored as a number", own,
         "OrginalLangPath=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nLocalLangPath=/data/fr\n", "", "",
         "\"OrginalLangPath\""},
        {"local folder stored as a list", own, "OrginalLangPath=/data/en\nLocalLangPath=a, b\n",
         "/data/en", "", "\"LocalLangPath\""},
        {"local folder stored as raw bytes", own,
         "OrginalLangPath=/data/en\nLocalLangPath=@ByteArray(/x)\n", "/data/en", "",
         "\"LocalLangPath\""},
        // Only the user's own settings count, not what the organisation's file holds.
        {"organisation-wide folders", "Options.conf", "OrginalLangPath=/data/en\n", "", "", ""},
    };
    for (const TCase& c : cases) {
        // Keys without a group stand under [General] in QSettings' INI files, so the cases list
        // the keys alone and the heading is added here. An empty text stays empty and so means
        // that no file is written.
        const QByteArray store = *c.store ? "[General]\n" + QByteArray(c.store) : QByteArray();
        QTest::newRow(c.name) << c.file << store << c.org << c.lcl << c.error;
    }
}

void TWizardFormsTest::storedFoldersFillTheBoxes() {
    QFETCH(QString, file);
    QFETCH(QByteArray, store);
    QFETCH(QString, org);
    QFETCH(QString, lcl);
    QFETCH(QString, error);
    // The file has to be in place before the wizard is made, as the boxes are filled while it is
    // created.
    if (!store.isEmpty()) {
        dir_->Write("settings/" + file.toStdString(), store.toStdString());
    }

    auto wizard = OpenWizard();

    QCOMPARE(wizard->englishFolderEdit->text(), org);
    QCOMPARE(wizard->localFolderEdit->text(), lcl);
    QCOMPARE(wizard->pages->currentWidget(), wizard->choosePage);
    QVERIFY(wizard->nextButton->isVisible());
    QVERIFY(!wizard->finishButton->isVisible());
    if (error.isEmpty()) {
        // Without a pair to load again, the folders are to be chosen.
        QRadioButton* preselected =
            org.isEmpty() || lcl.isEmpty() ? wizard->loadFilesRadio : wizard->loadLastRadio;
        QVERIFY(preselected->isChecked());
        QCOMPARE(Script().errors, QStringList());
        // Finish has been moved onto Next's place; since only one of them is visible at a time,
        // the user sees one button that changes its name.
        QCOMPARE(wizard->finishButton->geometry(), wizard->nextButton->geometry());
        QCOMPARE(QApplication::focusWidget(), preselected);
    } else {
        // Which button is preselected is settled after the reading, so an error leaves the one
        // that is checked from the start.
        QVERIFY(wizard->loadLastRadio->isChecked());
        // The error ends the creation steps: Finish stays where it was laid out.
        QCOMPARE(Script().errors.size(), 1);
        QVERIFY2(Script().errors[0].contains(error), qPrintable(Script().errors[0]));
        QVERIFY(Script().errors[0].contains(StorePath()));
        // This is the place to the right of the Cancel button, which ends at 87 + 75 = 162.
        // Without an error, Finish would have been moved to Next's place at the left edge.
        QCOMPARE(wizard->finishButton->x(), 166);
    }
}

void TWizardFormsTest::foldersRememberedAcrossRuns() {
    // The first run closes after loading two folders, trailing separators and all.
    WriteLangPaths(QStringLiteral("/data/en/"), QStringLiteral("/data/fr/"));
    // The file is read as bytes, to check what is stored and not what ReadLangPaths() makes of it.
    QFile store(StorePath());
    QVERIFY(store.open(QIODevice::ReadOnly));
    const QByteArray stored = store.readAll();
    // The line break belongs to the text searched for: it shows that the path ends with its
    // separator and nothing follows.
    QVERIFY(stored.contains("OrginalLangPath=/data/en/\n"));
    QVERIFY(stored.contains("LocalLangPath=/data/fr/\n"));

    // The second run's wizard offers them.
    QCOMPARE(OpenWizard()->englishFolderEdit->text(), QStringLiteral("/data/en/"));

    // A run that loaded with an empty English box keeps the English folder stored, and
    // a run that loaded nothing stores nothing.
    WriteLangPaths(QString(), QStringLiteral("/data/ar"));
    // An empty argument leaves its entry alone. The call before replaced only the local folder,
    // /data/fr/ by /data/ar, and this one changes neither, so /data/en/ from the first run is
    // still there.
    WriteLangPaths(QString(), QString());
    QString org;
    QString lcl;
    ReadLangPaths(org, lcl);
    QCOMPARE(org, QStringLiteral("/data/en/"));
    QCOMPARE(lcl, QStringLiteral("/data/ar"));
    QCOMPARE(Script().errors, QStringList());
}

void TWizardFormsTest::unusableStore_data() {
    QTest::addColumn<bool>("folderAsStore"); // else the store's folder is a file
    QTest::addColumn<bool>("readFails");
    QTest::newRow("a folder where the store should be") << true << true;
    QTest::newRow("a file where the store's folder should be") << false << false;
}

void TWizardFormsTest::unusableStore() {
    QFETCH(bool, folderAsStore);
    QFETCH(bool, readFails);
    if (folderAsStore) {
        // Makes a folder that bears the name of the settings file, so there is something at the
        // path but it cannot be read as a file.
        QVERIFY(QDir().mkpath(StorePath()));
    } else {
        // With a file in the place of the folder, the store cannot exist: reading takes it for a
        // first start, while writing must fail.
        dir_->Write("settings/Options", "not a folder");
    }

    // A text that is neither empty nor a path shows whether the reading sets its results: when it
    // succeeds without a store, both have to come back empty and not keep "before".
    QString org = QStringLiteral("before");
    QString lcl = QStringLiteral("before");
    const QString readError = ErrorOf([&] { ReadLangPaths(org, lcl); });
    if (readFails) {
        QVERIFY2(readError.contains(StorePath()), qPrintable(readError));
        QVERIFY(readError.contains(QStringLiteral("cannot be read")));
    } else {
        QCOMPARE(readError, QString());
        QCOMPARE(org, QString());
        QCOMPARE(lcl, QString());
    }

    // Only one folder is given to each call, so the error can only come from the entry being
    // written and has to name that one.
    const QString orgError = ErrorOf([] { WriteLangPaths(QStringLiteral("/en"), QString()); });
    QVERIFY2(orgError.contains("\"OrginalLangPath\""), qPrintable(orgError));
    QVERIFY(orgError.contains(StorePath()));
    const QString lclError = ErrorOf([] { WriteLangPaths(QString(), QStringLiteral("/fr")); });
    QVERIFY2(lclError.contains("\"LocalLangPath\""), qPrintable(lclError));
    // With nothing to write, the store is not touched and its state raises no error.
    QCOMPARE(ErrorOf([] { WriteLangPaths(QString(), QString()); }), QString());

    auto wizard = OpenWizard();
    // Only a failed read is reported by the wizard; a store that merely cannot be written shows up
    // later. Either way the wizard opens.
    QCOMPARE(Script().errors.size(), readFails ? 1 : 0);
    QVERIFY(wizard->isVisible());
}

// Pages and buttons.

void TWizardFormsTest::enterOnChoosePageLoadsAtOnce() {
    // With both folders stored, "Load last files" is preselected and has the focus, so the single
    // Enter below is all the user needs.
    WriteLangPaths(Folder("en"), Folder("fr"));
    auto wizard = OpenWizard();
    // Connected after the wizard is open, so page changes during its creation do not count.
    QSignalSpy pageChanges(wizard->pages, &QTabWidget::currentChanged);
    QSignalSpy finished(wizard.get(), &QDialog::finished);

    PressKey(Qt::Key_Return);

    QCOMPARE(finished.size(), 1);
    // The first index picks the signal's emission, the second its argument, here the dialog's
    // result code.
    QCOMPARE(finished[0][0].toInt(), int(QDialog::Accepted));
    QVERIFY(!wizard->isVisible());
    QCOMPARE(pageChanges.size(), 0);
    QCOMPARE(main_->EnglishFolderEdit()->text(), Folder("en"));
    QCOMPARE(main_->LocalFolderEdit()->text(), Folder("fr"));
    QVERIFY(main_->LocalSet() && main_->EnglishSet());
    // One file in "fr" and two in "en": the numbers also show that the folders did not get
    // swapped.
    QCOMPARE(main_->LocalSet()->Count(), 1);
    QCOMPARE(main_->EnglishSet()->Count(), 2);
}

void TWizardFormsTest::oneStoredFolderEmptyLeadsToFoldersPage() {
    // Half a pair cannot be loaded again, so the choice to name folders is preselected and Enter
    // leads to the second page without closing the wizard.
    WriteLangPaths(Folder("en"), QString());
    auto wizard = OpenWizard();
    QSignalSpy finished(wizard.get(), &QDialog::finished);

    PressKey(Qt::Key_Return);

    QCOMPARE(finished.size(), 0);
    QCOMPARE(wizard->pages->currentWidget(), wizard->foldersPage);
    QVERIFY(!wizard->nextButton->isVisible());
    QVERIFY(wizard->finishButton->isVisible());
    QCOMPARE(wizard->finishButton->geometry(), wizard->nextButton->geometry());
    QCOMPARE(wizard->englishFolderEdit->text(), Folder("en"));

    // Enter in a folder box presses Finish, which loads whatever the boxes hold.
    wizard->localFolderEdit->setFocus();
    // The box is empty as no local folder was stored, so the typed path is its whole text.
    QTest::keyClicks(wizard->localFolderEdit, Folder("fr"));
    PressKey(Qt::Key_Return);

    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), int(QDialog::Accepted));
    QCOMPARE(main_->LocalFolderEdit()->text(), Folder("fr"));
    QCOMPARE(main_->LocalSet()->Count(), 1);
}

void TWizardFormsTest::tabsCannotBeSwitched() {
    auto wizard = OpenWizard();
    QTabBar* tabs = wizard->pages->tabBar();
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Choose"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Folders"));

    // Both ways a tab widget offers for changing pages are tried, the click on a tab and Ctrl+Tab;
    // on the first page neither may lead past the choice that Next acts on.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(wizard->pages->currentWidget(), wizard->choosePage);
    PressKey(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(wizard->pages->currentWidget(), wizard->choosePage);
    QVERIFY(wizard->nextButton->isVisible());

    ClickRadio(wizard->loadFilesRadio);
    QTest::mouseClick(wizard->nextButton, Qt::LeftButton);
    QCOMPARE(wizard->pages->currentWidget(), wizard->foldersPage);

    // The same holds backwards: going to the first page by its tab would leave Finish standing
    // where Next belongs.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(wizard->pages->currentWidget(), wizard->foldersPage);
    wizard->englishFolderEdit->setFocus();
    PressKey(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(wizard->pages->currentWidget(), wizard->foldersPage);
    QVERIFY(wizard->finishButton->isVisible());
    // The tabs are not greyed out, so switching has to be prevented by some means other than
    // disabling them.
    QVERIFY(tabs->isTabEnabled(0) && tabs->isTabEnabled(1));
}

void TWizardFormsTest::resizingKeepsButtonsAtTheBottom() {
    auto wizard = OpenWizard();
    QCOMPARE(wizard->size(), QSize(513, 272));
    QCOMPARE(wizard->pages->geometry(), QRect(2, 4, 508, 238));
    QCOMPARE(wizard->CloseBtn->geometry(), QRect(87, 247, 75, 21));

    wizard->resize(613, 322);
    // The window grew by 100 in width and 50 in height. The pages take up both, 508 + 100 = 608
    // and 238 + 50 = 288, while the buttons keep size and x and only move down, from 247 to 297.
    // The new size may arrive through the event loop, hence the retry.
    QTRY_COMPARE(wizard->pages->geometry(), QRect(2, 4, 608, 288));
    QCOMPARE(wizard->nextButton->geometry(), QRect(7, 297, 75, 21));
    QCOMPARE(wizard->CloseBtn->geometry(), QRect(87, 297, 75, 21));
    // Finish is hidden on this page but has to move along, or it would turn up in the old place on
    // the next one.
    QCOMPARE(wizard->finishButton->geometry(), QRect(7, 297, 75, 21));
}

void TWizardFormsTest::cancelLeavesMainWindowAsItWas_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel button") << int(TCancel::Button);
    QTest::newRow("Escape") << int(TCancel::Escape);
    QTest::newRow("close box") << int(TCancel::CloseBox);
    QTest::newRow("Enter on the focused Cancel button") << int(TCancel::EnterOnButton);
}

void TWizardFormsTest::cancelLeavesMainWindowAsItWas() {
    QFETCH(int, way);
    WriteLangPaths(QStringLiteral("/stored/en"), QStringLiteral("/stored/fr"));
    main_->SetLocalFolder(QStringLiteral("in use"));
    main_->LogEdit()->setPlainText(QStringLiteral("earlier log"));
    auto wizard = OpenWizard();
    QSignalSpy finished(wizard.get(), &QDialog::finished);
    // The cancelling is done from the second page with a changed box, so that there is something
    // the wizard could wrongly hand on.
    ClickRadio(wizard->loadFilesRadio);
    QTest::mouseClick(wizard->nextButton, Qt::LeftButton);
    wizard->localFolderEdit->setText(Folder("fr"));
    wizard->englishFolderEdit->setFocus();

    switch (TCancel(way)) {
    case TCancel::Button:
        QTest::mouseClick(wizard->CloseBtn, Qt::LeftButton);
        break;
    case TCancel::Escape:
        PressKey(Qt::Key_Escape);
        break;
    case TCancel::CloseBox:
        // close() asks the window to close just as the title bar's button does, and has to end in
        // the same rejection as the other ways.
        wizard->close();
        break;
    case TCancel::EnterOnButton:
        // In a dialog, Enter normally presses the default button; on a focused push button it has
        // to press that one, here Cancel and not Finish.
        wizard->CloseBtn->setFocus();
        PressKey(Qt::Key_Return);
        break;
    }

    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), int(QDialog::Rejected));
    QVERIFY(!wizard->isVisible());
    QCOMPARE(main_->LocalFolderEdit()->text(), QStringLiteral("in use"));
    QCOMPARE(main_->LogEdit()->toPlainText(), QStringLiteral("earlier log"));
    QVERIFY(!main_->LocalSet());
    QString org;
    QString lcl;
    ReadLangPaths(org, lcl);
    // The box held another folder when the wizard was cancelled, yet the stored one is unchanged.
    QCOMPARE(lcl, QStringLiteral("/stored/fr"));
}

void TWizardFormsTest::selectButtonsBrowse() {
    auto wizard = OpenWizard();
    ClickRadio(wizard->upgradeFilesRadio);
    QTest::mouseClick(wizard->nextButton, Qt::LeftButton);
    wizard->englishFolderEdit->setText(QStringLiteral("/no/such/folder"));
    wizard->localFolderEdit->setText(QStringLiteral("/kept"));
    // The browse dialogs take these in turn: the first choosing a folder, the second, without a
    // value, being cancelled.
    Script().folders = {QStringLiteral("/chosen/en"), std::nullopt};

    QTest::mouseClick(wizard->englishFolderBrowseButton, Qt::LeftButton);
    QTest::mouseClick(wizard->localFolderBrowseButton, Qt::LeftButton);

    // Each entry is the dialog's title and the folder it starts in. The box's text is handed over
    // as it is, even if no such folder exists.
    QCOMPARE(Script().browsed, (QStringList{"Select your lang folder: /no/such/folder",
                                            "Select your lang folder: /kept"}));
    QCOMPARE(wizard->englishFolderEdit->text(), QStringLiteral("/chosen/en"));
    // A cancelled browse leaves the box with its earlier text.
    QCOMPARE(wizard->localFolderEdit->text(), QStringLiteral("/kept"));
    QVERIFY(wizard->isVisible());
    QCOMPARE(wizard->pages->currentWidget(), wizard->foldersPage);
}

// The procedures.

void TWizardFormsTest::loadFiles_data() {
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("logPage");

    QTest::newRow("words missing both ways")
        << "en"
        << "fr"
        << Log({QString::fromUtf8("common.php Line:6 : lang_common=>Caf\u00e9")},
               {"common.php Line:6 : lang_common=>Topics",
                "index.php Line:3 : lang_index=>Moderators"})
        << true;
    // A folder compared with itself has no differences, but both headers are still written to the
    // log.
    QTest::newRow("nothing missing") << "en"
                                     << "en" << Log({}, {}) << false;
    // A folder without files is accepted as a translation not yet begun: all five English words
    // are new, and there is no local word that could be deprecated.
    QTest::newRow("a folder without a language file")
        << "en"
        << "empty"
        << Log({}, {"common.php Line:3 : lang_common=>lang_direction",
                    "common.php Line:4 : lang_common=>lang_encoding",
                    "common.php Line:5 : lang_common=>Forum",
                    "common.php Line:6 : lang_common=>Topics",
                    "index.php Line:3 : lang_index=>Moderators"})
        << true;
}

void TWizardFormsTest::loadFiles() {
    QFETCH(QString, english);
    QFETCH(QString, local);
    QFETCH(QString, log);
    QFETCH(bool, logPage);
    // The load has to replace this text; the comparison below would also find it standing before
    // or after the new log.
    main_->LogEdit()->setPlainText(QStringLiteral("earlier log"));
    auto wizard = OpenWizard();
    QSignalSpy finished(wizard.get(), &QDialog::finished);
    ClickRadio(wizard->loadFilesRadio);
    QTest::mouseClick(wizard->nextButton, Qt::LeftButton);
    wizard->englishFolderEdit->setText(Folder(english.toStdString()));
    wizard->localFolderEdit->setText(local.isEmpty() ? QString() : Folder(local.toStdString()));
    QCOMPARE(wizard->englishFolderLabel->text(), QString("English Lang Folder"));
    QCOMPARE(wizard->localFolderLabel->text(), QString("Local Lang Folder"));
    QVERIFY(!wizard->upgradeTargetLabel->isVisible());

    QTest::mouseClick(wizard->finishButton, Qt::LeftButton);

    QCOMPARE(Script().errors, QStringList());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), int(QDialog::Accepted));
    QCOMPARE(main_->LogEdit()->toPlainText(), log);
    // With updates left switched off the log would hold the right text but never repaint, which
    // the comparison of the text cannot show.
    QVERIFY(main_->LogEdit()->updatesEnabled());
    // The log, at index 1, comes to the front only when it lists a word; otherwise the page with
    // the words, at index 0, stays.
    QCOMPARE(main_->Pages()->currentIndex(), logPage ? 1 : 0);
    QCOMPARE(main_->EnglishFolderEdit()->text(), wizard->englishFolderEdit->text());
    QCOMPARE(main_->LocalFolderEdit()->text(), wizard->localFolderEdit->text());
    QVERIFY(!main_->LocalSet()->Modified);
}

void TWizardFormsTest::upgradeFiles_data() {
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("log");

    QTest::newRow("an old translation") << "en"
                                        << "old"
                                        << Log({"common.php Line:5 : lang_common=>Old"},
                                               {"common.php Line:4 : lang_common=>lang_encoding",
                                                "common.php Line:6 : lang_common=>Topics",
                                                "index.php Line:3 : lang_index=>Moderators"});
    QTest::newRow("the same folder twice") << "en"
                                           << "en" << Log({}, {});
}

void TWizardFormsTest::upgradeFiles() {
    QFETCH(QString, english);
    QFETCH(QString, old);
    QFETCH(QString, log);
    main_->LogEdit()->setPlainText(QStringLiteral("earlier log"));
    auto wizard = OpenWizard();
    QSignalSpy finished(wizard.get(), &QDialog::finished);
    ClickRadio(wizard->upgradeFilesRadio);
    QTest::mouseClick(wizard->nextButton, Qt::LeftButton);
    wizard->englishFolderEdit->setText(Folder(english.toStdString()));
    wizard->localFolderEdit->setText(Folder(old.toStdString()));
    // The page says which folder is which, and where the result will go.
    QCOMPARE(wizard->englishFolderLabel->text(), QString("New English folder"));
    QCOMPARE(wizard->localFolderLabel->text(), QString("Old translation folder"));
    QVERIFY(wizard->upgradeTargetLabel->isVisible());
    // The text is read right after the box was filled, so the label has to follow the box and not
    // wait for Finish.
    QVERIFY2(wizard->upgradeTargetLabel->text().contains(
                 QString("saved into \"%1\"").arg(Folder(old.toStdString()))),
             qPrintable(wizard->upgradeTargetLabel->text()));

    QTest::mouseClick(wizard->finishButton, Qt::LeftButton);

    QCOMPARE(Script().errors, QStringList());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), int(QDialog::Accepted));
    QCOMPARE(main_->LogEdit()->toPlainText(), log);
    QVERIFY(main_->LogEdit()->updatesEnabled());
    // An upgrade brings the log to the front in both rows, also when it lists no words, unlike a
    // load.
    QCOMPARE(main_->Pages()->currentIndex(), 1);
    QCOMPARE(main_->EnglishFolderEdit()->text(), Folder(english.toStdString()));
    QCOMPARE(main_->LocalFolderEdit()->text(), Folder(old.toStdString()));
}

void TWizardFormsTest::upgradeCarriesTranslationOver() {
    auto wizard = OpenWizard();
    ClickRadio(wizard->upgradeFilesRadio);
    QTest::mouseClick(wizard->nextButton, Qt::LeftButton);
    wizard->englishFolderEdit->setText(Folder("en"));
    wizard->localFolderEdit->setText(Folder("old"));
    QTest::mouseClick(wizard->finishButton, Qt::LeftButton);
    QVERIFY(!wizard->isVisible());

    // The new local set is the English files with the old texts in them; the old set
    // itself is in neither slot.
    MyParser::TLangFiles& local = *main_->LocalSet();
    MyParser::TLangFiles& english = *main_->EnglishSet();
    // The two sets start from the same files but have to be separate objects, or the old texts
    // would also replace the English ones.
    QVERIFY(&local != &english);
    // Two files although the old folder has one: the count follows the English release.
    QCOMPARE(local.Count(), 2);
    QCOMPARE(english.Count(), 2);
    const MyParser::TVariableItem* common = local.FindVariable("lang_common");
    QVERIFY(common);
    QCOMPARE(common->GetValue("Forum"), std::string("Muntada"));
    // The old translation has no "Topics", so the English text stands in until someone translates
    // it.
    QCOMPARE(common->GetValue("Topics"), std::string("Topics"));
    QCOMPARE(common->GetValue("lang_direction"), std::string("rtl"));
    // The old translation had no encoding: the English one stays.
    QCOMPARE(common->GetValue("lang_encoding"), std::string("windows-1252"));
    // The set counts as modified as soon as one of its files is. Only common.php took over old
    // texts, so only that file carries the mark.
    QVERIFY(local.Modified);
    QVERIFY(local[0]->Modified);
    QVERIFY(!local[1]->Modified); // index.php received nothing
    QVERIFY(!english.Modified);
    // "Muntada" went into the local set alone.
    QCOMPARE(english.FindVariable("lang_common")->GetValue("Forum"), std::string("Forum"));

    // Nothing is written to disk.
    QFile oldFile(Folder("old/common.php"));
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    QCOMPARE(oldFile.readAll().toStdString(), OldCommon);
    QFile englishFile(Folder("en/common.php"));
    QVERIFY(englishFile.open(QIODevice::ReadOnly));
    QCOMPARE(englishFile.readAll().toStdString(), EnglishCommon);
    // Both files are closed before the save, which writes to the old folder; opening oldFile again
    // below then reads the new content from its start.
    englishFile.close();
    oldFile.close();

    // Save writes into the local folder the file that received old texts and index.php,
    // new in this release, which the old translation never had; the log names it.
    main_->Action("saveAction")->trigger();
    QVERIFY(!local.Modified);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    QVERIFY(oldFile.readAll().contains("'Forum' => 'Muntada'"));
    QFile indexFile(Folder("old/index.php"));
    QVERIFY(indexFile.open(QIODevice::ReadOnly));
    QCOMPARE(indexFile.readAll().toStdString(), EnglishIndex);
    QVERIFY2(main_->LogEdit()->toPlainText().contains("Added \"index.php\""),
             qPrintable(main_->LogEdit()->toPlainText()));
    QCOMPARE(Script().errors, QStringList());
}

// Other tests use this as the state that must survive. The log gets a text no load writes, so a
// log that was filled anew in between is recognised.
void TWizardFormsTest::LoadEarlier() {
    QVERIFY(main_->Open({TOpenMode::Load, Folder("en"), Folder("fr")}));
    main_->LogEdit()->setPlainText(QStringLiteral("earlier log"));
    main_->SelectWord("lang_common", "Forum");
    QVERIFY(main_->CurrentWord());
    // An edit that must survive: "Forum!", not saved.
    main_->ValueEdit()->setFocus();
    // The letter has to go to the end: typed where the cursor happens to stand, it could give
    // "!Forum" and spoil the texts the tests expect.
    main_->ValueEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(main_->ValueEdit(), QStringLiteral("!"));
    QVERIFY(main_->LocalSet()->Modified);
}

// Expects the wizard on its first page. The boxes are filled after Next, on the page where they
// are shown, and whatever was stored in them is replaced. Nothing is checked afterwards, since
// some callers expect the opening to succeed and others expect it to be refused.
void TWizardFormsTest::Finish(TWizardForm& wizard, bool upgrade, const QString& english,
                              const QString& local) {
    ClickRadio(upgrade ? wizard.upgradeFilesRadio : wizard.loadFilesRadio);
    QTest::mouseClick(wizard.nextButton, Qt::LeftButton);
    wizard.englishFolderEdit->setText(english);
    wizard.localFolderEdit->setText(local);
    QTest::mouseClick(wizard.finishButton, Qt::LeftButton);
}

// A snapshot of what the main window shows and holds.
struct TWindowState {
    explicit TWindowState(const TWindowDriver& form)
        : local(form.LocalSet()), english(form.EnglishSet()),
          englishBox(form.EnglishFolderEdit()->text()), localBox(form.LocalFolderEdit()->text()),
          log(form.LogEdit()->toPlainText()),
          variables(verbilo::test::Entries(form.VariableList())),
          keys(verbilo::test::Entries(form.KeyList())), word(form.CurrentWord()),
          value(form.ValueEdit()->toPlainText()),
          englishValue(form.EnglishValueEdit()->toPlainText()) {}
    // The defaulted comparison covers each member, so a field added below takes part without
    // further work.
    bool operator==(const TWindowState&) const = default;

    // Borrowed from the main window and used only for comparing: once another set has been opened,
    // the address may no longer lead to an object.
    const MyParser::TLangFiles* local;
    const MyParser::TLangFiles* english;
    QString englishBox, localBox, log;
    QStringList variables, keys;
    const MyParser::TWordItem* word;
    QString value, englishValue;
};

void TWizardFormsTest::failureLeavesEverythingAsItWas_data() {
    QTest::addColumn<bool>("upgrade");
    QTest::addColumn<std::string>("brokenIn");
    QTest::newRow("load, English folder") << false << std::string("en");
    QTest::newRow("load, local folder") << false << std::string("old");
    QTest::newRow("upgrade, English folder") << true << std::string("en");
    QTest::newRow("upgrade, old translation") << true << std::string("old");
}

void TWizardFormsTest::failureLeavesEverythingAsItWas() {
    QFETCH(bool, upgrade);
    QFETCH(std::string, brokenIn);
    LoadEarlier();
    // Taken after the earlier load and its edit, so it holds the unsaved "Forum!" as well.
    const TWindowState before(*main_);
    // A language file that cannot be read, after one that can.
    const QString broken = Folder(brokenIn + "/x.php");
    // A link without a target is listed among the folder's files but cannot be opened.
    QVERIFY(QFile::link(Folder("no-such-target"), broken));
    auto wizard = OpenWizard();
    QSignalSpy finished(wizard.get(), &QDialog::finished);
    // The unsaved edit makes the wizard ask before it opens anything. Answering No lets it go on
    // to the load, which is what has to fail here.
    Script().answers = {TDialogs::TAnswer::No};

    Finish(*wizard, upgrade, Folder("en"), Folder("old"));

    QCOMPARE(Script().errors.size(), 1);
    QVERIFY2(Script().errors[0].contains(broken), qPrintable(Script().errors[0]));
    // A failed opening does not end the wizard: it stays on the folders page, so the user can
    // correct the folder and press Finish again.
    QCOMPARE(finished.size(), 0);
    QVERIFY(wizard->isVisible());
    QCOMPARE(wizard->pages->currentWidget(), wizard->foldersPage);
    QVERIFY(TWindowState(*main_) == before);
    QCOMPARE(main_->ValueEdit()->toPlainText(), QStringLiteral("Forum!"));
    // Typing still reaches the word, and Save still writes into the earlier folder.
    QTest::keyClicks(main_->ValueEdit(), QStringLiteral("?"));
    // The edit goes to the word at once, without a save. That it arrives shows that the editor is
    // still tied to the earlier set.
    QCOMPARE(main_->CurrentWord()->Value, std::string("Forum!?"));
    main_->Action("saveAction")->trigger();
    QVERIFY(verbilo::test::ReadBytes(*dir_ / "fr/common.php").find("'Forum' => 'Forum!?'") !=
            std::string::npos);
    // The folder whose opening failed must not have become the target of the save.
    QCOMPARE(verbilo::test::ReadBytes(*dir_ / "old/common.php"), OldCommon);

    // Finished again once the folder is mended.
    QVERIFY(QFile::remove(broken));
    QTest::mouseClick(wizard->finishButton, Qt::LeftButton);
    // Still the one error from the first attempt: the second adds none.
    QCOMPARE(Script().errors.size(), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), int(QDialog::Accepted));
    QCOMPARE(main_->LocalFolderEdit()->text(), Folder("old"));
}

void TWizardFormsTest::aBoxThatNamesNoFolderIsRefused_data() {
    QTest::addColumn<bool>("upgrade");
    QTest::addColumn<bool>("englishBox");
    QTest::addColumn<QString>("text"); // for the box; "@file" names a file
    QTest::addColumn<QString>("error");
    QTest::newRow("load, English folder missing")
        << false << true << "none"
        << "English Lang Folder: \"%1\" is not an existing folder";
    QTest::newRow("load, local folder empty") << false << false << ""
                                              << "Local Lang Folder: no folder is given";
    QTest::newRow("upgrade, old translation missing")
        << true << false << "none"
        << "Local Lang Folder: \"%1\" is not an existing folder";
    QTest::newRow("upgrade, English folder is a file")
        << true << true << "@file"
        << "English Lang Folder: \"%1\" is not an existing folder";
}

void TWizardFormsTest::aBoxThatNamesNoFolderIsRefused() {
    QFETCH(bool, upgrade);
    QFETCH(bool, englishBox);
    QFETCH(QString, text);
    QFETCH(QString, error);
    LoadEarlier();
    const TWindowState before(*main_);
    QString folder = text;
    if (text == QStringLiteral("@file")) {
        // The path exists but is a file, so a check for mere existence would let it pass.
        folder = Folder("en/common.php");
    } else if (!text.isEmpty()) {
        // An empty text is left empty, as Folder() would turn it into the path of the temporary
        // folder.
        folder = Folder(text.toStdString());
    }
    auto wizard = OpenWizard();

    Finish(*wizard, upgrade, englishBox ? folder : Folder("en"),
           englishBox ? Folder("old") : folder);

    // Refused before anything else: not even the question to save comes.
    QCOMPARE(Script().errors,
             QStringList{error.contains(QStringLiteral("%1")) ? error.arg(folder) : error});
    QCOMPARE(Script().questions, QStringList());
    QVERIFY(wizard->isVisible());
    QCOMPARE(wizard->pages->currentWidget(), wizard->foldersPage);
    // The focus moves to the box at fault, so the user can type the right folder straight away.
    QCOMPARE(QApplication::focusWidget(),
             englishBox ? wizard->englishFolderEdit : wizard->localFolderEdit);
    QVERIFY(TWindowState(*main_) == before);
    // The edit is still unsaved, as the refusal came before the question about it.
    QVERIFY(main_->LocalSet()->Modified);
}

// Yes and No both open the new folders and differ in what becomes of the edit. Cancel and a failed
// save open nothing, since going on would lose the edit.
void TWizardFormsTest::openingOverAModifiedSetAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Yes") << int(TDialogs::TAnswer::Yes) << false << true << true;
    QTest::newRow("Yes, and the save fails")
        << int(TDialogs::TAnswer::Yes) << true << false << false;
    QTest::newRow("No") << int(TDialogs::TAnswer::No) << false << true << false;
    QTest::newRow("Cancel") << int(TDialogs::TAnswer::Cancel) << false << false << false;
}

void TWizardFormsTest::openingOverAModifiedSetAsks() {
    QFETCH(int, answer);
    QFETCH(bool, saveFails);
    QFETCH(bool, opened);
    QFETCH(bool, saved);
    LoadEarlier();
    const TWindowState before(*main_);
    const std::string onDisk = verbilo::test::ReadBytes(*dir_ / "fr/common.php");
    if (saveFails) {
        // The file's place is taken by a link that leads nowhere.
        QVERIFY(QFile::remove(Folder("fr/common.php")));
        // The target's folder does not exist either, so writing through the link cannot create the
        // file.
        QVERIFY(QFile::link(Folder("no-such-folder/common.php"), Folder("fr/common.php")));
    }
    auto wizard = OpenWizard();
    QSignalSpy finished(wizard.get(), &QDialog::finished);
    Script().answers = {TDialogs::TAnswer(answer)};
    if (saveFails) {
        // The link counts as a change on disk, to be overwritten.
        Script().answers.push_back(TDialogs::TAnswer::Yes);
    }

    // "Load last files" with the folders of the earlier load.
    PressKey(Qt::Key_Return);

    QCOMPARE(
        Script().questions.first(),
        QString(
            "Save: The translation has unsaved changes. Save them before opening other folders?"));
    // The second question is the one about the file changed on disk; it comes only where the link
    // took the file's place.
    QCOMPARE(Script().questions.size(), saveFails ? 2 : 1);
    QCOMPARE(Script().errors.size(), saveFails ? 1 : 0);
    QCOMPARE(finished.size(), opened ? 1 : 0);
    QCOMPARE(wizard->isVisible(), !opened);
    // After the failed save only a link to nothing is left there, so there is no content to
    // compare.
    if (!saveFails) {
        const std::string now = verbilo::test::ReadBytes(*dir_ / "fr/common.php");
        // The search must succeed exactly in the rows that save: finding "Forum!" after No or
        // Cancel would be as wrong as missing it after Yes.
        QCOMPARE(now.find("'Forum' => 'Forum!'") != std::string::npos, saved);
        if (!saved) {
            QCOMPARE(now, onDisk);
        }
    }
    if (opened) {
        QVERIFY(!main_->LocalSet()->Modified);
        QVERIFY(main_->LocalSet() != before.local);
        // The same folders were loaded anew from disk: "Forum!" comes back if it was saved, and
        // the file's old "Forum" if the edit was given up.
        QCOMPARE(main_->LocalSet()->FindVariable("lang_common")->GetValue("Forum"),
                 std::string(saved ? "Forum!" : "Forum"));
    } else {
        QVERIFY(TWindowState(*main_) == before);
        QVERIFY(main_->LocalSet()->Modified);
    }
}

void TWizardFormsTest::eachOpeningIsRemembered() {
    // Other folders are stored first, so finding "en" and "old" afterwards can only be the work of
    // the opening.
    WriteLangPaths(QStringLiteral("/stored/en"), QStringLiteral("/stored/fr"));
    auto wizard = OpenWizard();
    Finish(*wizard, true, Folder("en"), Folder("old"));
    QVERIFY(!wizard->isVisible());

    // Without closing the main window, the next wizard's "Load last files" opens them.
    QString org;
    QString lcl;
    ReadLangPaths(org, lcl);
    QCOMPARE(org, Folder("en"));
    QCOMPARE(lcl, Folder("old"));
    // This wizard exists only for the length of the statement, which is enough, as its boxes are
    // filled on creation.
    QCOMPARE(OpenWizard()->localFolderEdit->text(), Folder("old"));

    // A refused opening stores nothing.
    auto refused = OpenWizard();
    // The English folder is a good one and only the local one is missing, so this also shows that
    // a refused pair is not stored by halves.
    Finish(*refused, false, Folder("en"), Folder("none"));
    ReadLangPaths(org, lcl);
    QCOMPARE(lcl, Folder("old"));
}

VERBILO_QTEST_MAIN(TWizardFormsTest)
#include "WizardFormsTest.moc"
