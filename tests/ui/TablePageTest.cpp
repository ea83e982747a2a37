// The Table page: every word of the translation with its states, the filter, the way to
// the word on the Words page, and the table following edits, saves and loads.

#include "TranslationModel.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QToolButton>

using namespace verbilo::test;

namespace {

// C++ turns the \t of 'hello' into a real tab before the file is written, so the table has a
// control character to show. The local files lack "gone" and add "old", so four English words and
// four local ones make five rows.
const std::vector<std::pair<std::string, std::string>> EnglishFiles = {{"a.php",
                                                                        "<?php\n"
                                                                        "$lang_common = array(\n"
                                                                        "'yes' => 'Yes',\n"
                                                                        "'no' => 'No',\n"
                                                                        "'hello' => 'Hello\t%s',\n"
                                                                        "'gone' => 'Gone',\n"
                                                                        ");\n"}};

// Translated, identical to English, a lost placeholder, a word English no longer has;
// English's "gone" is missing.
const std::vector<std::pair<std::string, std::string>> LocalFiles = {{"a.php",
                                                                      "<?php\n"
                                                                      "$lang_common = array(\n"
                                                                      "'yes' => 'Oui',\n"
                                                                      "'no' => 'No',\n"
                                                                      "'hello' => 'Bonjour',\n"
                                                                      "'old' => 'Vieux',\n"
                                                                      ");\n"}};

// The cells of every row shown, one string per row, separated by "|".
QStringList Rows(const QAbstractItemModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            // data() without a role asks for the display text, so this compares what the cell
            // shows; the tool tips may hold something else.
            cells << model.index(row, column).data().toString();
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The keys stand in the order of the rows shown, so one comparison checks both which rows a filter
// keeps and how they are sorted.
QStringList Keys(const QAbstractItemModel& model) {
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row) {
        keys << model.index(row, TTranslationModel::KeyColumn).data().toString();
    }
    return keys;
}

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so every case starts from
// freshly written files and a new window, with no filter or sorting left over. QObject must stay
// the first base, as moc requires.
class TablePageTest : public QObject, protected TWindowSuite {
    Q_OBJECT

private slots:
    // SetUpFolders comes first: it writes the folders, fills local_ and english_, and puts the
    // scripted dialogs in place before a window exists that could open one.
    void init() {
        SetUpFolders(LocalFiles, EnglishFiles, "Local", "English");
        form_ = OpenMainForm(local_, english_);
        // The saves below go into the folder the box names, not the current drive's root.
        form_->SetLocalFolder(local_);
    }
    // Besides freeing the window, this fails the test if a dialog came up that the script had no
    // answer for.
    void cleanup() { TearDown(); }

