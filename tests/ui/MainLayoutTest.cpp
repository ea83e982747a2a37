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

// Where a control sits in its parent: its distances to the four edges.
struct TGaps {
    // The right and bottom gaps run from the widget's far edge to the parent's far edge. Width and
    // height are the widget's own size, kept beside the gaps so that a side which does not follow
    // the window can be checked for a constant size.
    int left, top, right, bottom, width, height;
};

// The widget must have a parent, since geometry() is in the parent's coordinates and its size is
// read without a check. The far gaps use x + width because QRect::right() is one pixel less.
// PageControl at (1, 52) with 599 x 261 in a 601 x 315 parent gives right = 601 - 1 - 599 = 1 and
// bottom = 315 - 52 - 261 = 2.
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

// Qt Test calls init() and cleanup() around every test function, and around every row of one that
// has a _data function, so each check gets a form of its own and no state passes from one to the
// next. A _data function declares typed columns and fills rows; the function of the same name
// fetches them by column name, so names and types must agree in both.
class MainLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        form_ = std::make_unique<TMainForm>();
        // Must come before show(): the first activation of a new form otherwise opens the wizard,
        // whose modal window would hold up the tests.
        form_->Activated = true;
        form_->show();
        // Focus and shortcuts work only in an active window, and activation arrives through the
        // event loop. If the wait fails here, Qt Test does not run the test function.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    // Runs after a failed test as well, so the next init() never meets a form left over from the
    // one before.
    void cleanup() { form_.reset(); }

    void startsEmptyWithTheWordsPage() {
        // windowTitle() returns the raw text. Qt replaces [*] on screen with the modified mark, so
        // the placeholder has to be in the title.
        QCOMPARE(form_->windowTitle(), QString("Verbilo[*]"));
        // The global pointer must name the form that init() has just made, as code that goes
        // through MainForm would otherwise reach another one.
        QCOMPARE(MainForm, form_.get());
        QCOMPARE(form_->PageControl->currentIndex(), 0);
        // The ampersand is part of the tab's text and makes the next letter its mnemonic, so it
        // has to be in the expected string too.
        QCOMPARE(form_->PageControl->tabText(0), QString("&Words"));
        QCOMPARE(form_->PageControl->tabText(1), QString("&Log"));
        QCOMPARE(form_->PageControl->widget(0), form_->TabSheet1);
        QCOMPARE(form_->PageControl->widget(1), form_->TabSheet2);
        QCOMPARE(form_->VariableList->count(), 0);
        QCOMPARE(form_->KeyList->count(), 0);
        QVERIFY(form_->ValueEdit->toPlainText().isEmpty());
        QVERIFY(form_->LogEdit->toPlainText().isEmpty());
        QVERIFY(!form_->CurrentWord);
        // With no folders loaded, neither set exists yet; both members test false until then.
        QVERIFY(!form_->LocalFiles && !form_->OrgFiles);
        QVERIFY(!form_->windowIcon().isNull());
    }

    // Each row gives an object name, the object name of the expected parent, and the place in that
    // parent. The numbers are pixels relative to the parent, not to the window.
    void controlsSitWhereDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("OrgLangFolderEdit") << "OrgLangFolderEdit"
                                           << "ClientArea" << QRect(111, 0, 313, 21);
        QTest::newRow("LclLangFolderEdit") << "LclLangFolderEdit"
                                           << "ClientArea" << QRect(111, 24, 313, 21);
        QTest::newRow("PageControl") << "PageControl"
                                     << "ClientArea" << QRect(1, 52, 599, 261);
        QTest::newRow("VariableList") << "VariableList"
                                      << "TabSheet1" << QRect(0, 22, 141, 0);
        QTest::newRow("KeyList") << "KeyList"
                                 << "TabSheet1" << QRect(145, 22, 149, 0);
        // Here the 0 stands for the width: the position (299, 1) and the height 17 are checked,
        // the width is not.
        QTest::newRow("KeyLbl") << "KeyLbl"
                                << "TabSheet1" << QRect(299, 1, 0, 17);
        QTest::newRow("EnValueEdit") << "EnValueEdit"
                                     << "TabSheet1" << QRect(298, 38, 0, 84);
        QTest::newRow("ValueEdit") << "ValueEdit"
                                   << "TabSheet1" << QRect(298, 141, 0, 0);
        // Both sizes are 0, so this row checks just the parent and the top left corner.
        QTest::newRow("LogEdit") << "LogEdit"
                                 << "TabSheet2" << QRect(0, 0, 0, 0);
    }
    void controlsSitWhereDesigned() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        // A width or height of 0 marks a side that follows the page, whose size is
        // the toolkit's.
        QCOMPARE(form_->ClientArea->size(), QSize(601, 315));
        // The lookup goes by objectName, so renaming a control in the form breaks its row even if
        // the member keeps its name.
        auto* widget = form_->findChild<QWidget*>(name);
        QVERIFY(widget);
        // Checked before the position, because pos() is relative to the parent and the same
        // numbers under another parent would mean another place.
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->pos(), rect.topLeft());
        if (rect.width() > 0) {
            QCOMPARE(widget->width(), rect.width());
        }
        if (rect.height() > 0) {
            QCOMPARE(widget->height(), rect.height());
        }
    }

    void labelsNameTheirControls() {
        // The label pointers come from the current form, so the list is built inside the test and
        // not kept between tests.
        const QList<std::pair<const QLabel*, QString>> labels = {
            {form_->Label10, "English Lang Folder"},
            {form_->Label1, "Local Lang Folder"},
            {form_->Label2, "Variable"},
            {form_->Label3, "Key"},
            {form_->Label5, "English word(s)"},
            {form_->Label6, "Local word(s)"}};
        for (const auto& [label, text] : labels) {
            QCOMPARE(label->text(), text);
            // The whole caption is visible.
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(text));
        }
        // Two positions are pinned exactly; for the other captions the text and the room for it
        // are enough.
        QCOMPARE(form_->Label10->pos(), QPoint(12, 3));
        QCOMPARE(form_->Label6->pos(), QPoint(300, 124));
    }

    // The letters l and t stand in every row and are checked for every control. What tells the
    // rows apart is r and b: a missing letter means that the control keeps its width or height
    // instead.
    void controlsFollowTheirEdgesOnResize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("follows"); // of l, t, r, b
        QTest::newRow("OrgLangFolderEdit") << "OrgLangFolderEdit"
                                           << "lt";
        QTest::newRow("PageControl") << "PageControl"
                                     << "ltrb";
        QTest::newRow("KeyLbl") << "KeyLbl"
                                << "ltr";
        QTest::newRow("VariableList") << "VariableList"
                                      << "ltb";
        QTest::newRow("KeyList") << "KeyList"
                                 << "ltb";
        QTest::newRow("EnValueEdit") << "EnValueEdit"
                                     << "ltr";
        QTest::newRow("Label6") << "Label6"
                                << "lt";
        QTest::newRow("ValueEdit") << "ValueEdit"
                                   << "ltrb";
        QTest::newRow("LogEdit") << "LogEdit"
                                 << "ltrb";
    }
    void controlsFollowTheirEdgesOnResize() {
        QFETCH(QString, name);
        QFETCH(QString, follows);
        // A tab widget lays out the page in front, so the page that holds the control has to be
        // current before the first measurement. LogEdit is the one row on the second page.
        form_->PageControl->setCurrentIndex(name == "LogEdit" ? 1 : 0);
        auto* widget = form_->findChild<QWidget*>(name);
        QVERIFY(widget);
        // Must be taken before the resize, as it is the reference for all the comparisons below.
        const TGaps before = GapsOf(widget);
        // The two amounts differ, so a mix-up of width and height would show.
        form_->resize(form_->size() + QSize(120, 70));
        // The new size reaches the inner widgets through the event loop, so the test waits until
        // the client area is 721 x 385 before it measures again.
        QTRY_COMPARE(form_->ClientArea->size(), QSize(601 + 120, 315 + 70));
        const TGaps after = GapsOf(widget);
        QCOMPARE(after.left, before.left);
        QCOMPARE(after.top, before.top);
        // PageControl follows the right edge: its gap stays 1 while its width grows by 120.
        // OrgLangFolderEdit does not: it stays 313 wide and its right gap grows from 601 - 111 -
        // 313 = 177 to 297.
        if (follows.contains('r')) {
            QCOMPARE(after.right, before.right);
        } else {
            QCOMPARE(after.width, before.width);
        }
        if (follows.contains('b')) {
            QCOMPARE(after.bottom, before.bottom);
        } else {
            QCOMPARE(after.height, before.height);
        }
    }

    // Starts from the variable list and follows the focus through four Tab presses. ValueEdit is
    // part of the chain although a plain text editor normally takes Tab as a character, so it must
    // let the key move the focus.
    void tabWalksThePageInOrder() {
        form_->VariableList->setFocus();
        const QList<QWidget*> order = {form_->KeyList, form_->EnValueEdit, form_->ValueEdit,
                                       form_->KeyLbl};
        for (QWidget* next : order) {
            // The key goes to whatever has the focus now, since each press moves it on; sending it
            // to a fixed widget would not walk the chain.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // ClickFocus lets the mouse focus the folder fields but makes Tab pass them by.
        QCOMPARE(form_->OrgLangFolderEdit->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(form_->LclLangFolderEdit->focusPolicy(), Qt::ClickFocus);
    }

    void editorSettings() {
        QVERIFY(form_->OrgLangFolderEdit->isReadOnly());
        QVERIFY(form_->LclLangFolderEdit->isReadOnly());
        // KeyLbl is a read-only line edit drawn as a label: no frame, and a base colour of its
        // own.
        QVERIFY(form_->KeyLbl->isReadOnly());
        QVERIFY(!form_->KeyLbl->hasFrame());
        QCOMPARE(form_->KeyLbl->palette().color(QPalette::Base), QColor(255, 251, 240));
        QVERIFY(form_->EnValueEdit->isReadOnly());
        QVERIFY(!form_->ValueEdit->isReadOnly());
        QVERIFY(!form_->LogEdit->isReadOnly());
        // A scroll bar that is always shown keeps the text width constant, so lines do not wrap
        // anew when the text outgrows the editor.
        for (const QPlainTextEdit* memo : {form_->EnValueEdit, form_->ValueEdit, form_->LogEdit}) {
            QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        }
        QCOMPARE(form_->VariableList->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(form_->KeyList->selectionMode(), QAbstractItemView::SingleSelection);
    }

    void fontsAreTheNearestInstalled() {
        // pixelSize() is -1 for a font set in points, so these checks also hold the form to sizes
        // in pixels.
        QCOMPARE(form_->ValueEdit->font().pixelSize(), 11);
        QCOMPARE(form_->VariableList->font().pixelSize(), 11);
        QCOMPARE(form_->LogEdit->font().pixelSize(), 15);
        // font() tells what was asked for, QFontInfo what the system really picked. The pitch is
        // therefore checked on the installed font, whatever its family.
        QVERIFY(QFontInfo(form_->LogEdit->font()).fixedPitch());
        QVERIFY(!QFontInfo(form_->ValueEdit->font()).fixedPitch());
    }

    // The rows cover items with a fixed name, caption and perhaps a shortcut; the full content and
    // order of the menus is the matter of menuOrderWithSeparators().
    void menuItems_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        // An empty sequence equals the shortcut of an action that has none, so such rows also fail
        // if somebody gives the item a key.
        const QKeySequence none;
        QTest::newRow("Wizard1") << "File"
                                 << "Wizard1"
                                 << "Open" << QKeySequence("Ctrl+O");
        QTest::newRow("Save1") << "File"
                               << "Save1"
                               << "Save" << QKeySequence("Ctrl+S");
        QTest::newRow("SaveAll1") << "File"
                                  << "SaveAll1"
                                  << "Save All" << QKeySequence("Ctrl+Shift+S");
        QTest::newRow("Convert1") << "File"
                                  << "Convert1"
                                  << "Convert..." << none;
        QTest::newRow("Exit1") << "File"
                               << "Exit1"
                               << "Exit" << QKeySequence("Ctrl+Q");
        QTest::newRow("FindInLocalMnu") << "Edit"
                                        << "FindInLocalMnu"
                                        << "Find in Local" << none;
        QTest::newRow("FindinOriginal1") << "Edit"
                                         << "FindinOriginal1"
                                         << "Find in Original" << none;
        QTest::newRow("Find1") << "Edit"
                               << "Find1"
                               << "Find Key" << QKeySequence("Ctrl+K");
        QTest::newRow("Next1") << "Edit"
                               << "Next1"
                               << "Next" << QKeySequence("Ctrl+N");
        // The order of the modifiers does not matter: this parses to the same sequence as
        // Ctrl+Shift+N.
        QTest::newRow("Previous1") << "Edit"
                                   << "Previous1"
                                   << "Previous" << QKeySequence("Shift+Ctrl+N");
        QTest::newRow("RevertWord1") << "Edit"
                                     << "RevertWord1"
                                     << "Revert Word" << none;
        QTest::newRow("FindinValues1") << "Edit"
                                       << "FindinValues1"
                                       << "Find" << QKeySequence("Ctrl+F");
        QTest::newRow("FindNext1") << "Edit"
                                   << "FindNext1"
                                   << "Find Next" << QKeySequence("F3");
        QTest::newRow("About1") << "Help"
                                << "About1"
                                << "About" << none;
    }
    void menuItems() {
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        auto* action = form_->findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), shortcut);
        // The menu bar's own actions carry the menu titles. The owner is found by its title, and
        // its menu must contain the very action found by name, not just one with the same caption.
        const QList<QAction*> menus = form_->MainMenu->actions();
        const auto owner = std::find_if(menus.begin(), menus.end(),
                                        [&](QAction* m) { return m->text() == menu; });
        // The iterator is dereferenced next, so a title that is not on the bar has to stop the
        // test here.
        QVERIFY(owner != menus.end());
        QVERIFY((*owner)->menu()->actions().contains(action));
    }

    // Each menu is flattened into a list of captions with "-" for a separator. The comparison is
    // exact, so an item that is added, moved or renamed needs the same change here.
    void menuOrderWithSeparators() {
        QStringList file, edit;
        for (QAction* a : form_->Files1->actions()) {
            file << (a->isSeparator() ? "-" : a->text());
        }
        for (QAction* a : form_->Edit1->actions()) {
            edit << (a->isSeparator() ? "-" : a->text());
        }
        QCOMPARE(file, QStringList({"Open", "Recent", "Save", "Save All", "Convert...",
                                    "Export PO...", "Import PO...", "-", "Exit"}));
        QCOMPARE(edit, QStringList({"Find in Local", "Find in Original", "-", "Find Key", "Next",
                                    "Previous", "Revert Word", "Find", "Find Next", "-",
                                    "Next Problem", "Next Untranslated", "Mark Reviewed", "-",
                                    "Table", "-", "Copy English", "Spelling Language"}));
        QCOMPARE(form_->Help1->actions().size(), 1);
    }

    // The marks go from local to original, to neither, and back to local. A plainly exclusive
    // QActionGroup would not pass, since it keeps the marked item marked when it is clicked again.
    void radioPairTogglesLikeMenuRadioItems() {
        QVERIFY(form_->FindInLocalMnu->isChecked());
        QVERIFY(!form_->FindinOriginal1->isChecked());
        form_->FindinOriginal1->trigger();
        QVERIFY(!form_->FindInLocalMnu->isChecked());
        QVERIFY(form_->FindinOriginal1->isChecked());
        // A click on the marked item leaves neither marked.
        form_->FindinOriginal1->trigger();
        QVERIFY(!form_->FindInLocalMnu->isChecked());
        QVERIFY(!form_->FindinOriginal1->isChecked());
        // From the state with no mark, one click has to mark the item again.
        form_->FindInLocalMnu->trigger();
        QVERIFY(form_->FindInLocalMnu->isChecked());
    }

    // Five controls times five actions make 25 rows, and the log editor adds one more. The mix
    // takes in editable and read-only fields and a list, because each handles keys in its own way
    // before a shortcut gets its turn.
    void shortcutsWorkWhereverTheFocusIs_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        for (const char* focus :
             {"ValueEdit", "EnValueEdit", "KeyLbl", "VariableList", "OrgLangFolderEdit"}) {
            for (const auto& [action, keys] : {std::pair{"Find1", "Ctrl+K"},
                                               {"Next1", "Ctrl+N"},
                                               {"Save1", "Ctrl+S"},
                                               {"FindinValues1", "Ctrl+F"},
                                               {"FindNext1", "F3"}}) {
                // addRow() formats the row's name, for example "ValueEdit Find1", which keeps the
                // names distinct in the test output.
                QTest::addRow("%s %s", focus, action) << focus << action << QKeySequence(keys);
            }
        }
        QTest::addRow("LogEdit Find1") << "LogEdit"
                                       << "Find1" << QKeySequence("Ctrl+K");
    }
    void shortcutsWorkWhereverTheFocusIs() {
        QFETCH(QString, focus);
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        // Takes the place of the dialogs that an action may open, which nobody could answer here,
        // so it has to exist before the keys are sent.
        TScriptedDialogs dialogs;
        auto* widget = form_->findChild<QWidget*>(focus);
        // Comes before setFocus(), because a control on a hidden page cannot take the focus.
        form_->PageControl->setCurrentIndex(focus == "LogEdit" ? 1 : 0);
        widget->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), widget);
        // The spy has to be connected before the key press, or the signal would be missed.
        QSignalSpy triggered(form_->findChild<QAction*>(action), &QAction::triggered);
        QTest::keySequence(widget, keys);
        // A count of 0 means that the focused control kept the key or that two actions share the
        // shortcut, in which case Qt triggers neither.
        QCOMPARE(triggered.count(), 1);
    }

    // Covers the main key, the keypad key and Shift+Return, which a plain text editor would turn
    // into a line separator. The "c" typed last shows that the cursor is still at the end and
    // typing goes on as before.
    void enterInsertsNoLineBreak() {
        form_->ValueEdit->setFocus();
        QTest::keyClicks(form_->ValueEdit, "ab");
        QTest::keyClick(form_->ValueEdit, Qt::Key_Return);
        QTest::keyClick(form_->ValueEdit, Qt::Key_Enter);
        QTest::keyClick(form_->ValueEdit, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(form_->ValueEdit, "c");
        QCOMPARE(form_->ValueEdit->toPlainText(), QString("abc"));
    }

private:
    // The sole owner of the form, filled by init() and emptied by cleanup(); the tests use it
    // without a check.
    std::unique_ptr<TMainForm> form_;
};

// The .moc include after this line is needed because the Q_OBJECT class is declared in a source
// file and not in a header.
VERBILO_QTEST_MAIN(MainLayoutTest)
#include "MainLayoutTest.moc"
