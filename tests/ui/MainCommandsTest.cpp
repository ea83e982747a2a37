// The main window's commands: Save and Save All, the close question and what closing
// stores, Find Key, Find and Find Next on both sets, and opening the wizard.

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

// Each test drives a newly opened main window through its actions, shortcuts and edit boxes, then
// checks the files on disk, the rows selected in the lists and what the scripted dialogs recorded.
// Answers and inputs are queued in script() before the command that asks for them, and the errors,
// questions, queries and messages are read back from it afterwards. The language files here fix
// the expected rows and search results: a change to a word or to the order of words changes what
// the search tests must expect. The local set is a.php with CRLF line ends and b.php with LF.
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
// The English set differs from the local one on purpose: lang_only_en has no local counterpart,
// "Quit" is missing from the local lang_menu, and "File" from the English one. The English
// lang_menu stands in a.php but the local one in b.php, so the two can be matched only by variable
// name, not by file.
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

class MainCommandsTest : public QObject, protected TWindowSuite {
    Q_OBJECT

private slots:
    void init() {
        SetUpFolders({{"a.php", LocalA}, {"b.php", LocalB}}, {{"a.php", EnglishA}});
        form_ = OpenMainForm(local_, english_);
        // Saving writes into the folder named in the local box, and closing stores both boxes, so
        // they are filled as if the folders had been chosen.
        form_->OrgLangFolderEdit->setText(english_);
        form_->LclLangFolderEdit->setText(local_);
    }
    void cleanup() { TearDown(); }

    // Saving

    void ctrlSWritesOnlyTheModifiedFiles() {
        form_->ValueEdit->setFocus();
        // The cursor goes to the end so that the typed text is appended: "Oui" becomes "Oui oui".
        form_->ValueEdit->moveCursor(QTextCursor::End);
        QTest::keyClicks(form_->ValueEdit, " oui");
        QTest::keySequence(form_->ValueEdit, QKeySequence("Ctrl+S"));
        // The whole file is compared, so the CRLF line ends and the other two words must survive
        // the save as well.
        QCOMPARE(ReadBytes(LocalPath("a.php")),
                 "<?php\r\n$lang_common = array(\r\n'yes' => 'Oui oui',\r\n'no' => 'Non',\r\n"
                 "'again' => 'Oui encore',\r\n);\r\n");
        QCOMPARE(ReadBytes(LocalPath("b.php")), LocalB);
        QVERIFY(!form_->LocalFiles->Modified);
        // A second save finds nothing to write.
        WriteBytes(LocalPath("a.php"), LocalA);
        // The old bytes were put back on disk while the set in memory still holds "Oui oui". A
        // save that wrote a.php again would bring the edit back, so finding LocalA shows that
        // nothing was written.
        form_->Save1->trigger();
        QCOMPARE(ReadBytes(LocalPath("a.php")), LocalA);
    }

    void saveAllWritesEveryFile() {
        // No word was edited, so writing every file must reproduce its bytes, CRLF in a.php and LF
        // in b.php.
        form_->SaveAll1->trigger();
        QCOMPARE(ReadBytes(LocalPath("a.php")), LocalA);
        QCOMPARE(ReadBytes(LocalPath("b.php")), LocalB);
    }

    void savingGoesIntoTheLocalFolderBox() {
        const std::string elsewhere = dir_->MakeDir("elsewhere");
        form_->LclLangFolderEdit->setText(QString::fromStdString(elsewhere));
        form_->SaveAll1->trigger();
        // b.php can appear in the new folder only if the save follows the box rather than the
        // folder the set was loaded from.
        QCOMPARE(ReadBytes(elsewhere + "/b.php"), LocalB);
        QCOMPARE(ReadBytes(LocalPath("b.php")), LocalB);
    }

    void aFailedSaveIsShownAndKeepsTheEdit() {
        form_->ValueEdit->setPlainText("changed");
        // This folder is never created, so the write has to fail.
        form_->LclLangFolderEdit->setText(QString::fromStdString(dir_->Path() + "/missing"));
        form_->Save1->trigger();
        QCOMPARE(script().errors.size(), 1);
        QVERIFY2(script().errors[0].contains("missing"), qPrintable(script().errors[0]));
        // The set stays marked as modified, so the edit can still be saved once the folder is put
        // right.
        QVERIFY(form_->LocalFiles->Modified);
        QVERIFY(form_->isVisible());
    }

    void withoutALocalSetSaveDoesNothing() {
        TMainForm empty;
        empty.Activated = true;
        empty.Save1->trigger();
        empty.SaveAll1->trigger();
        QVERIFY(script().errors.isEmpty());
    }

