// The main window's commands: Save and Save All, the close question and what closing
// stores, Find Key, Find and Find Next on both sets, and opening the wizard.

#include "Settings.h"
#include "UiTestSupport.h"
#include "WizardForms.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTimer>

using namespace verbilo::test;

namespace {

// Saved back, this text has to match byte for byte, CR LF included. "Oui" stands in the first and
// third value, so a search for it has a next match that skips "Non".
const std::string LocalA = "<?php\r\n"
                           "$lang_common = array(\r\n"
                           "'yes' => 'Oui',\r\n"
                           "'no' => 'Non',\r\n"
                           "'again' => 'Oui encore',\r\n"
                           ");\r\n";
// Line ends that only a write changes.
const std::string LocalB = "<?php\n"
                           "$lang_menu = array(\n"
                           "'File' => 'Fichier',\n"
                           "'Open' => 'Ouvrir',\n"
                           ");\n";
// The English set is one file, while the local variables are spread over a.php and b.php, so words
// have to be paired by variable and key and not by file. The two sets differ on purpose: "again"
// and "File" have no English word, and "hello" and "Quit" have no local one. A search of this set
// meets the words in the order yes, no, hello, Quit, Open.
const std::string EnglishA = "<?php\n"
                             "$lang_common = array(\n"
                             "'yes' => 'Yes',\n"
                             "'no' => 'No',\n"
                             ");\n"
                             "$lang_only_en = array(\n"
                             "'hello' => 'Hello',\n"
                             ");\n"
                             "$lang_menu = array(\n"
                             "'Quit' => 'Quit now',\n"
                             "'Open' => 'Open now',\n"
                             ");\n";

} // namespace

// Each test drives one real window, form_, over two folders on disk. Dialogs are answered by
// script(): a test queues answers, inputs or folders before it triggers a command, because the
// dialog is answered while the command runs, and afterwards reads which questions, queries,
// messages and errors came up. What a save did is judged by the bytes in the folder and not only
// by the Modified flags.
class MainCommandsTest : public QObject, protected TWindowSuite {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no edit or
    // search position carries over. The folder boxes are filled as well as the sets loaded, since
    // saving and closing read the boxes. Tests count on lang_common\yes being the word shown at
    // the start.
    void init() {
        SetUpFolders({{"a.php", LocalA}, {"b.php", LocalB}}, {{"a.php", EnglishA}});
        form_ = OpenMainForm(local_, english_);
        form_->SetEnglishFolder(english_);
        form_->SetLocalFolder(local_);
    }
    // Qt Test also runs this after a failed check, so a test that returns early leaves no window
    // or folder to the next one.
    void cleanup() { TearDown(); }

    // Undo and Redo

    void undoTakesBackTheLastChangeAlsoOfAnotherWord() {
        // GIVEN a word edited, then another word shown
        form_->ValueEdit()->setFocus();
        // The cursor goes to the end so that the typed key is appended: "Oui" becomes "Oui!".
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(form_->ValueEdit(), "!");
        form_->SelectWord("lang_common", "no");
        form_->KeyList()->setFocus();
        // WHEN Ctrl+Z is pressed, the edited word shows again as it was before
        QTest::keySequence(form_->KeyList(), QKeySequence::Undo);
        // The undo key went to the key list while "no" was shown, so the history has to belong to
        // the window and bring its own word back, not just act on the text in the editor.
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\yes"));
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
        // The editor and the stored word are checked apart, since an undo that changed only the
        // text on screen would still save "Oui!".
        QCOMPARE(std::string(form_->CurrentWord()->Value), std::string("Oui"));
        QCOMPARE(script().beeps, 0);
        // AND Redo makes the change again; with nothing left to redo it beeps.
        form_->Trigger("redoAction");
        // The first Redo uses up the one step there is, so the second finds nothing and the count
        // of beeps goes from 0 to 1.
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui!"));
        QVERIFY(form_->LocalSet()->Modified);
        form_->Trigger("redoAction");
        QCOMPARE(script().beeps, 1);
    }

