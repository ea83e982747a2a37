// The window's view of the checks: the marks of the key list, Next Problem and Next
// Untranslated, and the progress page.

#include "UiTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>

#include <filesystem>
#include <set>

using namespace verbilo::test;

namespace {

const std::vector<std::pair<std::string, std::string>> EnglishFiles = {
    {"a.php", "<?php\n"
              "$lang_common = array(\n"
              "'yes' => 'Yes',\n"
              "'no' => 'No',\n"
              "'posts' => '%d posts',\n"
              "'empty' => 'Empty',\n"
              "'units' => array('B', 'KiB'),\n"
              ");\n"
              "$lang_menu = array(\n"
              "'File' => 'File',\n"
              "'Edit' => 'Edit',\n"
              ");\n"}};

// A word of each kind: translated, identical to English, a lost placeholder, emptied, a
// key that two words share of which only the second (never shown) is identical, and a
// file that English lacks.
const std::vector<std::pair<std::string, std::string>> LocalFiles = {
    {"a.php", "<?php\n"
              "$lang_common = array(\n"
              "'yes' => 'Oui',\n"
              "'no' => 'No',\n"
              "'posts' => 'messages',\n"
              "'empty' => '',\n"
              "'units' => array('o', 'KiB'),\n"
              ");\n"
              "$lang_menu = array(\n"
              "'File' => 'Fichier',\n"
              "'Edit' => 'Edit',\n"
              ");\n"},
    {"b.php", "<?php\n"
              "$lang_extra = array(\n"
              "'k' => 'v',\n"
              ");\n"}};

// "variable\key" of each word shown by pressing keys on the window until it beeps.
QStringList Walk(TWindowDriver& form, TDialogScript& script, Qt::Key key) {
    QStringList shown;
    const int beeps = script.beeps;
    for (int step = 0; step < 20 && script.beeps == beeps; ++step) {
        QTest::keyClick(&form.Window(), key);
        if (script.beeps == beeps) {
            shown << form.WordNameEdit()->text();
        }
    }
    return shown;
}

// "file words translated identical missing findings" of each progress row.
QStringList ProgressRows(const QTreeWidget* list) {
    QStringList rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column) {
            cells << list->topLevelItem(row)->text(column);
        }
        rows << cells.join(' ');
    }
    return rows;
}

// The marks of the key entries as "key", "key*" (modified), "key!" (findings).
QStringList KeyMarks(const TListBox* list) {
    QStringList marks;
    for (int row = 0; row < list->count(); ++row) {
        const TItemMarks m = list->ItemMarks(row);
        marks << list->item(row)->text() + (m.Modified ? "*" : "") + (m.Problem ? "!" : "");
    }
    return marks;
}

} // namespace

class ChecksViewTest : public QObject, protected TWindowSuite {
    Q_OBJECT

private slots:
    void init() {
        SetUpFolders(LocalFiles, EnglishFiles);
        form_ = OpenMainForm(local_, english_);
        form_->SetEnglishFolder(english_);
        form_->SetLocalFolder(local_);
    }
    void cleanup() { TearDown(); }

    void keysAreMarkedWithoutChangingTheirText() {
        QCOMPARE(KeyMarks(form_->KeyList()),
                 QStringList({"yes", "no!", "posts!", "empty!", "units", "units"}));
        // The look-up still matches the bare key.
        QCOMPARE(form_->KeyList()->IndexOf("POSTS"), 2);
        const QListWidgetItem* posts = form_->KeyList()->item(2);
        QCOMPARE(posts->foreground().color(), QColor(176, 0, 0));
        QVERIFY(!posts->font().bold());
        QCOMPARE(posts->toolTip(), QString("placeholders: English %d, local none"));
        QVERIFY(form_->KeyList()->item(0)->toolTip().isEmpty());
        ClickEntry(form_->VariableList(), 1);
        QCOMPARE(KeyMarks(form_->KeyList()), QStringList({"File", "Edit!"}));
    }

    void typingMarksTheWordAndChecksItAgain() {
        // GIVEN "no" shown, identical to English; WHEN it is translated, its entry is
        // modified and loses its finding at once.
        ClickEntry(form_->KeyList(), 1);
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        QTest::keyClick(form_->ValueEdit(), Qt::Key_N);
        QCOMPARE(KeyMarks(form_->KeyList()),
                 QStringList({"yes", "no*", "posts!", "empty!", "units", "units"}));
        QVERIFY(form_->KeyList()->item(1)->font().bold());
        QVERIFY(form_->KeyList()->item(1)->toolTip().isEmpty());
        // A new fault shows as it is typed, with its reason.
        QTest::keyClick(form_->ValueEdit(), Qt::Key_Space);
        QCOMPARE(KeyMarks(form_->KeyList())[1], QString("no*!"));
        QCOMPARE(form_->KeyList()->item(1)->toolTip(),
                 QString("spaces: trailing: English none, local 1 space"));
        QTest::keyClick(form_->ValueEdit(), Qt::Key_Backspace);
        // WHEN saved, no entry is modified any more.
        form_->Trigger("saveAction");
        QCOMPARE(KeyMarks(form_->KeyList()),
                 QStringList({"yes", "no", "posts!", "empty!", "units", "units"}));
        QVERIFY(!form_->KeyList()->item(1)->font().bold());
    }