    // Closing

    void theCloseQuestion_data() {
        // The answer travels through the data table as an int and is cast back to TAnswer in the
        // test.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes") << int(TDialogs::TAnswer::Yes) << true << true;
        // No closes the window and drops the edit: closed is true, but the file keeps its old
        // value.
        QTest::newRow("No") << int(TDialogs::TAnswer::No) << true << false;
        QTest::newRow("Cancel") << int(TDialogs::TAnswer::Cancel) << false << false;
    }
    void theCloseQuestion() {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        form_->ValueEdit->setPlainText("Da");
        script().answers.push_back(TDialogs::TAnswer(answer));
        form_->Exit1->trigger();
        QCOMPARE(script().questions, QStringList({"Save: Files was changed, save before exit?"}));
        QCOMPARE(!form_->isVisible(), closed);
        QCOMPARE(ReadBytes(LocalPath("a.php")).find("'Da'") != std::string::npos, saved);
        // Both sets are freed exactly when the window closes; after Cancel they must still be
        // there, with the edit in place.
        QCOMPARE(bool(form_->LocalFiles), !closed);
        QCOMPARE(bool(form_->OrgFiles), !closed);
        if (!closed) {
            QVERIFY(form_->LocalFiles->Modified);
            QCOMPARE(form_->ValueEdit->toPlainText(), QString("Da"));
        }
    }

    void closingWithNothingToSaveAsksNothing() {
        // Showing another word refills the value box, which must not count as an edit, or closing
        // would ask here.
        form_->SelectWord("lang_menu", "Open");
        QVERIFY(form_->close());
        TMainForm empty;
        // Activated counts the first activation as done; otherwise showing the window would open
        // the wizard.
        empty.Activated = true;
        empty.show();
        QVERIFY(empty.close());
        QVERIFY(script().questions.isEmpty());
    }

    void aSaveThatFailsInTheQuestionKeepsTheWindowOpen() {
        form_->ValueEdit->setPlainText("Da");
        form_->LclLangFolderEdit->setText(QString::fromStdString(dir_->Path() + "/missing"));
        script().answers.push_back(TDialogs::TAnswer::Yes);
        // Yes was answered, but the save fails and the close is refused, so the edit is not lost
        // with the window.
        QVERIFY(!form_->close());
        QCOMPARE(script().errors.size(), 1);
        QVERIFY(form_->isVisible());
        QVERIFY(form_->LocalFiles->Modified);
        // The question comes again.
        script().answers.push_back(TDialogs::TAnswer::No);
        QVERIFY(form_->close());
        // The set was still modified after the failed save, so the second close had to ask again.
        QCOMPARE(script().questions.size(), 2);
    }

    void closingStoresTheFolderBoxes() {
        // Older paths are stored first, so that a value left alone can be told from one
        // overwritten with an empty text.
        WriteLangPaths("/old/english", "/old/local");
        form_->LclLangFolderEdit->clear();
        QVERIFY(form_->close());
        QString english, local;
        ReadLangPaths(english, local);
        QCOMPARE(english, english_);
        QCOMPARE(local, QString("/old/local")); // an empty box is not stored
    }