    // The names are listed in the order in which Ctrl+N walks the words, and before[i] is the
    // value of names[i]. The same index therefore serves the edits, the undos counting down and
    // the redos counting up.
    void undoWalksBackAcrossThreeWordsAndRedoForward() {
        // GIVEN three words edited in turn, each left for the next with Ctrl+N
        const QStringList names = {"lang_common\\yes", "lang_common\\no", "lang_common\\again"};
        const QStringList before = {"Oui", "Non", "Oui encore"};
        for (int i = 0; i < names.size(); ++i) {
            // Checks that the last Ctrl+N landed on the expected word before anything is typed.
            // Otherwise the wrong word would be edited and the failure would show only in the undo
            // loop.
            QCOMPARE(form_->WordNameEdit()->text(), names[i]);
            form_->ValueEdit()->setFocus();
            form_->ValueEdit()->moveCursor(QTextCursor::End);
            QTest::keyClicks(form_->ValueEdit(), " !");
            // Leaving the word after its edit gives three steps in the history, one for each word.
            QTest::keySequence(form_->ValueEdit(), QKeySequence("Ctrl+N"));
        }
        // WHEN Ctrl+Z is pressed three times, THEN each shows its word, last edited first,
        // as it was
        for (int i = int(names.size()) - 1; i >= 0; --i) {
            QTest::keySequence(form_->ValueEdit(), QKeySequence::Undo);
            QCOMPARE(form_->WordNameEdit()->text(), names[i]);
            QCOMPARE(form_->ValueEdit()->toPlainText(), before[i]);
        }
        // Nothing was saved here, so the mark can only have gone because every word is back at its
        // loaded value.
        QVERIFY(!form_->LocalSet()->Modified);
        // AND Ctrl+Shift+Z brings the three edits back in their order.
        for (int i = 0; i < names.size(); ++i) {
            QTest::keySequence(form_->ValueEdit(), QKeySequence::Redo);
            QCOMPARE(form_->WordNameEdit()->text(), names[i]);
            QCOMPARE(form_->ValueEdit()->toPlainText(), before[i] + " !");
        }
        QCOMPARE(script().beeps, 0);
    }

    // Five keys make " bien", one command replaces the text with "Yes", and two keys make "!!".
    // That is eight actions but three steps: the values run Oui, Oui bien, Yes, Yes!!, and undo
    // walks them backwards.
    void typingIsOneStepAndCopyEnglishAnother() {
        // GIVEN a word typed into key by key, then Copy English, then more keys
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(form_->ValueEdit(), " bien");
        form_->Trigger("copyEnglishAction");
        // Copy English has replaced the text, so the cursor is put at the end again and the keys
        // give "Yes!!".
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(form_->ValueEdit(), "!!");
        // WHEN Ctrl+Z is pressed three times, THEN each takes back one of the three
        const QStringList before = {QString("Yes"), QString("Oui bien"), QString("Oui")};
        for (const QString& text : before) {
            QTest::keySequence(form_->ValueEdit(), QKeySequence::Undo);
            QCOMPARE(form_->ValueEdit()->toPlainText(), text);
        }
        // A fourth undo goes past the first edit. It has to beep, which also proves that the typed
        // runs were not split into more steps.
        QTest::keySequence(form_->ValueEdit(), QKeySequence::Undo);
        QCOMPARE(script().beeps, 1);
    }

    void undoToTheSavedTextUnmarks() {
        // GIVEN a typed character
        form_->Window().show();
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(form_->ValueEdit(), "!");
        // Three marks have to agree: the one on the word, the one on its set and the one in the
        // window title. The undo below must clear all of them.
        QVERIFY(form_->Window().isWindowModified());
        // WHEN Ctrl+Z takes it back, THEN nothing is left to save
        QTest::keySequence(form_->ValueEdit(), QKeySequence::Undo);
        QVERIFY(!form_->CurrentWord()->Modified);
        QVERIFY(!form_->LocalSet()->Modified);
        QVERIFY(!form_->Window().isWindowModified());
        // AND after a save the saved text is the one an undo is compared with.
        QTest::keySequence(form_->ValueEdit(), QKeySequence::Redo);
        // The save makes "Oui!" the text to compare with. From here the same undo to "Oui" marks
        // the window, and the redo to "Oui!" unmarks it, the reverse of the steps above.
        QTest::keySequence(form_->ValueEdit(), QKeySequence("Ctrl+S"));
        QVERIFY(!form_->Window().isWindowModified());
        // The history has to outlive the save, or there would be nothing left to undo here.
        QTest::keySequence(form_->ValueEdit(), QKeySequence::Undo);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
        QVERIFY(form_->Window().isWindowModified());
        QTest::keySequence(form_->ValueEdit(), QKeySequence::Redo);
        QVERIFY(!form_->Window().isWindowModified());
        QCOMPARE(script().beeps, 0);
    }