    void listsEveryWordWithItsStates() {
        QCOMPARE(form_->Pages()->widget(3), form_->TablePage());
        QCOMPARE(form_->Pages()->tabText(3), QString("&Table"));
        const QAbstractItemModel& model = *form_->TableView()->model();
        // The local words come first, in the order of their file, and the word only English has
        // follows at the end. "no" counts as untranslated and as a problem because both texts are
        // "No", so one row can carry several states. The tab of "Hello\t%s" is shown as an arrow,
        // which keeps the cell on one line.
        QCOMPARE(Rows(model),
                 QStringList({"a.php|lang_common|yes|Yes|Oui|Translated",
                              "a.php|lang_common|no|No|No|Untranslated, Problem",
                              "a.php|lang_common|hello|Hello\u2192%s|Bonjour|Translated, Problem",
                              "a.php|lang_common|old||Vieux|Deprecated",
                              "a.php|lang_common|gone|Gone||Missing"}));
        // The whole text and the reasons of the findings are in the tool tips.
        QCOMPARE(model.index(2, TTranslationModel::EnglishColumn).data(Qt::ToolTipRole).toString(),
                 QString("Hello\t%s"));
        // Only a part of the tool tip is compared, so the wording around this reason may change
        // without breaking the test.
        QVERIFY(model.index(2, TTranslationModel::StateColumn)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains("placeholders: English %s, local none"));
        QCOMPARE(form_->TableCount()->text(), QString("5 of 5"));

        // Sorted by a click on a column's header; a click on the first column brings back
        // the order of Next.
        form_->Action("tableAction")->trigger();
        QHeaderView* header = form_->TableView()->horizontalHeader();
        // Clicks the middle of a section, since a press near its edge would resize the column
        // instead of sorting. A section that starts at 100 and is 80 wide is clicked at x = 140.
        // The positions are those of the viewport, so the click goes there and not to the header
        // itself.
        const auto click = [header](int column) {
            const QPoint middle(header->sectionViewportPosition(column) +
                                    header->sectionSize(column) / 2,
                                header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
        };
        click(TTranslationModel::KeyColumn);
        QCOMPARE(Keys(model), QStringList({"gone", "hello", "no", "old", "yes"}));
        // The first click on a column sorts it upwards and the second turns it round: Vieux, Oui,
        // No, Bonjour, and last the empty text of "gone".
        click(TTranslationModel::LocalColumn);
        click(TTranslationModel::LocalColumn);
        QCOMPARE(Keys(model), QStringList({"old", "yes", "no", "hello", "gone"}));
        // All five rows have the same file, so comparing this column's texts could not give an
        // order. The one expected is that of the unsorted list at the start of the test.
        click(TTranslationModel::FileColumn);
        QCOMPARE(Keys(model), QStringList({"yes", "no", "hello", "old", "gone"}));
    }

    // Each row gives the text typed into the filter box, the object names of the state buttons
    // clicked, and the keys that must remain, in table order.
    void filtersByTextAndState_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("local text, case ignored")
            << "BONJ" << QStringList() << QStringList{"hello"};
        QTest::newRow("English text") << "hello\t" << QStringList() << QStringList{"hello"};
        // "gone" has no local text, yet the filter must still find it.
        QTest::newRow("key of a missing word") << "gon" << QStringList() << QStringList{"gone"};
        QTest::newRow("in no text") << "zzz" << QStringList() << QStringList();
        QTest::newRow("one state")
            << "" << QStringList{"tableMissingButton"} << QStringList{"gone"};
        // Both words carry a second state besides Problem; a button keeps a row that has its state
        // among others.
        QTest::newRow("problems") << "" << QStringList{"tableProblemButton"}
                                  << QStringList{"no", "hello"};
        // State buttons add up: Untranslated brings "no" and Deprecated brings "old", though
        // neither row has both states.
        QTest::newRow("any of two states")
            << "" << QStringList{"tableUntranslatedButton", "tableDeprecatedButton"}
            << QStringList{"no", "old"};
        // Text and states must both match. All five rows have an "o" in their key or texts ("yes"
        // through "Oui"), so here the button alone narrows them to two.
        QTest::newRow("text and state")
            << "o" << QStringList{"tableProblemButton"} << QStringList{"no", "hello"};
        // "oui" is found only in the row of "yes", which has no problem, so nothing is left.
        QTest::newRow("text and state, none of both")
            << "oui" << QStringList{"tableProblemButton"} << QStringList();
    }
    void filtersByTextAndState() {
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, keys);
        form_->Action("tableAction")->trigger();
        QTest::keyClicks(form_->TableFilterEdit(), text);
        for (const QString& name : buttons) {
            auto* button = form_->Window().findChild<QToolButton*>(name);
            // findChild gives null for a name that no button has; stopping here reports that
            // instead of clicking on nothing.
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(Keys(*form_->TableView()->model()), keys);
        // The first number counts the rows shown and the second all words, so a filter that keeps
        // nothing reads "0 of 5".
        QCOMPARE(form_->TableCount()->text(), QString("%1 of 5").arg(keys.size()));
        // Taking the filter back shows every row again.
        form_->TableFilterEdit()->clear();
        // Unchecks every tool button of the window, so the loop needs no list of the state
        // buttons; those already off stay as they are.
        for (QToolButton* button : form_->Window().findChildren<QToolButton*>()) {
            button->setChecked(false);
        }
        QCOMPARE(form_->TableView()->model()->rowCount(), 5);
    }

    void typingNarrowsAndWideningWidensAgain() {
        // Each letter keeps fewer rows; taking one back must bring rows back.
        form_->Action("tableAction")->trigger();
        // "ou" is in "Oui" and in "Bonjour"; the "i" typed next leaves only "Oui".
        QTest::keyClicks(form_->TableFilterEdit(), "ou");
        QCOMPARE(Keys(*form_->TableView()->model()), QStringList({"yes", "hello"}));
        QTest::keyClicks(form_->TableFilterEdit(), "i");
        QCOMPARE(Keys(*form_->TableView()->model()), QStringList({"yes"}));
        // Two steps back leave "o", which every row contains. All five must return although the
        // box is not empty, so the filter has to look at all words again and not only at the rows
        // it last kept.
        QTest::keyClick(form_->TableFilterEdit(), Qt::Key_Backspace);
        QTest::keyClick(form_->TableFilterEdit(), Qt::Key_Backspace);
        QCOMPARE(Keys(*form_->TableView()->model()),
                 QStringList({"yes", "no", "hello", "old", "gone"}));
    }