    void aStoreThatCannotBeWrittenIsShownAndTheWindowCloses() {
        // GIVEN a settings folder where a file stands in the way of the store
        const std::string blocked = dir_->Write("blocked", "not a folder");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(blocked));
        // WHEN the window closes
        QVERIFY(form_->close());
        // THEN the error is shown, and the window is closed with both sets freed.
        QCOMPARE(script().errors.size(), 1);
        QVERIFY(!form_->isVisible());
        // CurrentWord points into the local set, so it must be cleared when that set is freed.
        QVERIFY(!form_->LocalFiles && !form_->OrgFiles && !form_->CurrentWord);
    }

    // Searching

    void findKey_data() {
        QTest::addColumn<bool>("inLocal");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("variableRow");
        QTest::addColumn<int>("keyRow");
        QTest::addColumn<QString>("value");
        // Case does not matter: "open" finds 'Open', the second key (row 1) of lang_menu, which is
        // the second variable (row 1).
        QTest::newRow("local") << true << "open" << 1 << 1 << "Ouvrir";
        // 'Quit' is only in the English set. A failed key search leaves the first word selected
        // and shows no message.
        QTest::newRow("local, not found") << true << "Quit" << 0 << 0 << "Oui";
        QTest::newRow("English, shown through the local lists")
            << false << "OPEN" << 1 << 1 << "Ouvrir";
        // The variable is found in the local list at row 1, but its key is not, so no key is
        // selected and the value box is empty.
        QTest::newRow("English, key the local variable lacks") << false << "quit" << 1 << -1 << "";
        // Without a local lang_only_en only the variable selection is cleared; the key row and the
        // value stay those of the first word.
        QTest::newRow("English, variable the local set lacks")
            << false << "hello" << -1 << 0 << "Oui";
    }
    void findKey() {
        QFETCH(bool, inLocal);
        QFETCH(QString, key);
        QFETCH(int, variableRow);
        QFETCH(int, keyRow);
        QFETCH(QString, value);
        (inLocal ? form_->FindInLocalMnu : form_->FindinOriginal1)->setChecked(true);
        QCOMPARE(form_->FindInLocalMnu->isChecked(), inLocal);
        script().inputs.push_back(key);
        QTest::keySequence(form_.get(), QKeySequence("Ctrl+K"));
        QCOMPARE(script().queries, QStringList({"Find: Enter Key name: "}));
        QCOMPARE(form_->VariableList->ItemIndex(), variableRow);
        QCOMPARE(form_->KeyList->ItemIndex(), keyRow);
        QCOMPARE(form_->ValueEdit->toPlainText(), value);
        QVERIFY(script().messages.isEmpty());
    }

    void findKeyAlwaysStartsEmptyAndCancelChangesNothing() {
        // An empty optional stands for Cancel. Moving to "no" between the two searches shows that
        // a cancelled one leaves the selection alone.
        script().inputs = {QString("open"), std::nullopt};
        form_->Find1->trigger();
        form_->SelectWord("lang_common", "no");
        form_->Find1->trigger();
        // The second query ends like the first, so the key typed earlier is not offered again.
        QCOMPARE(script().queries,
                 QStringList({"Find: Enter Key name: ", "Find: Enter Key name: "}));
        QCOMPARE(form_->ValueEdit->toPlainText(), QString("Non"));
    }

    void findThenFindNextToTheEnd() {
        script().inputs.push_back(QString("OUI"));
        QTest::keySequence(form_.get(), QKeySequence("Ctrl+F"));
        QCOMPARE(script().queries, QStringList({"Find Value: Enter any text to find: "}));
        QCOMPARE(form_->FindText, QString("OUI"));
        QCOMPARE(form_->KeyLbl->text(), QString("lang_common\\yes"));
        // The selection moves past the next match on purpose. Find Next still lands on "again",
        // which comes before "File", so it goes on from the last match and not from the selected
        // word.
        form_->SelectWord("lang_menu", "File");
        QTest::keySequence(form_.get(), QKeySequence("F3"));
        QCOMPARE(form_->KeyLbl->text(), QString("lang_common\\again"));
        form_->FindNext1->trigger();
        form_->FindNext1->trigger();
        // Each try past the end gives the message again, and the last match stays selected.
        QCOMPARE(script().messages, QStringList({"End of search", "End of search"}));
        QCOMPARE(form_->KeyLbl->text(), QString("lang_common\\again"));
        // Find offers the last text and starts over at the first word.
        script().inputs.push_back(QString("OUI"));
        form_->FindinValues1->trigger();
        QCOMPARE(script().queries.last(), QString("Find Value: Enter any text to find: OUI"));
        QCOMPARE(form_->KeyLbl->text(), QString("lang_common\\yes"));
    }

    void findWithNoMatchOrAnEmptyText() {
        // The first text matches nothing, the second is empty but accepted, and the third is left
        // for the question that Find Next must ask.
        script().inputs = {QString("zzz"), QString(), QString("Fich")};
        form_->FindinValues1->trigger();
        QCOMPARE(script().messages, QStringList({"Not found"}));
        QCOMPARE(form_->FindText, QString("zzz"));
        form_->FindinValues1->trigger();
        QCOMPARE(script().messages, QStringList({"Not found", "Not found"}));
        // Accepting an empty text replaces "zzz", while cancelling, as tested below, keeps the old
        // text.
        QVERIFY(form_->FindText.isEmpty());
        // With no text to go on, Find Next asks for one.
        form_->FindNext1->trigger();
        QCOMPARE(script().queries.size(), 3);
        QCOMPARE(form_->KeyLbl->text(), QString("lang_menu\\File"));
    }

    void findNextBeforeAnyFindAsks() {
        script().inputs.push_back(QString("encore"));
        form_->FindNext1->trigger();
        QCOMPARE(script().queries, QStringList({"Find Value: Enter any text to find: "}));
        QCOMPARE(form_->KeyLbl->text(), QString("lang_common\\again"));
    }

    void cancellingFindKeepsTheText() {
        script().inputs = {QString("Non"), std::nullopt};
        form_->FindinValues1->trigger();
        form_->FindinValues1->trigger();
        QCOMPARE(form_->FindText, QString("Non"));
        // The text after the colon is the one offered, here "Non" from the first search.
        QCOMPARE(script().queries.last(), QString("Find Value: Enter any text to find: Non"));
        QVERIFY(script().messages.isEmpty());
    }

    void findKeyLeavesFindNextWhereItWas() {
        script().inputs = {QString("Oui"), QString("File")};
        form_->FindinValues1->trigger();
        form_->Find1->trigger();
        // The key search moves the selection to "File", but the value search keeps its place at
        // "yes", so Find Next goes on to "again".
        QCOMPARE(form_->KeyLbl->text(), QString("lang_menu\\File"));
        form_->FindNext1->trigger();
        QCOMPARE(form_->KeyLbl->text(), QString("lang_common\\again"));
    }

    void eachSetGoesOnFromItsOwnLastMatch() {
        // "o" is in every local value but "Fichier", and in the English "No", "Hello", ...
        script().inputs = {QString("o"), QString("o")};
        form_->FindinValues1->trigger();
        form_->FindNext1->trigger();
        form_->FindNext1->trigger();
        QCOMPARE(form_->KeyLbl->text(), QString("lang_common\\again")); // the third local word
        form_->FindinOriginal1->trigger();
        form_->FindinValues1->trigger();
        // Find starts the English set from its first word: "Yes" has no "o", so "No" is the first
        // match, shown through the local lists.
        QCOMPARE(form_->KeyLbl->text(), QString("lang_common\\no")); // the second English
        form_->FindInLocalMnu->trigger();
        form_->FindNext1->trigger();
        // The English search did not move the local position: after "again", "Fichier" is passed
        // over and "Ouvrir" matches.
        QCOMPARE(form_->KeyLbl->text(), QString("lang_menu\\Open")); // after "again"
        form_->FindinOriginal1->trigger();
        form_->FindNext1->trigger();
        // "Hello": a variable the local set lacks.
        QCOMPARE(form_->VariableList->ItemIndex(), -1);
        // With no local word to show for "Hello", the label keeps the word shown before.
        QCOMPARE(form_->KeyLbl->text(), QString("lang_menu\\Open"));
    }

    void neitherTargetMarkedSearchesTheEnglishSet() {
        form_->FindInLocalMnu->trigger(); // unmarks it, leaving neither marked
        QVERIFY(!form_->FindInLocalMnu->isChecked() && !form_->FindinOriginal1->isChecked());
        script().inputs.push_back(QString("hello"));
        form_->Find1->trigger();
        // "hello" is a key of the English set alone, so the cleared variable selection proves
        // which set was searched.
        QCOMPARE(form_->VariableList->ItemIndex(), -1);
    }

    void withNoSetLoadedTheSearchesAskNothing() {
        TMainForm empty;
        empty.Activated = true;
        for (QAction* command : {empty.Find1, empty.FindinValues1, empty.FindNext1}) {
            command->trigger();
        }
        // The same holds with the English set as the target.
        empty.FindinOriginal1->trigger();
        empty.Find1->trigger();
        QVERIFY(script().queries.isEmpty() && script().messages.isEmpty());
    }

    // Opening the wizard

    void theFirstActivationOpensTheWizardOnce() {
        int openings = 0;
        auto answerWizard = [&openings] {
            // The wizard is modal and holds up the code that opened it, so the test cannot close
            // it in line. The timer keeps firing while the wizard runs, finds it as the active
            // modal widget, counts it and rejects it.
            if (auto* wizard = qobject_cast<TWizardForm*>(QApplication::activeModalWidget())) {
                ++openings;
                wizard->reject();
            }
        };
        TMainForm form;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, &form, answerWizard);
        watcher.start(10);
        form.show();
        // The opening follows from an activation event after show, so the count is awaited rather
        // than read at once.
        QTRY_COMPARE(openings, 1);
        QVERIFY(form.Activated);
        form.activateWindow();
        // At 10 ms a tick, this wait lets the timer catch a second wizard if activating again
        // opened one.
        QTest::qWait(50);
        QCOMPARE(openings, 1);
        // File, Open opens it every time.
        form.Wizard1->trigger();
        // The command returns only after the wizard has closed, so the count can be compared at
        // once.
        QCOMPARE(openings, 2);
        // A rejected wizard loads no set.
        QVERIFY(!form.LocalFiles);
    }
};

VERBILO_QTEST_MAIN(MainCommandsTest)
#include "MainCommandsTest.moc"