    // Saving

    void ctrlSWritesOnlyTheModifiedFiles() {
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(form_->ValueEdit(), " oui");
        QTest::keySequence(form_->ValueEdit(), QKeySequence("Ctrl+S"));
        // The whole file is compared and not just the edited value: other lines, their order and
        // the CR LF ends must come through the write unchanged.
        QCOMPARE(ReadBytes(LocalPath("a.php")),
                 "<?php\r\n$lang_common = array(\r\n'yes' => 'Oui oui',\r\n'no' => 'Non',\r\n"
                 "'again' => 'Oui encore',\r\n);\r\n");
        QCOMPARE(ReadBytes(LocalPath("b.php")), LocalB);
        QVERIFY(!form_->LocalSet()->Modified);
        // A second save finds nothing to write.
        WriteBytes(LocalPath("a.php"), LocalA);
        // The disk holds the old text again while the set in memory holds "Oui oui". If this save
        // wrote the file, "Oui oui" would come back, so finding LocalA proves that nothing was
        // written.
        form_->Action("saveAction")->trigger();
        QCOMPARE(ReadBytes(LocalPath("a.php")), LocalA);
    }

    // Nothing was edited, so writing must give back exactly what was read, with CR LF ends in
    // a.php and LF ends in b.php.
    void saveAllWritesEveryFile() {
        form_->Action("saveAllAction")->trigger();
        QCOMPARE(ReadBytes(LocalPath("a.php")), LocalA);
        QCOMPARE(ReadBytes(LocalPath("b.php")), LocalB);
    }

    // The set was loaded from one folder and the box now names another. Save All puts even the
    // unedited b.php there, so the new folder gets files it never held.
    void savingGoesIntoTheLocalFolderBox() {
        const std::string elsewhere = dir_->MakeDir("elsewhere");
        form_->SetLocalFolder(QString::fromStdString(elsewhere));
        form_->Action("saveAllAction")->trigger();
        QCOMPARE(ReadBytes(elsewhere + "/b.php"), LocalB);
        QCOMPARE(ReadBytes(LocalPath("b.php")), LocalB);
    }

    // The folder "missing" is never made, so the write has to fail. The edit must stay marked as
    // modified, or a later save would skip it and closing would not ask about it.
    void aFailedSaveIsShownAndKeepsTheEdit() {
        form_->ValueEdit()->setPlainText("changed");
        form_->SetLocalFolder(QString::fromStdString(dir_->Path() + "/missing"));
        form_->Action("saveAction")->trigger();
        QCOMPARE(script().errors.size(), 1);
        // The message has to name the folder, so that the user can tell which path could not be
        // written.
        QVERIFY2(script().errors[0].contains("missing"), qPrintable(script().errors[0]));
        QVERIFY(form_->LocalSet()->Modified);
        QVERIFY(form_->Window().isVisible());
    }

