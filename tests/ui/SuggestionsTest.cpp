// The Suggestions panel: what the translation memory offers for the shown word, taken
// with Ctrl+1 ... Ctrl+5 as Copy English takes the English text.

#include "SuggestionsPanel.h"
#include "TranslationMemory.h"
#include "TranslationModel.h"
#include "UiTestSupport.h"
#include "WizardForms.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#ifdef VERBILO_TEST_SQLITE
#include <sqlite3.h>
#endif

using namespace verbilo::test;

namespace {

// The first three words still hold their English text in the French file, so they count as text to
// be translated, while 'yes' has a French text of its own. Their keys and texts are chosen to lie
// close together: "Save changes" is contained in "Save changes to all" and differs from "Save
// Changes" in one capital only, which the table test relies on.
const std::vector<std::pair<std::string, std::string>> LocalFiles = {
    {"common.php", "<?php\n$lang_common = array(\n'lang_encoding' => 'windows-1252',\n"
                   "'lang_identifier' => 'fr',\n'save' => 'Save changes',\n"
                   "'save_all' => 'Save changes to all',\n'Save' => 'Save Changes',\n"
                   "'yes' => 'Oui',\n);\n"}};
// The same keys as in the local file, so that each local word has its English partner. Only 'yes'
// and the identifier differ between the two.
const std::vector<std::pair<std::string, std::string>> EnglishFiles = {
    {"common.php", "<?php\n$lang_common = array(\n'lang_encoding' => 'windows-1252',\n"
                   "'lang_identifier' => 'en',\n'save' => 'Save changes',\n"
                   "'save_all' => 'Save changes to all',\n'Save' => 'Save Changes',\n"
                   "'yes' => 'Yes',\n);\n"}};

// Drives the main window with a real translation memory on disk and checks what the panel lists,
// what a key press inserts and what an upgrade fills in. QtTest runs init before each test and
// cleanup after it, so each test starts with fresh folders, the word "save" selected and the panel
// switched on. Look-ups answer later than the selection that asks for them, which is why results
// are awaited with the QTRY macros, while effects on the editor are compared at once.
class SuggestionsTest : public QObject, protected TWindowSuite {
    Q_OBJECT

    QTreeWidget* List() const { return form_->Widget<QTreeWidget>("suggestionList"); }
    // Qt's digit key codes follow one another, so Key_0 + 1 is Key_1; digit has to stay within 0
    // to 9. The key goes to the window and not to the panel, as the shortcut has to work wherever
    // the focus is.
    void Press(int digit) {
        QTest::keyClick(&form_->Window(), static_cast<Qt::Key>(Qt::Key_0 + digit),
                        Qt::ControlModifier);
    }

private slots:
    void init() {
        if (!Memory::MemoryAvailable()) {
            QSKIP("built without SQLite");
        }
        SetUpFolders(LocalFiles, EnglishFiles, "French");
        // The memory object is a temporary that is gone at the end of its statement, before the
        // word is selected and looked up. The German entry has the highest time, 300, so a look-up
        // that overlooked the language would list three rows with that one on top.
        form_ = OpenMainForm(local_, english_);
        // An exact match in French, newest first, and one the code page cannot hold.
        Memory::TTranslationMemory(Memory::DefaultMemoryPath())
            .Add({{"Save changes",
                   "\xd0\xa1\xd0\xbe\xd1\x85",
                   "fr",
                   {"/old", "a.php", "x=>s"},
                   100},
                  {"Save changes",
                   "Enregistrer l'\xc3\xa9tat",
                   "fr",
                   {"/old", "a.php", "x=>t"},
                   200},
                  {"Save changes", "Speichern", "de", {"/old", "a.php", "x=>u"}, 300}});
        form_->SelectWord("lang_common", "save");
        form_->Action("suggestionsAction")->trigger();
    }
    void cleanup() { TearDown(); }

