// The main window as the user first meets it: its controls, their places and how they
// follow a resize, the tab order, the menu with its shortcuts and the radio pair.

#include "UiTestSupport.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>

using namespace verbilo::test;

namespace {

// An item's caption as the user reads it, without the mark of its access key.
QString Caption(const QAction* action) {
    // QString::remove changes the string it is called on, so it works on a copy and the action
    // keeps its text. "&Words" becomes "Words"; every "&" goes, so a doubled one would vanish as
    // well.
    return QString(action->text()).remove(QLatin1Char('&'));
}

// Where a control sits in its parent: its distances to the four edges.
struct TGaps {
    // Width and height are kept beside the gaps because a control that does not follow an edge is
    // checked by its size instead.
    int left, top, right, bottom, width, height;
};

// The widget needs a parent, so this is not for top-level windows. The far gaps are worked out
// from x plus width, since QRect::right() is one less than that. With x 111 and width 313 in a
// parent 601 wide, the right gap is 601 - 111 - 313 = 177.
TGaps GapsOf(const QWidget* widget) {
    const QRect r = widget->geometry();
    const QSize parent = widget->parentWidget()->size();
    return {r.left(),
            r.top(),
            parent.width() - r.x() - r.width(),
            parent.height() - r.y() - r.height(),
            r.width(),
            r.height()};
}

} // namespace