    void saveAsWritesTheWholeTranslationElsewhereAndAsksBeforeReplacingFiles() {
        // GIVEN an edit in a folder spelled in a language of its own, WHEN saved as into
        // a new folder, THEN the whole translation is there, without a question, and that
        // folder is the local one from then on, spelled in the same language.
        WriteSpellingLanguage(local_, "de_CH");
        // The folder was already loaded before its spelling language was written, so it is opened
        // once more for the window to pick the language up.
        QVERIFY(form_->Open({TOpenMode::Load, english_, local_}));
        form_->ValueEdit()->setPlainText("Da");
        const QString copy = QString::fromStdString(dir_->Path() + "/copy");
        // The folder is queued before the command runs. It does not exist yet, so Save As has to
        // make it.
        script().folders.push_back(copy);
        form_->Action("saveAsAction")->trigger();
        QCOMPARE(script().questions, QStringList());
        QCOMPARE(script().errors, QStringList());
        QCOMPARE(form_->Widget<QLineEdit>("localFolderEdit")->text(), copy);
        QVERIFY(ReadBytes(copy.toStdString() + "/a.php").find("'Da'") != std::string::npos);
        // b.php was not edited but is in the copy too: Save As writes the whole set, while Save
        // writes only what was modified.
        QCOMPARE(ReadBytes(copy.toStdString() + "/b.php"), LocalB);
        // The folder the translation came from keeps the old value, so the edit is found in the
        // copy alone.
        QCOMPARE(ReadBytes(LocalPath("a.php")), LocalA);
        QVERIFY(!form_->LocalSet()->Modified);
        QCOMPARE(ReadSpellingLanguage(copy), std::optional<std::string>("de_CH"));

        // A folder that holds language files is replaced only when the user says so.
        const QString other = WriteLangFolder(*dir_, "other", {{"c.php", LocalB}});
        script().folders.push_back(other);
        // The answer No has to leave both sides alone: c.php stays the only file in that folder,
        // and the local folder box still names the copy.
        script().answers.push_back(TDialogs::TAnswer::No);
        form_->Action("saveAsAction")->trigger();
        QCOMPARE(script().questions.size(), 1);
        QVERIFY2(script().questions[0].contains("holds language files"),
                 qPrintable(script().questions[0]));
        QCOMPARE(NamesIn(other.toStdString()), std::vector<std::string>{"c.php"});
        QCOMPARE(form_->Widget<QLineEdit>("localFolderEdit")->text(), copy);

        // The English folder is never written.
        script().folders.push_back(english_);
        form_->Action("saveAsAction")->trigger();
        // The English folder is refused with an error and no question, so the user has no way to
        // agree to it. Its list of files shows that b.php was not added.
        QCOMPARE(script().errors.size(), 1);
        QCOMPARE(NamesIn(english_.toStdString()), std::vector<std::string>{"a.php"});
        QCOMPARE(script().unexpected, QStringList());
    }

    // This window has no sets, so both commands have to return before they look for files or a
    // folder. The start wizard is skipped because it would otherwise open when the window is first
    // activated.
    void withoutALocalSetSaveDoesNothing() {
        TWindowDriver empty;
        empty.SkipStartWizard();
        empty.Action("saveAction")->trigger();
        empty.Action("saveAllAction")->trigger();
        QVERIFY(script().errors.isEmpty());
    }

    // Closing

    void theCloseQuestion_data() {
        // The answer travels through the table as an int and is cast back in the test. Closed and
        // saved are separate columns because No closes without saving.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes") << int(TDialogs::TAnswer::Yes) << true << true;
        QTest::newRow("No") << int(TDialogs::TAnswer::No) << true << false;
        QTest::newRow("Cancel") << int(TDialogs::TAnswer::Cancel) << false << false;
    }
    void theCloseQuestion() {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        form_->ValueEdit()->setPlainText("Da");
        // The answer has to be queued before Exit is triggered, since the question is put and
        // answered inside that call.
        script().answers.push_back(TDialogs::TAnswer(answer));
        form_->Action("exitAction")->trigger();
        QCOMPARE(script().questions, QStringList({"Save: Files was changed, save before exit?"}));
        QCOMPARE(!form_->Window().isVisible(), closed);
        QCOMPARE(ReadBytes(LocalPath("a.php")).find("'Da'") != std::string::npos, saved);
        // Both sets are freed when the window closes and kept when it does not. The checks below
        // read through LocalSet(), so they run only for Cancel, where it still points to a set.
        QCOMPARE(bool(form_->LocalSet()), !closed);
        QCOMPARE(bool(form_->EnglishSet()), !closed);
        if (!closed) {
            QVERIFY(form_->LocalSet()->Modified);
            QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Da"));
        }
    }

    // Showing another word fills the editor anew, which must not count as an edit. A window
    // without any set has nothing to ask about either.
    void closingWithNothingToSaveAsksNothing() {
        form_->SelectWord("lang_menu", "Open");
        QVERIFY(form_->Window().close());
        TWindowDriver empty;
        empty.SkipStartWizard();
        empty.Window().show();
        QVERIFY(empty.Window().close());
        QVERIFY(script().questions.isEmpty());
    }