    void afterAClickOnAnotherVariableTypingMarksNoKey() {
        ClickEntry(form_->VariableList(), 1);
        form_->ValueEdit()->setFocus();
        QTest::keyClicks(form_->ValueEdit(), "!");
        QCOMPARE(KeyMarks(form_->KeyList()), QStringList({"File", "Edit!"}));
        ClickEntry(form_->VariableList(), 0);
        QCOMPARE(KeyMarks(form_->KeyList())[0], QString("yes"));
    }

    void anUpgradeMarksTheImportedWords() {
        MyParser::TLog log;
        form_->Upgrade(log);
        form_->Refresh();
        // Every value of the old translation is imported and so modified, the empty one
        // too; the findings are those of the rebuilt set.
        QCOMPARE(KeyMarks(form_->KeyList()),
                 QStringList({"yes*", "no*!", "posts*!", "empty*!", "units*", "units*"}));
    }

    void nextProblemWalksInTheOrderOfNext() {
        // The second "units" word is identical but no entry shows it; b.php's finding
        // is about the file, not a word.
        QCOMPARE(Walk(*form_, **dialogs_, Qt::Key_F8),
                 QStringList({"lang_common\\no", "lang_common\\posts", "lang_common\\empty",
                              "lang_menu\\Edit"}));
        QCOMPARE((*dialogs_)->beeps, 1);
        // At the end it beeps again each time and changes nothing.
        QTest::keyClick(&form_->Window(), Qt::Key_F8);
        QCOMPARE((*dialogs_)->beeps, 2);
        QCOMPARE(form_->VariableList()->ItemIndex(), 1);
        QCOMPARE(form_->KeyList()->ItemIndex(), 1);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Edit"));
        QCOMPARE(form_->EnglishValueEdit()->toPlainText(), QString("Edit"));
    }

    void nextUntranslatedWalksInTheOrderOfNext() {
        QCOMPARE(Walk(*form_, **dialogs_, Qt::Key_F9),
                 QStringList({"lang_common\\no", "lang_common\\empty", "lang_menu\\Edit"}));
        QCOMPARE((*dialogs_)->beeps, 1);
        QCOMPARE(form_->CurrentWord(),
                 form_->LocalSet()->FindVariable("lang_menu")->FindWord("Edit"));
    }

    void theWalkStartsAfterTheCurrentPlace() {
        // A variable clicked, no key selected: its first key comes first.
        ClickEntry(form_->VariableList(), 1);
        QTest::keyClick(&form_->Window(), Qt::Key_F8);
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_menu\\Edit"));
        // No variable selected (a search found none): the walk starts at the first.
        form_->SelectWord("lang_common", "posts");
        form_->SelectWord("lang_nothing", "yes");
        QCOMPARE(form_->VariableList()->ItemIndex(), -1);
        QTest::keyClick(&form_->Window(), Qt::Key_F9);
        QCOMPARE(form_->VariableList()->ItemIndex(), 0);
        QCOMPARE(form_->KeyList()->ItemIndex(), 1);
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\no"));
        QCOMPARE((*dialogs_)->beeps, 0);
    }

    void theWalkGoesByTheWordsAsEdited() {
        ClickEntry(form_->KeyList(), 1);
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(form_->ValueEdit(), "n");
        form_->SelectWord("lang_common", "yes");
        QCOMPARE(Walk(*form_, **dialogs_, Qt::Key_F8),
                 QStringList({"lang_common\\posts", "lang_common\\empty", "lang_menu\\Edit"}));
        form_->SelectWord("lang_common", "yes");
        QCOMPARE(Walk(*form_, **dialogs_, Qt::Key_F9),
                 QStringList({"lang_common\\empty", "lang_menu\\Edit"}));
        QVERIFY(!form_->LocalSet()->FindVariable("lang_common")->FindWord("empty")->Modified);
    }

    void withoutASetBothCommandsBeep() {
        auto empty = std::make_unique<TWindowDriver>();
        empty->Trigger("nextProblemAction");
        empty->Trigger("nextUntranslatedAction");
        QCOMPARE((*dialogs_)->beeps, 2);
        QCOMPARE(empty->ProgressList()->topLevelItemCount(), 0);
    }

    void theCommandsFollowFindNext() {
        QCOMPARE(form_->Action("nextProblemAction")->text(), QString("Next Pro&blem"));
        QCOMPARE(form_->Action("nextUntranslatedAction")->text(), QString("Next Un&translated"));
        const QList<QAction*> edit = form_->Widget<QMenu>("editMenu")->actions();
        QCOMPARE(edit.indexOf(form_->Action("nextProblemAction")),
                 edit.indexOf(form_->Action("findNextAction")) + 2);
        QCOMPARE(edit.indexOf(form_->Action("nextUntranslatedAction")),
                 edit.indexOf(form_->Action("findNextAction")) + 3);
        // No two commands share a shortcut.
        std::set<QString> shortcuts;
        for (const QAction* action : form_->Window().findChildren<QAction*>()) {
            if (!action->shortcut().isEmpty()) {
                QVERIFY2(shortcuts.insert(action->shortcut().toString()).second,
                         qPrintable(action->shortcut().toString()));
            }
        }
        QCOMPARE(shortcuts.size(), 27u);
    }