    void enterShowsTheWordOnTheWordsPage() {
        // Starts on another page, so that the shortcut itself has to bring up the table.
        form_->Pages()->setCurrentIndex(1);
        QTest::keyClick(&form_->Window(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(form_->Pages()->currentWidget(), form_->TablePage());
        QCOMPARE(QApplication::focusWidget(), form_->TableFilterEdit());

        // Enter in the filter box opens the first row shown.
        QTest::keyClicks(form_->TableFilterEdit(), "bon");
        QTest::keyClick(form_->TableFilterEdit(), Qt::Key_Return);
        QCOMPARE(form_->Pages()->currentWidget(), form_->WordsPage());
        QCOMPARE(form_->VariableList()->currentItem()->text(), QString("lang_common"));
        QCOMPARE(form_->KeyList()->currentItem()->text(), QString("hello"));
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Bonjour"));
        QCOMPARE(QApplication::focusWidget(), form_->ValueEdit());

        // Enter on a row of the table opens that row.
        form_->Action("tableAction")->trigger();
        // With the filter cleared the rows are yes, no, hello, old, gone again, so row 3 below is
        // "old". With "bon" still in the box there would be no such row.
        form_->TableFilterEdit()->clear();
        form_->TableView()->setFocus();
        form_->TableView()->setCurrentIndex(form_->TableView()->model()->index(3, 0));
        QTest::keyClick(form_->TableView(), Qt::Key_Return);
        QCOMPARE(form_->KeyList()->currentItem()->text(), QString("old"));
        QCOMPARE(QApplication::focusWidget(), form_->ValueEdit());
    }

    void aMissingWordOpensNothing() {
        // Takes the place of the suite's dialogs until the test ends, so the beep is counted in
        // this script and not in script().
        TScriptedDialogs dialogs;
        form_->Action("tableAction")->trigger();
        QTest::keyClicks(form_->TableFilterEdit(), "gone");
        QTest::keyClick(form_->TableFilterEdit(), Qt::Key_Return);
        // The row of "gone" is shown, but there is no local word to go to: the page stays and a
        // single beep tells the user.
        QCOMPARE(form_->Pages()->currentWidget(), form_->TablePage());
        QCOMPARE(dialogs->beeps, 1);
    }

    void followsEditsSavesAndLoads() {
        form_->SelectWord("lang_common", "no");
        // The cursor goes behind "No" first, so that the "n" typed makes "Non".
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        TypeText(form_->ValueEdit(), "n");
        // The reference is kept through the edit, both saves and the load, so the view must keep
        // this same model and update it in place.
        const QAbstractItemModel& model = *form_->TableView()->model();
        // "Non" differs from the English "No", so Untranslated and Problem both go, and Modified
        // comes until the word is saved.
        QCOMPARE(Rows(model)[1], QString("a.php|lang_common|no|No|Non|Translated, Modified"));

        form_->Widget<QToolButton>("tableMissingButton")->setChecked(true);
        form_->Widget<QToolButton>("tableModifiedButton")->setChecked(true);
        // "no" is kept for being modified and "gone" for being missing.
        QCOMPARE(Keys(model), QStringList({"no", "gone"}));
        form_->Action("saveAction")->trigger();
        QVERIFY(!form_->LocalSet()->Modified);
        // The filter stays and applies to the saved words.
        QCOMPARE(Keys(model), QStringList({"gone"}));
        form_->Widget<QToolButton>("tableMissingButton")->setChecked(false);
        form_->Widget<QToolButton>("tableModifiedButton")->setChecked(false);
        form_->TableFilterEdit()->setText("on");
        // "on" is in "Non", "Bonjour" and "gone". It is also in lang_common, yet "yes" and "old"
        // stay out: the variable's name is not searched.
        QCOMPARE(Keys(model), QStringList({"no", "hello", "gone"}));
        form_->Action("saveAllAction")->trigger();
        QCOMPARE(Keys(model), QStringList({"no", "hello", "gone"}));
        form_->TableFilterEdit()->clear();

        // A new load lists the words of the new sets.
        WriteBytes(QFile::encodeName(local_).toStdString() + "/a.php",
                   "<?php\n$lang_common = array(\n'gone' => 'Parti',\n);\n");
        form_->LoadLocal(local_);
        form_->Refresh();
        // The new local file holds only "gone", which therefore moves to the front. "old" was in
        // the former local file alone and disappears, and the three other English words follow as
        // the ones now missing.
        QCOMPARE(Keys(model), QStringList({"gone", "yes", "no", "hello"}));
        QCOMPARE(form_->TableCount()->text(), QString("4 of 4"));
    }
};

VERBILO_QTEST_MAIN(TablePageTest)
#include "TablePageTest.moc"
