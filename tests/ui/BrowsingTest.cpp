// Browsing and editing the words of a loaded local set: the lists with mouse and
// keyboard, the editors, Next, SelectWord, RefreshView and replacing a set.

#include "UiTestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>

#include <filesystem>
#include <functional>

using namespace verbilo::test;

namespace {

// An uneven set: a variable without words, a variable name in two files, a key that
// two words share.
const std::vector<std::pair<std::string, std::string>> LocalFiles = {
    {"a.php", "<?php\r\n"
              "$lang_common = array(\r\n"
              "'yes' => 'Oui',\r\n"
              "'no' => 'Non',\r\n"
              ");\r\n"
              "$lang_empty = array(\r\n"
              ");\r\n"},
    {"b.php", "<?php\n"
              "$lang_common = array(\n"
              "'yes' => 'Si',\n"
              ");\n"
              "$lang_menu = array(\n"
              "'list' => array('un', 'deux'),\n"
              "'File' => 'Fichier',\n"
              ");\n"}};

// Differs from the local set on purpose of lookup by name: lang_menu stands in a.php here but in
// b.php there, and it has no 'File', so that word has no English text to show.
const std::vector<std::pair<std::string, std::string>> EnglishFiles = {
    {"a.php", "<?php\n"
              "$lang_common = array(\n"
              "'yes' => 'Yes',\n"
              "'no' => 'No',\n"
              ");\n"
              "$lang_menu = array(\n"
              "'list' => array('one', 'two'),\n"
              ");\n"}};

// Where the window stands: selected rows and the text of the value editor.
struct TSpot {
    int variable;
    // -1 when no key is selected, as on a variable without words.
    int key;
    QString value;
};

// True when a word is marked or the set itself is, so a mark that reached just one of the two
// levels is still noticed. The flags of files and variables in between are not looked at.
bool AnyWordModified(const MyParser::TLangFiles& files) {
    for (const MyParser::TLangFile* file : files) {
        for (const MyParser::TVariableItem* variable : file->Variables) {
            for (const MyParser::TWordItem* word : *variable) {
                if (word->Modified) {
                    return true;
                }
            }
        }
    }
    return files.Modified;
}

} // namespace

// Qt Test calls init and cleanup around each test and each data row, so edits do not carry over.
// The variable rows used throughout are 0 lang_common of a.php (yes, no), 1 lang_empty, 2
// lang_common of b.php (yes), 3 lang_menu (list, list, File).
class BrowsingTest : public QObject, protected TWindowSuite {
    Q_OBJECT

private slots:
    void init() {
        SetUpFolders(LocalFiles, EnglishFiles);
        form_ = OpenMainForm(local_, english_);
    }
    void cleanup() { TearDown(); }

    void aLoadShowsTheFirstWord() {
        // One entry per variable in file order, without merging equal names, hence lang_common
        // twice.
        QCOMPARE(Entries(form_->VariableList()),
                 QStringList({"lang_common", "lang_empty", "lang_common", "lang_menu"}));
        QCOMPARE(form_->VariableList()->ItemIndex(), 0);
        QCOMPARE(Entries(form_->KeyList()), QStringList({"yes", "no"}));
        QCOMPARE(form_->KeyList()->ItemIndex(), 0);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
        QCOMPARE(form_->EnglishValueEdit()->toPlainText(), QString("Yes"));
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\yes"));
        QVERIFY(form_->CurrentWord());
        QCOMPARE(std::string(form_->CurrentWord()->Value), std::string("Oui"));
        // Filling the editors on load goes through the same widget that stores typed text, so it
        // must not count as an edit.
        QVERIFY(!AnyWordModified(*form_->LocalSet()));
    }