    void showsTheSuggestionsAndCtrl1InsertsTheFirstAsCopyEnglishDoes() {
        // Beside the client area, which keeps its room.
        QTRY_VERIFY(form_->Widget<QWidget>("suggestionsDock")->isVisible());
        QTRY_COMPARE(form_->Widget<QWidget>("clientArea")->size(), QSize(601, 315));
        // Two of the three entries are French. The one of time 200 comes before the one of time
        // 100.
        QTRY_COMPARE(List()->topLevelItemCount(), 2);
        QCOMPARE(List()->topLevelItem(0)->text(0), QString("100%"));
        QCOMPARE(List()->topLevelItem(0)->text(1), QString::fromUtf8("Enregistrer l'état"));
        // The place is put together from the file and the key of the entry; its folder, "/old", is
        // not part of the column.
        QCOMPARE(List()->topLevelItem(0)->text(2), QString("a.php:x=>t"));
        // Shown, but not offered: windows-1252 has no Cyrillic.
        QVERIFY(List()->topLevelItem(1)->isDisabled());
        QVERIFY(List()->topLevelItem(1)->toolTip(1).contains("Cannot be inserted"));

        Press(1);
        // The memory holds the plain apostrophe, and the insertion escapes it for the PHP string:
        // l' becomes l\'.
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("Enregistrer l\\'état"));
        // The word keeps the bytes of its file's code page, so the é that took two bytes in the
        // memory, C3 A9, is the single byte E9 here.
        QCOMPARE(std::string(form_->CurrentWord()->Value), std::string("Enregistrer l\\'\xe9tat"));
        QVERIFY(form_->CurrentWord()->Modified);
        // Row 2 is there but disabled, and row 5 does not exist. Both presses have to beep, hence
        // the two more, and leave the text alone.
        const int beeps = script().beeps;
        Press(2);
        Press(5);
        QCOMPARE(script().beeps, beeps + 2);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("Enregistrer l\\'état"));
        // A single undo takes back the whole insertion, and in the word itself as well as in the
        // editor.
        form_->Action("undoAction")->trigger();
        QCOMPARE(std::string(form_->CurrentWord()->Value), std::string("Save changes"));
    }

    void followsTheSelectionAndNeverOffersAWordItsOwnText() {
        QTRY_COMPARE(List()->topLevelItemCount(), 2);
        // "Oui" went into the memory with the load, from this very word.
        form_->SelectWord("lang_common", "yes");
        // Compared without waiting: the rows of "save" must be gone as soon as another word is
        // shown, or a quick Ctrl+1 would insert a text meant for the word before.
        QCOMPARE(List()->topLevelItemCount(), 0);
        // A QTRY macro would pass at once on the empty list. The fixed wait gives a late answer
        // the time to arrive and wrongly fill it.
        QTest::qWait(200);
        QCOMPARE(List()->topLevelItemCount(), 0);
    }

    void sameEnglishShowsOnTheTableExactlyTheWordsOfTheSameEnglishText() {
        form_->Widget<QToolButton>("sameEnglishButton")->click();
        QCOMPARE(form_->Pages()->currentWidget(), form_->TablePage());
        QCOMPARE(form_->TableFilterEdit()->text(), QString("Save changes"));
        // Neither a longer text holding it nor the same words in other capitals.
        QCOMPARE(form_->TableModel()->rowCount(), 1);
        QCOMPARE(std::string(form_->TableModel()->LocalWord(0)->Key), std::string("save"));
        // Without the exact match, the filter holds what contains the text again.
        form_->Widget<QToolButton>("tableExactButton")->click();
        // The looser filter ignores capitals too: "save", "save_all" and "Save" all match.
        QCOMPARE(form_->TableModel()->rowCount(), 3);

        // Where the English editor also shows what English said before, the text is the
        // English word's own all the same.
        form_->SetPreviousEnglishSet(MyParser::TLangFiles::FromBytes(
            {{"common.php", "<?php\n$lang_common = array(\n'yes' => 'Yes!',\n);\n"}}));
        // The earlier 'Yes!' differs from today's 'Yes', so the editor shows both. A filter taken
        // from the editor's text would then match no word.
        form_->Refresh();
        form_->SelectWord("lang_common", "yes");
        QVERIFY(form_->EnglishValueEdit()->toPlainText().contains("Previous English"));
        form_->Widget<QToolButton>("sameEnglishButton")->click();
        QCOMPARE(form_->TableFilterEdit()->text(), QString("Yes"));
        QCOMPARE(form_->TableModel()->rowCount(), 1);
    }

    void aMemoryThatCannotBeUsedIsSaidOnceAndTheWindowGoesOn() {
        // 4096 times the letter x lacks the header that an SQLite database begins with, so the
        // file exists but cannot be read as one.
        const std::string damaged = dir_->Write("damaged.sqlite", std::string(4096, 'x'));
        form_->Widget<TSuggestionsPanel>("suggestionsPanel")->UseMemory(damaged);
        form_->SelectWord("lang_common", "yes");
        form_->SelectWord("lang_common", "save");
        auto* notice = form_->Widget<QLabel>("suggestionNoticeLabel");
        QTRY_VERIFY(notice->isVisibleTo(form_->Widget<QWidget>("suggestionsPanel")));
        QVERIFY(notice->text().contains(QString::fromStdString(damaged)));
        // The default memory has two matches for "save"; the empty list shows that it is no longer
        // asked.
        QCOMPARE(List()->topLevelItemCount(), 0);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Save changes"));
    }

    void anUpgradeFillsTheNewWordsFromTheMemoryWhenAsked() {
        // The new release: "confirm" has the English of the old "yes", the memory keeps
        // "Welcome", nothing has "Bye".
        const QString release = WriteLangFolder(
            *dir_, "release",
            {{"common.php", "<?php\n$lang_common = array(\n'lang_encoding' => 'windows-1252',\n"
                            "'lang_identifier' => 'en',\n'yes' => 'Yes',\n'confirm' => 'Yes',\n"
                            "'welcome' => 'Welcome',\n'bye' => 'Bye',\n);\n"}});
        Memory::TTranslationMemory(Memory::DefaultMemoryPath())
            .Add({{"Welcome", "Bienvenue", "fr", {"/old", "a.php", "x=>w"}, 100}});
        // Looks the set up anew at each call, because every upgrade puts another one into the
        // window.
        const auto value = [&](const char* key) {
            return std::string(
                form_->LocalSet()->FindVariable("lang_common")->FindWord(key)->Value);
        };
        const auto upgrade = [&](bool fill) {
            TWizardForm wizard(&form_->Window(), form_->Opener());
            wizard.upgradeFilesRadio->click();
            // isHidden tells whether the box itself was hidden. isVisible would also be false
            // while the wizard around it is not shown, and nothing here shows it.
            QVERIFY(!wizard.fillFromMemoryCheck->isHidden());
            QTest::mouseClick(wizard.nextButton, Qt::LeftButton);
            wizard.englishFolderEdit->setText(release);
            wizard.localFolderEdit->setText(local_);
            wizard.fillFromMemoryCheck->setChecked(fill);
            QTest::mouseClick(wizard.finishButton, Qt::LeftButton);
            QCOMPARE(wizard.result(), int(QDialog::Accepted));
        };
        {
            // Off until the translator asks for it, and only for an upgrade.
            TWizardForm wizard(&form_->Window(), form_->Opener());
            // Has to come before the upgrade that ticks the box, since that choice is remembered
            // for later wizards.
            QVERIFY(!wizard.fillFromMemoryCheck->isChecked());
            QVERIFY(wizard.fillFromMemoryCheck->isHidden());
        }
        // Without the memory, new words come in with their English text.
        upgrade(false);
        QCOMPARE(value("confirm"), std::string("Yes"));
        QCOMPARE(value("welcome"), std::string("Welcome"));
        QVERIFY(!form_->LogEdit()->toPlainText().contains("Filled from memory"));

        script().answers.push_back(TDialogs::TAnswer::No); // the first upgrade is not saved
        upgrade(true);
        QCOMPARE(value("confirm"), std::string("Oui"));
        QCOMPARE(value("welcome"), std::string("Bienvenue"));
        QCOMPARE(value("bye"), std::string("Bye"));
        const QString log = form_->LogEdit()->toPlainText();
        // The keys are searched from this heading on, so that a mention earlier in the log does
        // not count.
        const qsizetype section = log.indexOf("--------- Filled from memory ---------");
        QVERIFY2(section >= 0, qPrintable(log));
        QVERIFY(log.indexOf("confirm", section) > section && log.indexOf("welcome", section) > 0);
        auto* problems = form_->Widget<QComboBox>("problemKindCombo");
        // Two stands for "confirm" and "welcome"; "bye" found nothing and is not counted.
        QVERIFY(problems->findText("from-memory (2)") >= 0);

        // Until reviewed, also across a save and a load; the choice is remembered.
        form_->Trigger("saveAllAction");
        QCOMPARE(script().errors, QStringList());
        form_ = OpenMainForm(local_, release);
        // The combo box found before belonged to the window just replaced, so the pointer has to
        // be fetched again.
        QVERIFY(problems = form_->Widget<QComboBox>("problemKindCombo"));
        QVERIFY(problems->findText("from-memory (2)") >= 0);
        form_->SelectWord("lang_common", "welcome");
        form_->Trigger("markReviewedAction");
        QVERIFY(!form_->Checks().HasFindings(form_->CurrentWord()));
        QVERIFY(TWizardForm(&form_->Window(), form_->Opener()).fillFromMemoryCheck->isChecked());
    }

    void aLockedMemoryIsSaidOnceAndTheWindowGoesOn() {
#ifdef VERBILO_TEST_SQLITE
        // Another program holds a memory not yet made, in a transaction of its own.
        const std::string locked = *dir_ / "locked.sqlite";
        sqlite3* holder = nullptr;
        QCOMPARE(sqlite3_open(locked.c_str(), &holder), SQLITE_OK);
        QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        auto* panel = form_->Widget<TSuggestionsPanel>("suggestionsPanel");
        // Set up before the memory is changed, so that the first failure is counted too.
        QSignalSpy failures(panel, &TSuggestionsPanel::failed);
        panel->UseMemory(locked, 100);
        form_->SelectWord("lang_common", "yes");
        auto* notice = form_->Widget<QLabel>("suggestionNoticeLabel");
        QTRY_VERIFY(notice->isVisibleTo(panel));
        QVERIFY2(notice->text().contains(QString::fromStdString(locked)),
                 qPrintable(notice->text()));
        QVERIFY2(notice->text().contains("locked"), qPrintable(notice->text()));
        const QString said = notice->text();

        // The next look-up fails as well and says nothing new; the editing goes on.
        form_->SelectWord("lang_common", "save");
        // Waiting for the second failure makes the next comparison meaningful: before it arrives,
        // the notice would be unchanged in any case.
        QTRY_COMPARE(failures.count(), 2);
        QCOMPARE(notice->text(), said);
        QCOMPARE(List()->topLevelItemCount(), 0);
        form_->TypeValue("Enregistrer");
        QCOMPARE(std::string(form_->CurrentWord()->Value), std::string("Enregistrer"));
        // The lock is held until here, so that the typing above also ran against a locked memory.
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
#else
        QSKIP("built without SQLite");
#endif
    }
};

} // namespace

VERBILO_QTEST_MAIN(SuggestionsTest)
#include "SuggestionsTest.moc"