    void aSaveThatFailsInTheQuestionKeepsTheWindowOpen() {
        form_->ValueEdit()->setPlainText("Da");
        form_->SetLocalFolder(QString::fromStdString(dir_->Path() + "/missing"));
        script().answers.push_back(TDialogs::TAnswer::Yes);
        // Yes leads to a save, the save fails, and the close is refused. Closing anyway would free
        // the set with the only copy of the edit in it.
        QVERIFY(!form_->Window().close());
        QCOMPARE(script().errors.size(), 1);
        QVERIFY(form_->Window().isVisible());
        QVERIFY(form_->LocalSet()->Modified);
        // The question comes again.
        script().answers.push_back(TDialogs::TAnswer::No);
        // The folder is still missing, but No skips the save, so no second error can hold the
        // window open.
        QVERIFY(form_->Window().close());
        QCOMPARE(script().questions.size(), 2);
    }

    void closingStoresTheFolderBoxes() {
        // Older paths are stored first, so that a path replaced by closing can be told from one
        // left alone. The English box is filled and the local one is emptied below.
        WriteLangPaths("/old/english", "/old/local");
        form_->SetLocalFolder(QString());
        QVERIFY(form_->Window().close());
        QString english, local;
        ReadLangPaths(english, local);
        QCOMPARE(english, english_);
        QCOMPARE(local, QString("/old/local")); // an empty box is not stored
    }

    void aStoreThatCannotBeWrittenIsShownAndTheWindowCloses() {
        // GIVEN a settings folder where a file stands in the way of the store
        const std::string blocked = dir_->Write("blocked", "not a folder");
        // QSettings takes up a new path only in objects made after this call, so it has to come
        // before the close. No folder can be made below a plain file, so the store cannot be
        // written.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(blocked));
        // WHEN the window closes
        QVERIFY(form_->Window().close());
        // THEN the error is shown, and the window is closed with both sets freed.
        QCOMPARE(script().errors.size(), 1);
        QVERIFY(!form_->Window().isVisible());
        QVERIFY(!form_->LocalSet() && !form_->EnglishSet() && !form_->CurrentWord());
    }

    // Searching

    void findKey_data() {
        // Rows count from 0 in the local lists: variable 0 is lang_common and 1 is lang_menu. A
        // row of -1 means that nothing is selected.
        QTest::addColumn<bool>("inLocal");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("variableRow");
        QTest::addColumn<int>("keyRow");
        QTest::addColumn<QString>("value");
        // The typed "open" finds the key "Open", so case does not matter. It is key 1 of variable
        // 1, whose value is "Ouvrir".
        QTest::newRow("local") << true << "open" << 1 << 1 << "Ouvrir";
        // "Quit" is an English key only. With no match the first word stays as it was: rows 0 and
        // 0, with "Oui".
        QTest::newRow("local, not found") << true << "Quit" << 0 << 0 << "Oui";
        QTest::newRow("English, shown through the local lists")
            << false << "OPEN" << 1 << 1 << "Ouvrir";
        // The local set has lang_menu but no "Quit" in it, so the variable is selected, no key is,
        // and the value is empty.
        QTest::newRow("English, key the local variable lacks") << false << "quit" << 1 << -1 << "";
        // lang_only_en is missing from the local set. The variable selection is cleared, but key
        // row 0 and "Oui" stay from the word shown before.
        QTest::newRow("English, variable the local set lacks")
            << false << "hello" << -1 << 0 << "Oui";
    }
    void findKey() {
        QFETCH(bool, inLocal);
        QFETCH(QString, key);
        QFETCH(int, variableRow);
        QFETCH(int, keyRow);
        QFETCH(QString, value);
        (inLocal ? form_->Action("findInLocalAction") : form_->Action("findInEnglishAction"))
            ->setChecked(true);
        // Confirms that the mark is where the row wants it before the search, since the marked
        // item decides which set is searched.
        QCOMPARE(form_->Action("findInLocalAction")->isChecked(), inLocal);
        script().inputs.push_back(key);
        QTest::keySequence(&form_->Window(), QKeySequence("Ctrl+K"));
        QCOMPARE(script().queries, QStringList({"Find: Enter Key name: "}));
        QCOMPARE(form_->VariableList()->ItemIndex(), variableRow);
        QCOMPARE(form_->KeyList()->ItemIndex(), keyRow);
        QCOMPARE(form_->ValueEdit()->toPlainText(), value);
        // A key that is not found gives no message, unlike a text that is not found.
        QVERIFY(script().messages.isEmpty());
    }