// Each test gets a new window with no sets loaded, already shown and active, so sizes are laid out
// and the focus can move. Most tests only compare what the window looks like with a fixed table or
// list, so a change to the layout or the menus has to be made here too.
class MainLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // The wizard has to be skipped before the window is shown, since the first activation would
    // open it. The wait for the active window matters to the focus and shortcut tests: Qt gives no
    // widget the focus in a window that is not active.
    void init() {
        form_ = std::make_unique<TWindowDriver>();
        form_->SkipStartWizard();
        form_->Window().show();
        QVERIFY(QTest::qWaitForWindowActive(&form_->Window()));
    }
    // Destroys the window before the next init makes another, so two main windows never exist at
    // once.
    void cleanup() { form_.reset(); }

    void startsEmptyWithTheWordsPage() {
        // "[*]" is where Qt puts the mark of a modified window. windowTitle() returns the text
        // with the placeholder still in it.
        QCOMPARE(form_->Window().windowTitle(), QString("Verbilo[*]"));
        // The global pointer has to lead to the window just made and not to one from an earlier
        // test.
        QCOMPARE(MainForm, &form_->Window());
        QCOMPARE(form_->Pages()->currentIndex(), 0);
        QCOMPARE(form_->Pages()->tabText(0), QString("&Words"));
        QCOMPARE(form_->Pages()->tabText(1), QString("&Log"));
        QCOMPARE(form_->Pages()->widget(0), form_->WordsPage());
        QCOMPARE(form_->Pages()->widget(1), form_->LogPage());
        QCOMPARE(form_->VariableList()->count(), 0);
        QCOMPARE(form_->KeyList()->count(), 0);
        // The editors have to be empty and the current word null, because no set has been loaded
        // yet.
        QVERIFY(form_->ValueEdit()->toPlainText().isEmpty());
        QVERIFY(form_->LogEdit()->toPlainText().isEmpty());
        QVERIFY(!form_->CurrentWord());
        QVERIFY(!form_->LocalSet() && !form_->EnglishSet());
        QVERIFY(!form_->Window().windowIcon().isNull());
    }

    // Each rectangle is in the coordinates of the named parent, so the parent belongs to the
    // expectation: the same numbers in another parent would be another place on the screen.
    void controlsSitWhereDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("englishFolderEdit") << "englishFolderEdit"
                                           << "clientArea" << QRect(111, 0, 313, 21);
        QTest::newRow("localFolderEdit") << "localFolderEdit"
                                         << "clientArea" << QRect(111, 24, 313, 21);
        QTest::newRow("pages") << "pages"
                               << "clientArea" << QRect(1, 52, 599, 261);
        QTest::newRow("variableList") << "variableList"
                                      << "wordsPage" << QRect(0, 22, 141, 0);
        // The variable list covers x 0 to 140, so a key list at 145 leaves a gap of 4 pixels.
        // Changing one width means moving what stands to its right.
        QTest::newRow("keyList") << "keyList"
                                 << "wordsPage" << QRect(145, 22, 149, 0);
        QTest::newRow("wordNameEdit") << "wordNameEdit"
                                      << "wordsPage" << QRect(299, 1, 0, 17);
        // From top 38 and height 84 this editor ends at 122. The label of the local value follows
        // at 124 and its editor at 141, so the three rows depend on each other.
        QTest::newRow("englishValueEdit") << "englishValueEdit"
                                          << "wordsPage" << QRect(298, 38, 0, 84);
        QTest::newRow("valueEdit") << "valueEdit"
                                   << "wordsPage" << QRect(298, 141, 0, 0);
        // The log fills its page: only its corner is fixed here, and both sides follow the page.
        QTest::newRow("logEdit") << "logEdit"
                                 << "logPage" << QRect(0, 0, 0, 0);
    }
    void controlsSitWhereDesigned() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        // A width or height of 0 marks a side that follows the page, whose size is
        // the toolkit's.
        QCOMPARE(form_->Widget<QWidget>("clientArea")->size(), QSize(601, 315));
        // Looked up as a plain QWidget by object name, so one test serves line edits, lists and
        // tabs alike. The null check has to come before the first use.
        auto* widget = form_->Window().findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        // The corner is compared for every row, also where both sizes are 0.
        QCOMPARE(widget->pos(), rect.topLeft());
        if (rect.width() > 0) {
            QCOMPARE(widget->width(), rect.width());
        }
        if (rect.height() > 0) {
            QCOMPARE(widget->height(), rect.height());
        }
    }

    void labelsNameTheirControls() {
        // The captions carry no access key marks, so they can be compared as they are.
        const QList<std::pair<const QLabel*, QString>> labels = {
            {form_->Widget<QLabel>("englishFolderLabel"), "English Lang Folder"},
            {form_->Widget<QLabel>("localFolderLabel"), "Local Lang Folder"},
            {form_->Widget<QLabel>("variableLabel"), "Variable"},
            {form_->Widget<QLabel>("keyLabel"), "Key"},
            {form_->Widget<QLabel>("englishValueLabel"), "English word(s)"},
            {form_->Widget<QLabel>("localValueLabel"), "Local word(s)"}};
        for (const auto& [label, text] : labels) {
            QCOMPARE(label->text(), text);
            // The whole caption is visible.
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(text));
        }
        // These two stand for the placing of the labels, one in the client area and one on the
        // words page.
        QCOMPARE(form_->Widget<QLabel>("englishFolderLabel")->pos(), QPoint(12, 3));
        QCOMPARE(form_->Widget<QLabel>("localValueLabel")->pos(), QPoint(300, 124));
    }

    // A control with both l and r, or both t and b, grows with the window in that direction. One
    // with only l or t keeps its size. All rows hold l and t, so the test compares these two gaps
    // without looking at the letters.
    void controlsFollowTheirEdgesOnResize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("follows"); // of l, t, r, b
        QTest::newRow("englishFolderEdit") << "englishFolderEdit"
                                           << "lt";
        QTest::newRow("pages") << "pages"
                               << "ltrb";
        QTest::newRow("wordNameEdit") << "wordNameEdit"
                                      << "ltr";
        QTest::newRow("variableList") << "variableList"
                                      << "ltb";
        QTest::newRow("keyList") << "keyList"
                                 << "ltb";
        QTest::newRow("englishValueEdit") << "englishValueEdit"
                                          << "ltr";
        QTest::newRow("localValueLabel") << "localValueLabel"
                                         << "lt";
        QTest::newRow("valueEdit") << "valueEdit"
                                   << "ltrb";
        QTest::newRow("logEdit") << "logEdit"
                                 << "ltrb";
    }
    void controlsFollowTheirEdgesOnResize() {
        QFETCH(QString, name);
        QFETCH(QString, follows);
        // The page with the control is brought to the front before anything is measured, so that
        // both measurements are taken with that page laid out.
        form_->Pages()->setCurrentIndex(name == "logEdit" ? 1 : 0);
        auto* widget = form_->Window().findChild<QWidget*>(name);
        QVERIFY(widget);
        const TGaps before = GapsOf(widget);
        // The two amounts differ, so a width that followed the height by mistake would be noticed.
        form_->Window().resize(form_->Window().size() + QSize(120, 70));
        // The new size may arrive only with later events, so the check is repeated until the
        // client area is 721 by 385. Measuring earlier could still give the old places.
        QTRY_COMPARE(form_->Widget<QWidget>("clientArea")->size(), QSize(601 + 120, 315 + 70));
        const TGaps after = GapsOf(widget);
        QCOMPARE(after.left, before.left);
        QCOMPARE(after.top, before.top);
        // For "pages" the right gap is 601 - 1 - 599 = 2 - 1 = 1 and has to stay 1, so the width
        // goes from 599 to 719. "englishFolderEdit" keeps its width of 313 instead, and its gap
        // grows from 177 to 297.
        if (follows.contains('r')) {
            QCOMPARE(after.right, before.right);
        } else {
            QCOMPARE(after.width, before.width);
        }
        // The same choice for the height: "pages" keeps a gap of 315 - 52 - 261 = 2 below it and
        // grows to 331.
        if (follows.contains('b')) {
            QCOMPARE(after.bottom, before.bottom);
        } else {
            QCOMPARE(after.height, before.height);
        }
    }

    // The name of the word comes last in the order although it stands above the editors.
    void tabWalksThePageInOrder() {
        form_->VariableList()->setFocus();
        const QList<QWidget*> order = {form_->KeyList(), form_->EnglishValueEdit(),
                                       form_->ValueEdit(), form_->WordNameEdit()};
        for (QWidget* next : order) {
            // The key goes to the widget that has the focus now, so each step starts where the
            // last one ended. The two value editors have to pass Tab on: one that took it as text
            // would keep the focus and fail here.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // The folder boxes accept a click but are left out of the Tab order.
        QCOMPARE(form_->EnglishFolderEdit()->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(form_->LocalFolderEdit()->focusPolicy(), Qt::ClickFocus);
    }

    void editorSettings() {
        QVERIFY(form_->EnglishFolderEdit()->isReadOnly());
        QVERIFY(form_->LocalFolderEdit()->isReadOnly());
        QVERIFY(form_->WordNameEdit()->isReadOnly());
        // Without a frame and with a colour of its own, the read-only name looks like a label, but
        // its text can still be selected.
        QVERIFY(!form_->WordNameEdit()->hasFrame());
        QCOMPARE(form_->WordNameEdit()->palette().color(QPalette::Base), QColor(255, 251, 240));
        QVERIFY(form_->EnglishValueEdit()->isReadOnly());
        // Until a word is shown, nothing may be typed into the value editor.
        QVERIFY(form_->ValueEdit()->isReadOnly());
        // Unlike the other read-only fields, the log accepts typing even with no set loaded.
        QVERIFY(!form_->LogEdit()->isReadOnly());
        for (const QPlainTextEdit* memo :
             {form_->EnglishValueEdit(), form_->ValueEdit(), form_->LogEdit()}) {
            QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            // The scroll bar is always there, so the width for wrapping does not jump when a text
            // grows past the height of its editor.
            QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        }
        QCOMPARE(form_->VariableList()->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(form_->KeyList()->selectionMode(), QAbstractItemView::SingleSelection);
    }

    void fontsAreTheNearestInstalled() {
        // These are the sizes asked for. A font set in points would report -1 as its pixel size,
        // so this also checks that the sizes are given in pixels.
        QCOMPARE(form_->ValueEdit()->font().pixelSize(), 11);
        QCOMPARE(form_->VariableList()->font().pixelSize(), 11);
        QCOMPARE(form_->LogEdit()->font().pixelSize(), 15);
        // QFontInfo describes the font that Qt really found, while font() only repeats the
        // request. The log needs a fixed pitch from it, and the value editor a proportional one.
        QVERIFY(QFontInfo(form_->LogEdit()->font()).fixedPitch());
        QVERIFY(!QFontInfo(form_->ValueEdit()->font()).fixedPitch());
    }

    // The menus and captions are given without access key marks, as Caption returns them. Items
    // missing from this table are covered only by the order test below.
    void menuItems_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        // An empty sequence stands for an item with no shortcut, so one added by accident fails as
        // well.
        const QKeySequence none;
        QTest::newRow("openAction") << "File"
                                    << "openAction"
                                    << "Open" << QKeySequence("Ctrl+O");
        QTest::newRow("saveAction") << "File"
                                    << "saveAction"
                                    << "Save" << QKeySequence("Ctrl+S");
        QTest::newRow("saveAllAction") << "File"
                                       << "saveAllAction"
                                       << "Save All" << QKeySequence("Ctrl+Shift+S");
        QTest::newRow("convertAction") << "File"
                                       << "convertAction"
                                       << "Convert..." << none;
        QTest::newRow("exitAction") << "File"
                                    << "exitAction"
                                    << "Exit" << QKeySequence("Ctrl+Q");
        QTest::newRow("findInLocalAction") << "Edit"
                                           << "findInLocalAction"
                                           << "Find in Local" << none;
        QTest::newRow("findInEnglishAction") << "Edit"
                                             << "findInEnglishAction"
                                             << "Find in Original" << none;
        QTest::newRow("findKeyAction") << "Edit"
                                       << "findKeyAction"
                                       << "Find Key" << QKeySequence("Ctrl+K");
        QTest::newRow("nextAction") << "Edit"
                                    << "nextAction"
                                    << "Next" << QKeySequence("Ctrl+N");
        // The order of the modifiers does not matter: QKeySequence reads "Shift+Ctrl+N" and
        // "Ctrl+Shift+N" as the same keys.
        QTest::newRow("previousAction") << "Edit"
                                        << "previousAction"
                                        << "Previous" << QKeySequence("Shift+Ctrl+N");
        QTest::newRow("revertWordAction") << "Edit"
                                          << "revertWordAction"
                                          << "Revert Word" << none;
        QTest::newRow("findAction") << "Edit"
                                    << "findAction"
                                    << "Find" << QKeySequence("Ctrl+F");
        QTest::newRow("findNextAction") << "Edit"
                                        << "findNextAction"
                                        << "Find Next" << QKeySequence("F3");
        QTest::newRow("aboutAction") << "Help"
                                     << "aboutAction"
                                     << "About" << none;
    }
    void menuItems() {
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        auto* action = form_->Window().findChild<QAction*>(name);
        QVERIFY(action);
        // The captions read as laid out beside their access keys' marks.
        QCOMPARE(Caption(action), caption);
        QCOMPARE(action->shortcut(), shortcut);
        const QList<QAction*> menus = form_->MainMenu()->actions();
        // The menu is looked up by its caption in the menu bar, and the item then has to be among
        // its own entries. An action that exists in the window but was never put into that menu
        // fails at the last check.
        const auto owner = std::find_if(menus.begin(), menus.end(),
                                        [&](QAction* m) { return Caption(m) == menu; });
        // Has to stand before the next line, which reads through the iterator.
        QVERIFY(owner != menus.end());
        QVERIFY((*owner)->menu()->actions().contains(action));
    }

    void menuOrderWithSeparators() {
        QStringList file, edit;
        // A separator is written as "-", so its place is compared too. A submenu such as Recent
        // counts as one entry, and its contents are not looked at.
        for (QAction* a : form_->FileMenu()->actions()) {
            file << (a->isSeparator() ? "-" : Caption(a));
        }
        for (QAction* a : form_->Widget<QMenu>("editMenu")->actions()) {
            edit << (a->isSeparator() ? "-" : Caption(a));
        }
        // The whole list is compared, so an item added, moved or removed fails here until the list
        // is brought up to date.
        QCOMPARE(file, QStringList({"Open", "Recent", "Save", "Save All", "Save As...",
                                    "Convert...", "Export PO...", "Import PO...", "-", "Exit"}));
        QCOMPARE(edit, QStringList({"Undo",
                                    "Redo",
                                    "-",
                                    "Find in Local",
                                    "Find in Original",
                                    "-",
                                    "Find Key",
                                    "Next",
                                    "Previous",
                                    "Revert Word",
                                    "Find",
                                    "Replace...",
                                    "Find Next",
                                    "-",
                                    "Next Problem",
                                    "Next Untranslated",
                                    "Mark Reviewed",
                                    "Ignore This Finding",
                                    "-",
                                    "Table",
                                    "-",
                                    "Copy English",
                                    "Spelling Language",
                                    "-",
                                    "Suggestions"}));
        QCOMPARE(form_->Widget<QMenu>("helpMenu")->actions().size(), 1);
    }

    // The pair differs from an exclusive group in Qt, where a click on the marked item would leave
    // it marked. Marking one clears the other, but none marked is a valid state too, and code that
    // reads the pair has to allow for it.
    void radioPairTogglesLikeMenuRadioItems() {
        QVERIFY(form_->Action("findInLocalAction")->isChecked());
        QVERIFY(!form_->Action("findInEnglishAction")->isChecked());
        form_->Action("findInEnglishAction")->trigger();
        QVERIFY(!form_->Action("findInLocalAction")->isChecked());
        QVERIFY(form_->Action("findInEnglishAction")->isChecked());
        // A click on the marked item leaves neither marked.
        form_->Action("findInEnglishAction")->trigger();
        QVERIFY(!form_->Action("findInLocalAction")->isChecked());
        QVERIFY(!form_->Action("findInEnglishAction")->isChecked());
        // From the state with neither marked, one click has to mark an item again.
        form_->Action("findInLocalAction")->trigger();
        QVERIFY(form_->Action("findInLocalAction")->isChecked());
    }

    void shortcutsWorkWhereverTheFocusIs_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        // Five widgets times five commands give 25 rows, and the log adds one more below. Editors
        // and lists handle some keys themselves, so each kind of widget is tried.
        for (const char* focus : {"valueEdit", "englishValueEdit", "wordNameEdit", "variableList",
                                  "englishFolderEdit"}) {
            // Spelling out the first pair fixes the type of the list. The literals become const
            // char pointers in it, so names of different lengths fit together.
            for (const auto& [action, keys] : {std::pair{"findKeyAction", "Ctrl+K"},
                                               {"nextAction", "Ctrl+N"},
                                               {"saveAction", "Ctrl+S"},
                                               {"findAction", "Ctrl+F"},
                                               {"findNextAction", "F3"}}) {
                // The row name is put together as in printf, for example "valueEdit
                // findKeyAction", so a failure names both the widget and the command.
                QTest::addRow("%s %s", focus, action) << focus << action << QKeySequence(keys);
            }
        }
        QTest::addRow("LogEdit Find1") << "logEdit"
                                       << "findKeyAction" << QKeySequence("Ctrl+K");
    }
    void shortcutsWorkWhereverTheFocusIs() {
        QFETCH(QString, focus);
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        // Lives to the end of the test, so it is in place while the shortcut runs its command.
        TScriptedDialogs dialogs;
        auto* widget = form_->Window().findChild<QWidget*>(focus);
        // The page has to be in front before the focus is set, since a widget on a hidden page
        // cannot take it.
        form_->Pages()->setCurrentIndex(focus == "logEdit" ? 1 : 0);
        widget->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), widget);
        // The spy is connected before the keys are sent, or the signal would be missed.
        QSignalSpy triggered(form_->Window().findChild<QAction*>(action), &QAction::triggered);
        QTest::keySequence(widget, keys);
        // A count of 0 would mean that the widget kept the keys for itself or that two actions
        // claim the same shortcut, in which case Qt triggers neither. More than 1 would run the
        // command twice.
        QCOMPARE(triggered.count(), 1);
    }

    // The value editor is read-only until a word is shown, so a set with a single empty value is
    // loaded first. The bytes are parsed twice because the window needs an English and a local
    // set.
    void enterInsertsNoLineBreak() {
        const std::string file = "<?php\n$lang_a = array(\n'k' => '',\n);\n";
        form_->SetSets(MyParser::TLangFiles::FromBytes({{"a.php", file}}),
                       MyParser::TLangFiles::FromBytes({{"a.php", file}}));
        form_->ValueEdit()->setFocus();
        QTest::keyClicks(form_->ValueEdit(), "ab");
        // Return, Enter on the keypad and Shift with Return reach the editor as different events,
        // and a plain text editor would break the line at each. All three have to be stopped.
        QTest::keyClick(form_->ValueEdit(), Qt::Key_Return);
        QTest::keyClick(form_->ValueEdit(), Qt::Key_Enter);
        QTest::keyClick(form_->ValueEdit(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(form_->ValueEdit(), "c");
        // The "c" typed afterwards shows that the editor still takes keys and that the cursor
        // stayed behind "ab".
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("abc"));
    }

private:
    // Made in init and destroyed in cleanup, so it is valid only while a test runs.
    std::unique_ptr<TWindowDriver> form_;
};

// As the Q_OBJECT class is in this .cpp file, its moc output has to be included after it.
VERBILO_QTEST_MAIN(MainLayoutTest)
#include "MainLayoutTest.moc"