    void theShortcutsWorkInTheEditors_data() {
        QTest::addColumn<QString>("focus");
        for (const char* focus : {"valueEdit", "englishValueEdit", "keyList", "wordNameEdit"}) {
            QTest::newRow(focus) << focus;
        }
    }
    void theShortcutsWorkInTheEditors() {
        QFETCH(QString, focus);
        auto* widget = form_->Window().findChild<QWidget*>(focus);
        widget->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), widget);
        QSignalSpy problems(form_->Action("nextProblemAction"), &QAction::triggered);
        QSignalSpy untranslated(form_->Action("nextUntranslatedAction"), &QAction::triggered);
        QTest::keyClick(widget, Qt::Key_F8);
        QTest::keyClick(widget, Qt::Key_F9);
        QCOMPARE(problems.count(), 1);
        QCOMPARE(untranslated.count(), 1);
    }

    void theProgressPageFollowsTheLog() {
        QCOMPARE(form_->Pages()->count(), 4);
        QCOMPARE(form_->Pages()->widget(2), form_->ProgressPage());
        QCOMPARE(form_->Pages()->tabText(2), QString("&Progress"));
        QCOMPARE(form_->ProgressList()->parentWidget(), form_->ProgressPage());
        QCOMPARE(ProgressRows(form_->ProgressList()),
                 QStringList({"a.php 8 4 3 0 5", "b.php 1 0 0 0 1", "Total 9 4 3 0 6"}));
        const QTreeWidgetItem* header = form_->ProgressList()->headerItem();
        QCOMPARE(header->text(0), QString("File"));
        QCOMPARE(header->text(5), QString("Findings"));
        QCOMPARE(form_->Pages()->currentIndex(), 0);
    }

    void theProgressFollowsTypingASaveAndALoad() {
        ClickEntry(form_->KeyList(), 1);
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(form_->ValueEdit(), "n");
        QCOMPARE(ProgressRows(form_->ProgressList()),
                 QStringList({"a.php 8 5 2 0 4", "b.php 1 0 0 0 1", "Total 9 5 2 0 5"}));
        QTest::keyClick(&form_->Window(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ProgressRows(form_->ProgressList()),
                 QStringList({"a.php 8 5 2 0 4", "b.php 1 0 0 0 1", "Total 9 5 2 0 5"}));
        // A load of other folders shows theirs.
        const QString other = WriteLangFolder(*dir_, "other", {LocalFiles[1]});
        form_->LoadLocal(other);
        form_->Refresh();
        QCOMPARE(ProgressRows(form_->ProgressList()),
                 QStringList({"b.php 1 0 0 0 1", "Total 1 0 0 0 1"}));
    }

    void aSaveThatFailsPartWayKeepsEveryMark() {
        // GIVEN a word changed in each file, and a folder where b.php is to be written.
        ClickEntry(form_->KeyList(), 0);
        form_->ValueEdit()->setFocus();
        QTest::keyClicks(form_->ValueEdit(), "!");
        form_->SelectWord("lang_extra", "k");
        QTest::keyClicks(form_->ValueEdit(), "w");
        const std::string bPhp = dir_->Path() + "/local/b.php";
        std::filesystem::remove(bPhp);
        std::filesystem::create_directory(bPhp);
        const MyParser::TWordItem* k = form_->CurrentWord();
        // WHEN saved, b.php overwritten when asked: the error is shown, no file is written,
        // a.php's word stays marked, and the entry of b.php's word goes by that word's mark
        // as the failed save left it.
        (*dialogs_)->answers = {TDialogs::TAnswer::Yes};
        QTest::keyClick(&form_->Window(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE((*dialogs_)->errors.size(), 1);
        QVERIFY(form_->LocalSet()->Modified);
        QCOMPARE(form_->KeyList()->ItemMarks(0).Modified, k->Modified);
        form_->SelectWord("lang_common", "yes");
        QCOMPARE(KeyMarks(form_->KeyList())[0], QString("yes*"));
    }

    void aFailedLoadLeavesNoMarksOfTheFreedSet() {
        // A folder that cannot be read: a file's name is a dangling link.
        const std::string broken = dir_->MakeDir("broken");
        QFile::link(QString::fromStdString(broken + "/missing-target"),
                    QString::fromStdString(broken + "/a.php"));
        QVERIFY(!RunHandler([&] { form_->LoadLocal(QString::fromStdString(broken)); }));
        QCOMPARE(form_->KeyList()->count(), 0);
        QCOMPARE(form_->ProgressList()->topLevelItemCount(), 0);
        form_->Trigger("nextProblemAction");
        QCOMPARE((*dialogs_)->beeps, 1);
        QCOMPARE((*dialogs_)->errors.size(), 1);
    }
};

VERBILO_QTEST_MAIN(ChecksViewTest)
#include "ChecksViewTest.moc"