    // An input without a value stands for Cancel. The first search goes to "Open", yet the second
    // prompt ends after the colon, so the last key is not offered again, and cancelling leaves
    // "Non" on show.
    void findKeyAlwaysStartsEmptyAndCancelChangesNothing() {
        script().inputs = {QString("open"), std::nullopt};
        form_->Action("findKeyAction")->trigger();
        form_->SelectWord("lang_common", "no");
        form_->Action("findKeyAction")->trigger();
        QCOMPARE(script().queries,
                 QStringList({"Find: Enter Key name: ", "Find: Enter Key name: "}));
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Non"));
    }

    void findThenFindNextToTheEnd() {
        script().inputs.push_back(QString("OUI"));
        QTest::keySequence(&form_->Window(), QKeySequence("Ctrl+F"));
        QCOMPARE(script().queries, QStringList({"Find Value: Enter any text to find: "}));
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\yes"));
        // Moves the shown word past the last match. Find Next must go on from its own last match:
        // starting at "File" it would run to the end and never reach "again".
        form_->SelectWord("lang_menu", "File");
        QTest::keySequence(&form_->Window(), QKeySequence("F3"));
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\again"));
        form_->Action("findNextAction")->trigger();
        form_->Action("findNextAction")->trigger();
        // Each further press gives the message again. The search does not wrap round to "yes", and
        // the last match stays on show.
        QCOMPARE(script().messages, QStringList({"End of search", "End of search"}));
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\again"));
        // Find offers the last text and starts over at the first word.
        script().inputs.push_back(QString("OUI"));
        form_->Action("findAction")->trigger();
        QCOMPARE(script().queries.last(), QString("Find Value: Enter any text to find: OUI"));
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\yes"));
    }

    // Three inputs are used up in turn: a text found nowhere, an empty text, and "Fich", which
    // matches "Fichier".
    void findWithNoMatchOrAnEmptyText() {
        script().inputs = {QString("zzz"), QString(), QString("Fich")};
        form_->Action("findAction")->trigger();
        QCOMPARE(script().messages, QStringList({"Not found"}));
        // The text found nowhere is offered again, and the empty one then too.
        form_->Action("findAction")->trigger();
        QCOMPARE(script().queries.last(), QString("Find Value: Enter any text to find: zzz"));
        // An empty text is handled as one that matches nothing, so it gets the message and does
        // not stop at the first word.
        QCOMPARE(script().messages, QStringList({"Not found", "Not found"}));
        // With no text to go on, Find Next asks for one.
        form_->Action("findNextAction")->trigger();
        // The third query comes from Find Next. Its prompt is empty because the empty text has
        // replaced "zzz" as the last one.
        QCOMPARE(script().queries.size(), 3);
        QCOMPARE(script().queries.last(), QString("Find Value: Enter any text to find: "));
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_menu\\File"));
    }

    // With no text remembered, Find Next behaves like Find. Only "Oui encore" holds "encore", so
    // the third word is shown.
    void findNextBeforeAnyFindAsks() {
        script().inputs.push_back(QString("encore"));
        form_->Action("findNextAction")->trigger();
        QCOMPARE(script().queries, QStringList({"Find Value: Enter any text to find: "}));
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\again"));
    }

    void cancellingFindKeepsTheText() {
        script().inputs = {QString("Non"), std::nullopt};
        form_->Action("findAction")->trigger();
        form_->Action("findAction")->trigger();
        QCOMPARE(script().queries.last(), QString("Find Value: Enter any text to find: Non"));
        // Cancel has to be told from an empty text, which would have reported "Not found" here.
        QVERIFY(script().messages.isEmpty());
    }

    // Find stops at "yes" and Find Key then shows lang_menu\File. Find Next still goes to "again",
    // the word after "yes" that holds "Oui", so the key search must leave that position alone.
    void findKeyLeavesFindNextWhereItWas() {
        script().inputs = {QString("Oui"), QString("File")};
        form_->Action("findAction")->trigger();
        form_->Action("findKeyAction")->trigger();
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_menu\\File"));
        form_->Action("findNextAction")->trigger();
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\again"));
    }