    void mouseBrowsing() {
        // GIVEN the first word shown; WHEN a variable is clicked, its keys are listed
        // and no word is shown until a key is clicked.
        ClickEntry(form_->VariableList(), 3);
        // An array value gives one word per element under the same key, so 'list' with 'un' and
        // 'deux' is listed twice.
        QCOMPARE(Entries(form_->KeyList()), QStringList({"list", "list", "File"}));
        QCOMPARE(form_->KeyList()->ItemIndex(), -1);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString());
        // Choosing a variable clears the value but leaves the name of the word shown last.
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\yes"));
        ClickEntry(form_->KeyList(), 2);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Fichier"));
        QCOMPARE(form_->EnglishValueEdit()->toPlainText(), QString()); // English lacks the key
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_menu\\File"));
        // Both entries of a shared key show its first word.
        ClickEntry(form_->KeyList(), 1);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("un"));
        QCOMPARE(form_->EnglishValueEdit()->toPlainText(), QString("one"));
        // FindWord answers the first word of a shared key, here 'un', though the second entry was
        // clicked.
        QCOMPARE(form_->CurrentWord(),
                 form_->LocalSet()->FindVariable("lang_menu")->FindWord("list"));
    }

    void aNameInTwoFilesListsTheFirstVariable() {
        // Row 2 is the variable of b.php, whose one word is 'Si'. Its keys are looked up by name,
        // which finds the variable of a.php first, so yes and no are listed and 'Oui' is shown.
        ClickEntry(form_->VariableList(), 2);
        QCOMPARE(Entries(form_->KeyList()), QStringList({"yes", "no"}));
        ClickEntry(form_->KeyList(), 0);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
    }

    void keyboardBrowsing() {
        form_->KeyList()->setFocus();
        QTest::keyClick(form_->KeyList(), Qt::Key_Down);
        QCOMPARE(form_->KeyList()->ItemIndex(), 1);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Non"));
        form_->VariableList()->setFocus();
        QTest::keyClick(form_->VariableList(), Qt::Key_End);
        QCOMPARE(form_->VariableList()->ItemIndex(), 3);
        QCOMPARE(Entries(form_->KeyList()), QStringList({"list", "list", "File"}));
        // Moving to another variable by keyboard acts like a click: keys listed, no word shown.
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString());
        // A list without a selection: the first arrow key selects its first entry.
        form_->KeyList()->setFocus();
        QTest::keyClick(form_->KeyList(), Qt::Key_Down);
        QCOMPARE(form_->KeyList()->ItemIndex(), 0);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("un"));
    }

    void theProgramsSelectionsRaiseNoClick() {
        // The spies are set up after the window's first load, so they count what the calls below
        // cause and nothing earlier.
        QSignalSpy variableClicks(form_->VariableList(), &TListBox::Click);
        QSignalSpy keyClicks(form_->KeyList(), &TListBox::Click);
        form_->Refresh();
        form_->SelectWord("lang_menu", "File");
        form_->Trigger("nextAction");
        // A name that is not found clears the variable selection, which must be as silent as
        // setting one.
        form_->SelectWord("nothing", "yes");
        form_->LoadLocal(local_);
        form_->Refresh();
        QCOMPARE(variableClicks.count(), 0);
        QCOMPARE(keyClicks.count(), 0);
        // A real click must be counted, or the zeros above could come from a signal that is never
        // raised.
        ClickEntry(form_->VariableList(), 1);
        QCOMPARE(variableClicks.count(), 1);
    }

    void typingStoresIntoTheWord() {
        MyParser::TWordItem* word = form_->CurrentWord();
        form_->ValueEdit()->setFocus();
        // The cursor goes to the end so that the typed text is appended: "Oui" becomes "Oui oui".
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(form_->ValueEdit(), " oui");
        QCOMPARE(std::string(word->Value), std::string("Oui oui"));
        // The mark climbs from the word to its variable, its file and then the set, so a modified
        // word can be found from any level above it.
        QVERIFY(word->Modified && word->Variable->Modified && word->Variable->LangFile->Modified);
        QVERIFY(form_->LocalSet()->Modified);
        // Text set by the program is stored like typed text.
        form_->ValueEdit()->setPlainText("It's");
        // The word holds the plain text, without a backslash before the apostrophe.
        QCOMPARE(std::string(word->Value), std::string("It's"));
    }

    void restoringTheTextLeavesTheWordMarked() {
        MyParser::TWordItem* word = form_->CurrentWord();
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        // "Oui" becomes "Ouix" and then "Oui" again. The mark records that an edit took place; it
        // is not worked out by comparing the text with the loaded one.
        QTest::keyClick(form_->ValueEdit(), Qt::Key_X);
        QTest::keyClick(form_->ValueEdit(), Qt::Key_Backspace);
        QCOMPARE(std::string(word->Value), std::string("Oui"));
        QVERIFY(word->Modified);
        QVERIFY(form_->LocalSet()->Modified);
    }

    void whileNoWordIsShownNothingTypedLandsInAWord() {
        // After a click on another variable, and with no key selected at all, the value
        // editor is empty and read-only, and keys typed into it change no word.
        const std::function<void()> noWordShown[] = {
            [this] { ClickEntry(form_->VariableList(), 3); },
            [this] {
                // Here the selection is dropped by code, and ShowWord then brings the editors in
                // line with it.
                form_->KeyList()->SetItemIndex(-1);
                form_->ShowWord();
            }};
        for (const std::function<void()>& showNone : noWordShown) {
            // Each round starts from a shown word, so the empty editor is the work of showNone and
            // not left from the round before.
            form_->SelectWord("lang_common", "yes");
            showNone();
            QCOMPARE(form_->ValueEdit()->toPlainText(), QString());
            QVERIFY(form_->ValueEdit()->isReadOnly());
            QVERIFY(!form_->CurrentWord());
            form_->ValueEdit()->setFocus();
            QTest::keyClicks(form_->ValueEdit(), "!x");
            // Pasting reaches the text by another way than typed characters, so it is tried as
            // well.
            QTest::keySequence(form_->ValueEdit(), QKeySequence::Paste);
            QCOMPARE(form_->ValueEdit()->toPlainText(), QString());
            QVERIFY(!AnyWordModified(*form_->LocalSet()));
            // A key clicked then shows its word, ready for editing.
            ClickEntry(form_->KeyList(), 0);
            // The read-only state must end with the next word shown, or the editor would stay
            // locked after one variable click.
            QVERIFY(!form_->ValueEdit()->isReadOnly());
        }
    }

    void showingNeverMarks() {
        // Seven steps lead from the first word to the last, so ten also cover Next at the end,
        // where it has nowhere to go.
        for (int i = 0; i < 10; ++i) {
            form_->Trigger("nextAction");
        }
        ClickEntry(form_->VariableList(), 0);
        ClickEntry(form_->KeyList(), 1);
        form_->SelectWord("lang_menu", "list");
        form_->Refresh();
        QVERIFY(!AnyWordModified(*form_->LocalSet()));
    }

    void nextWalksEveryKeyThenBeeps() {
        // From the first word, seven moves and then two steps that stay put. Row 2 shows 'Oui' and
        // 'Non' because its keys come from the first lang_common, and both 'list' rows show 'un'.
        // The variable without words is a stop of its own, with no key and no text.
        const QList<TSpot> walk = {{0, 1, "Non"},     {1, -1, ""},       {2, 0, "Oui"},
                                   {2, 1, "Non"},     {3, 0, "un"},      {3, 1, "un"},
                                   {3, 2, "Fichier"}, {3, 2, "Fichier"}, {3, 2, "Fichier"}};
        for (int step = 0; step < walk.size(); ++step) {
            // Sent as a key press to the window, so the shortcut is tested along with the action.
            QTest::keySequence(&form_->Window(), QKeySequence("Ctrl+N"));
            const TSpot& spot = walk[step];
            const QString where = QString("step %1").arg(step);
            QVERIFY2(form_->VariableList()->ItemIndex() == spot.variable, qPrintable(where));
            QVERIFY2(form_->KeyList()->ItemIndex() == spot.key, qPrintable(where));
            QVERIFY2(form_->ValueEdit()->toPlainText() == spot.value, qPrintable(where));
            // The variable without words leaves no word to edit.
            QVERIFY2(bool(form_->CurrentWord()) == (spot.key >= 0), qPrintable(where));
        }
        // The last two of the nine steps find no further key, and each beeps once.
        QCOMPARE(script().beeps, 2);
    }

    void nextWithNothingSelectedStartsAtTheFirstWord() {
        // No variable selected and no keys listed: Next has no place to go on from and must fall
        // back to the first word instead of beeping.
        form_->VariableList()->SetItemIndex(-1);
        form_->KeyList()->Clear();
        form_->Trigger("nextAction");
        QCOMPARE(form_->VariableList()->ItemIndex(), 0);
        QCOMPARE(form_->KeyList()->ItemIndex(), 0);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
    }

    void nextAfterASelectWordThatFoundNoVariable() {
        // Leaves the keys of lang_common listed with 'yes' selected while no variable is, so Next
        // must go by the missing variable. Going by the key row would lead to 'no'.
        form_->SelectWord("missing", "yes");
        QCOMPARE(form_->VariableList()->ItemIndex(), -1);
        // No variable is selected, whatever keys are still listed: Next starts at the
        // first word.
        form_->Trigger("nextAction");
        QCOMPARE(form_->VariableList()->ItemIndex(), 0);
        QCOMPARE(form_->KeyList()->ItemIndex(), 0);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
    }

    // In the row columns -1 means nothing selected. Each row starts from the freshly loaded
    // window, with lang_common\yes shown, which is why that name comes back where no new word is
    // shown.
    void selectWord_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("variableRow");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("keyRow");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("keyLbl");
        const QStringList menuKeys = {"list", "list", "File"};
        const QStringList commonKeys = {"yes", "no"};
        QTest::newRow("found") << "lang_menu"
                               << "File" << 3 << menuKeys << 2 << "Fichier"
                               << "lang_menu\\File";
        // The name shown is spelled as in the file, not as it was asked for.
        QTest::newRow("letter case ignored") << "LANG_MENU"
                                             << "file" << 3 << menuKeys << 2 << "Fichier"
                                             << "lang_menu\\File";
        // lang_common is in rows 0 and 2; the first one is taken, and with it 'Non'.
        QTest::newRow("first of two variables") << "lang_common"
                                                << "no" << 0 << commonKeys << 1 << "Non"
                                                << "lang_common\\no";
        // The variable is still selected and its keys listed; the word is dropped and the value
        // emptied, but the name box keeps the earlier word.
        QTest::newRow("key missing") << "lang_menu"
                                     << "Edit" << 3 << menuKeys << -1 << ""
                                     << "lang_common\\yes";
        // Just the variable selection is lost: keys, key row, value and name stay as they were
        // before the call.
        QTest::newRow("variable missing") << "lang_other"
                                          << "yes" << -1 << commonKeys << 0 << "Oui"
                                          << "lang_common\\yes";
    }
    void selectWord() {
        QFETCH(QString, variable);
        QFETCH(QString, key);
        QFETCH(int, variableRow);
        QFETCH(QStringList, keys);
        QFETCH(int, keyRow);
        QFETCH(QString, value);
        QFETCH(QString, keyLbl);
        // Kept from before the call, to tell whether a failed lookup left the current word alone.
        MyParser::TWordItem* before = form_->CurrentWord();
        form_->SelectWord(variable.toStdString(), key.toStdString());
        QCOMPARE(form_->VariableList()->ItemIndex(), variableRow);
        QCOMPARE(Entries(form_->KeyList()), keys);
        QCOMPARE(form_->KeyList()->ItemIndex(), keyRow);
        QCOMPARE(form_->ValueEdit()->toPlainText(), value);
        QCOMPARE(form_->WordNameEdit()->text(), keyLbl);
        // Three outcomes: without the variable the old word stays current, without the key there
        // is no current word and the English text is empty too, and otherwise the current word is
        // the one shown.
        if (variableRow < 0) {
            QCOMPARE(form_->CurrentWord(), before);
        } else if (keyRow < 0) {
            QVERIFY(!form_->CurrentWord());
            QVERIFY(form_->EnglishValueEdit()->toPlainText().isEmpty());
        } else {
            QCOMPARE(ToStd(form_->CurrentWord()->Value), value);
        }
    }

    void refreshViewSetsTheDirection_data() {
        QTest::addColumn<QString>("common");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("rtl") << "'lang_direction' => 'rtl'," << true;
        // The value is compared with its letter case, so 'RTL' does not switch the direction,
        // although names given to SelectWord match in any case.
        QTest::newRow("RTL") << "'lang_direction' => 'RTL'," << false;
        QTest::newRow("ltr") << "'lang_direction' => 'ltr'," << false;
        QTest::newRow("empty") << "'lang_direction' => ''," << false;
        // A set without the key counts as left to right.
        QTest::newRow("no key") << "'yes' => 'Oui'," << false;
    }
    void refreshViewSetsTheDirection() {
        QFETCH(QString, common);
        QFETCH(bool, rightToLeft);
        const QString local = WriteLangFolder(
            *dir_, "direction",
            {{"common.php", "$lang_common = array(\n" + common.toStdString() + "\n);\n"}});
        // From a right-to-left set, so that each row shows the direction being set.
        form_->LoadLocal(WriteLangFolder(*dir_, "rtl",
                                         {{"c.php", "$lang_common = array(\n"
                                                    "'lang_direction' => 'rtl',\n);\n"}}));
        form_->Refresh();
        // Makes sure the window really was right to left, so a left-to-right result below is a
        // change and not the starting state.
        QCOMPARE(form_->ValueEdit()->layoutDirection(), Qt::RightToLeft);
        form_->LoadLocal(local);
        form_->Refresh();
        const Qt::LayoutDirection expected = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        QCOMPARE(form_->ValueEdit()->layoutDirection(), expected);
        // The direction is kept in two places, the widget's layout and the document's text option,
        // and both must follow the set.
        const QTextOption option = form_->ValueEdit()->document()->defaultTextOption();
        QCOMPARE(option.textDirection(), expected);
        // The mask drops the vertical bits, so just left or right is compared.
        QCOMPARE(option.alignment() & Qt::AlignHorizontal_Mask,
                 rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        // The English editor does not follow the local set, so it stays left to right on the 'rtl'
        // row too.
        QCOMPARE(form_->EnglishValueEdit()->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(form_->EnglishValueEdit()->document()->defaultTextOption().textDirection(),
                 Qt::LeftToRight);
    }

    void aLocalFolderWithoutFiles() {
        form_->LoadLocal(WriteLangFolder(*dir_, "empty", {}));
        form_->Refresh();
        QCOMPARE(form_->VariableList()->count(), 0);
        QCOMPARE(form_->KeyList()->count(), 0);
        QVERIFY(form_->ValueEdit()->toPlainText().isEmpty());
        QVERIFY(form_->EnglishValueEdit()->toPlainText().isEmpty());
        form_->Trigger("nextAction");
        // With no variable at all Next beeps once and selects nothing, where a set with words
        // would start at its first one.
        QCOMPARE(script().beeps, 1);
        ClickEntry(form_->VariableList(), 0); // nothing there to click
    }

    void aFirstVariableWithoutWords() {
        form_->LoadLocal(WriteLangFolder(
            *dir_, "nowords",
            {{"a.php", "$lang_empty = array(\n);\n$lang_x = array(\n'a' => 'b',\n);\n"}}));
        form_->Refresh();
        // The first variable is selected even without words; Refresh does not skip ahead to
        // lang_x, which has one.
        QCOMPARE(form_->VariableList()->ItemIndex(), 0);
        QCOMPARE(form_->KeyList()->count(), 0);
        QVERIFY(form_->ValueEdit()->toPlainText().isEmpty());
        QVERIFY(!form_->CurrentWord());
        // The earlier load's word stays named: KeyLbl is written only when a word shows.
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\yes"));
    }

    void aSecondLoadShowsTheNewSet() {
        // The same folder fills both slots, so both editors must show 'Hallo'. An editor still
        // tied to an old set would show something else or nothing.
        const QString other = WriteLangFolder(
            *dir_, "other", {{"z.php", "$lang_z = array(\n'hello' => 'Hallo',\n);\n"}});
        form_->LoadLocal(other);
        form_->LoadEnglish(other);
        form_->Refresh();
        QCOMPARE(Entries(form_->VariableList()), QStringList({"lang_z"}));
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Hallo"));
        QCOMPARE(form_->EnglishValueEdit()->toPlainText(), QString("Hallo"));
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_z\\hello"));
    }

    void replacingTheLocalSetLetsGoOfItAtOnce() {
        form_->LoadLocal(local_);
        // Checked before Refresh: the words of the replaced set are gone, so a current word or a
        // listed entry kept until then would refer to freed memory.
        QVERIFY(!form_->CurrentWord());
        QCOMPARE(form_->VariableList()->count(), 0);
        QCOMPARE(form_->KeyList()->count(), 0);
        // Replacing the English set leaves the local view alone.
        form_->Refresh();
        // No Refresh follows, so the word and the four variables must have outlived the load
        // itself.
        form_->LoadEnglish(english_);
        QVERIFY(form_->CurrentWord());
        QCOMPARE(form_->VariableList()->count(), 4);
    }

    void undoAndTheTableShowTheirWordBesideAKeyOfOtherCase() {
        // The two keys differ in letter case alone. A lookup that ignores case finds 'Reply'
        // first, so landing on 'reply' in row 1 shows that the word itself was followed and not
        // its name.
        const std::string php =
            "<?php\n$lang_case = array(\n'Reply' => 'R1',\n'reply' => 'r2',\n);\n";
        const QString local = WriteLangFolder(*dir_, "case-fr", {{"a.php", php}});
        const QString english = WriteLangFolder(*dir_, "case-en", {{"a.php", php}});
        auto form = OpenMainForm(local, english);
        form->Trigger("nextAction");
        QCOMPARE(form->KeyList()->ItemIndex(), 1);
        form->TypeValue("x");
        // Moves off the edited word, so that undo has to bring the window back to row 1 as well as
        // restore 'r2'.
        form->Trigger("previousAction");
        form->Trigger("undoAction");
        QCOMPARE(form->KeyList()->ItemIndex(), 1);
        QCOMPARE(form->ValueEdit()->toPlainText(), QString("r2"));
        QCOMPARE(std::string(form->CurrentWord()->Key), std::string("reply"));
        // The Table's row of the word opens that word too.
        form->Trigger("tableAction");
        form->TableView()->setFocus();
        // Table row 1 is the second word, 'reply'; opening it by name could end at 'Reply' and
        // show 'R1'.
        form->TableView()->setCurrentIndex(form->TableView()->model()->index(1, 0));
        QTest::keyClick(form->TableView(), Qt::Key_Return);
        QCOMPARE(form->KeyList()->ItemIndex(), 1);
        QCOMPARE(form->ValueEdit()->toPlainText(), QString("r2"));
    }

    void aLoadThatFailsPartWayLeavesNothingOnTheFreedSet() {
        // GIVEN a folder whose second file cannot be read (a link to nothing)
        const QString broken =
            WriteLangFolder(*dir_, "broken", {{"a.php", "$lang_a = array(\n'k' => 'v',\n);\n"}});
        // Opening a link to a missing target fails for root too, whom permission bits would not
        // stop.
        std::filesystem::create_symlink(dir_->Path() + "/missing.php",
                                        broken.toStdString() + "/b.php");
        // WHEN it replaces the local set
        QVERIFY_THROWS_EXCEPTION(MyParser::EFileError, form_->LoadLocal(broken));
        // THEN the slot holds what was read, and nothing refers to the old set.
        QCOMPARE(form_->LocalSet()->Count(), 1);
        QVERIFY(!form_->CurrentWord());
        QCOMPARE(form_->VariableList()->count(), 0);
        QCOMPARE(form_->KeyList()->count(), 0);
        form_->ValueEdit()->setFocus();
        QTest::keyClicks(form_->ValueEdit(), "typed");
        // The set that was read part way is in place but not shown, so typing has no word to go
        // to.
        QVERIFY(!AnyWordModified(*form_->LocalSet()));
        ClickEntry(form_->KeyList(), 0);
        form_->Trigger("nextAction");
        // Clicking the empty key list selects nothing, and Next sees no variables until a Refresh,
        // so it beeps once.
        QCOMPARE(script().beeps, 1);
    }

private:
    // Turns UTF-8 bytes into a QString, since QCOMPARE wants the same type on both sides.
    static QString ToStd(const std::string& bytes) { return QString::fromStdString(bytes); }
};

VERBILO_QTEST_MAIN(BrowsingTest)
#include "BrowsingTest.moc"