    void eachSetGoesOnFromItsOwnLastMatch() {
        // "o" is in every local value but "Fichier", and in the English "No", "Hello", ...
        script().inputs = {QString("o"), QString("o")};
        // The first "o" is used up here and the second by the Find in the English set; Find Next
        // asks for nothing. The local matches are "Oui", "Non" and "Oui encore", so two more steps
        // reach the third word.
        form_->Action("findAction")->trigger();
        form_->Action("findNextAction")->trigger();
        form_->Action("findNextAction")->trigger();
        QCOMPARE(form_->WordNameEdit()->text(),
                 QString("lang_common\\again")); // the third local word
        form_->Action("findInEnglishAction")->trigger();
        form_->Action("findAction")->trigger();
        // "Yes" holds no "o", so the first English match is "No". It is shown through the local
        // word with the same variable and key.
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\no")); // the second English
        form_->Action("findInLocalAction")->trigger();
        form_->Action("findNextAction")->trigger();
        // The local search goes on after "again", passes "Fichier" and stops at "Ouvrir". Had the
        // English search moved a shared position, it would have gone on from "no" instead.
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_menu\\Open")); // after "again"
        form_->Action("findInEnglishAction")->trigger();
        form_->Action("findNextAction")->trigger();
        // "Hello": a variable the local set lacks.
        QCOMPARE(form_->VariableList()->ItemIndex(), -1);
        // There is no local word to show for "Hello", so the name of the last word stays while the
        // variable is deselected.
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_menu\\Open"));
    }

    void neitherTargetMarkedSearchesTheEnglishSet() {
        form_->Action("findInLocalAction")->trigger(); // unmarks it, leaving neither marked
        QVERIFY(!form_->Action("findInLocalAction")->isChecked() &&
                !form_->Action("findInEnglishAction")->isChecked());
        script().inputs.push_back(QString("hello"));
        form_->Action("findKeyAction")->trigger();
        // A local search would not have found "hello" and would have left row 0 selected. Row -1
        // shows that the English set was searched.
        QCOMPARE(form_->VariableList()->ItemIndex(), -1);
    }

    void withNoSetLoadedTheSearchesAskNothing() {
        TWindowDriver empty;
        empty.SkipStartWizard();
        // Each command has to check for a set before it asks, or the user would type a text that
        // nothing can be searched for. Find Key is tried again below with the English target
        // marked.
        for (QAction* command : {empty.Action("findKeyAction"), empty.Action("findAction"),
                                 empty.Action("findNextAction")}) {
            command->trigger();
        }
        empty.Action("findInEnglishAction")->trigger();
        empty.Action("findKeyAction")->trigger();
        QVERIFY(script().queries.isEmpty() && script().messages.isEmpty());
    }

    // Opening the wizard

    void theFirstActivationOpensTheWizardOnce() {
        int openings = 0;
        // The wizard is modal, so the code that opens it waits until it is closed. This runs from
        // a timer inside the wizard's own event loop and rejects it, without which the test would
        // hang. With no modal window the cast gives null and nothing happens.
        auto answerWizard = [&openings] {
            if (auto* wizard = qobject_cast<TWizardForm*>(QApplication::activeModalWidget())) {
                ++openings;
                wizard->reject();
            }
        };
        // SkipStartWizard is left out here, since the wizard at the first activation is what is
        // tested.
        TWindowDriver form;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, &form.Window(), answerWizard);
        // The timer has to run before the window is shown, because the wizard may open as soon as
        // the window becomes active.
        watcher.start(10);
        form.Window().show();
        QTRY_COMPARE(openings, 1);
        form.Window().activateWindow();
        // Waits for about five timer ticks, enough for a second wizard to be noticed and counted.
        QTest::qWait(50);
        QCOMPARE(openings, 1);
        // File, Open opens it every time.
        form.Action("openAction")->trigger();
        // The count can be read right away: the command returns only after the timer has rejected
        // the wizard.
        QCOMPARE(openings, 2);
        QVERIFY(!form.LocalSet());
    }
};

// The Q_OBJECT class stands in a .cpp file, so the output of moc is included below, after the
// class it describes.
VERBILO_QTEST_MAIN(MainCommandsTest)
#include "MainCommandsTest.moc"
