// What every desktop user expects of the main window: the unsaved-changes mark in the
// title, the standard keys, a step back to the previous word, the revert of a word, and
// the window's place remembered within the screen.

#include "UiTestSupport.h"
#include "WizardForms.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

using namespace verbilo::test;

// The key table below has a QKeySequence column, and QTest stores and fetches a column's value
// through its metatype.
Q_DECLARE_METATYPE(QKeySequence)

namespace {

// Word order matters here: "yes" is the first word of the walk, and lang_empty, which has no keys,
// lies between "no" and "File" so that stepping has to cross it.
const std::string LocalA = "<?php\n"
                           "$lang_common = array(\n"
                           "'yes' => 'Oui',\n"
                           "'no' => 'Non',\n"
                           ");\n"
                           "$lang_empty = array(\n"
                           ");\n"
                           "$lang_menu = array(\n"
                           "'File' => 'Fichier',\n"
                           ");\n";
const std::string LocalB = "<?php\n"
                           "$lang_misc = array(\n"
                           "'a' => 'A',\n"
                           "'b' => 'B',\n"
                           ");\n";

} // namespace

// Each test drives a real main window through its actions, key events and widgets, then reads the
// result from the editor, the current word, the scripted dialogs or the saved file. init and
// cleanup run around every test and data row, so each starts again with "Oui" as the first word.
// The last test leaves form_ alone and builds windows of its own, because it has to see one
// window's place reach the next.
class DesktopHabitsTest : public QObject, protected TWindowSuite {
    Q_OBJECT

private slots:
    // The same folder serves as the English and the local one, so both sides always have the same
    // words.
    void init() {
        SetUpFolders({{"a.php", LocalA}, {"b.php", LocalB}});
        form_ = OpenMainForm(local_, local_);
        form_->SetLocalFolder(local_);
    }
    void cleanup() { TearDown(); }

    // "[*]" is Qt's placeholder: windowTitle() returns it unchanged, and the window shows a mark
    // there only while isWindowModified() is true. The text is therefore compared once and the
    // flag after each step.
    void theTitleMarksUnsavedChanges() {
        QCOMPARE(form_->Window().windowTitle(), QString("Verbilo[*]"));
        QVERIFY(!form_->Window().isWindowModified());
        Type("!");
        QVERIFY(form_->Window().isWindowModified());
        form_->Action("saveAction")->trigger();
        QVERIFY(!form_->Window().isWindowModified());
        Type("?");
        QVERIFY(form_->Window().isWindowModified());
        // A fresh load is not modified.
        script().answers = {TDialogs::TAnswer::No};
        // No gives up the "?" just typed, so the load goes ahead and clears the flag without a
        // save. The answer has to be queued before Open, which asks while it runs.
        QVERIFY(form_->Open({TOpenMode::Load, local_, local_}));
        QCOMPARE(script().questions.size(), 1); // the unsaved-changes question
        QVERIFY(!form_->Window().isWindowModified());
    }

    void standardKeysReachTheirCommands_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Open") << "openAction" << QKeySequence("Ctrl+O");
        QTest::newRow("Save All") << "saveAllAction" << QKeySequence("Ctrl+Shift+S");
        QTest::newRow("Exit") << "exitAction" << QKeySequence("Ctrl+Q");
        QTest::newRow("Previous") << "previousAction" << QKeySequence("Shift+Ctrl+N");
    }
    // One body serves all the rows: the keys go to the focused editor, and the command must fire
    // exactly once. A count of 0 would mean that the editor kept the keys or that no single
    // shortcut matched.
    void standardKeysReachTheirCommands() {
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        auto* command = form_->Window().findChild<QAction*>(action);
        QVERIFY(command);
        QSignalSpy triggered(command, &QAction::triggered);
        // Open runs the wizard's modal loop: it is cancelled as soon as it shows.
        QTimer::singleShot(0, &form_->Window(), [] {
            // In rows that open no wizard the cast gives null and the callback does nothing.
            if (auto* wizard = qobject_cast<TWizardForm*>(QApplication::activeModalWidget())) {
                wizard->reject();
            }
        });
        // From the value editor, which takes most keys for itself.
        form_->ValueEdit()->setFocus();
        QTest::keySequence(form_->ValueEdit(), keys);
        QCOMPARE(triggered.size(), 1);
        // The keys must leave no text in the word. When no set is loaded after the command, "Oui"
        // is compared with itself and the check holds.
        QCOMPARE(std::string(form_->LocalSet() ? std::string(form_->CurrentWord()->Value) : "Oui"),
                 std::string("Oui"));
    }

    void altWithALetterNeverTypes() {
        form_->ValueEdit()->setFocus();
        // With the cursor at the end, a letter that got through would show as "Ouix".
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        QTest::keyClick(form_->ValueEdit(), Qt::Key_X, Qt::AltModifier);
        QTest::keyClick(form_->ValueEdit(), Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
        QVERIFY(!form_->LocalSet()->Modified);
        // The tabs' own Alt keys still work.
        QTest::keyClick(form_->ValueEdit(), Qt::Key_L, Qt::AltModifier);
        QCOMPARE(form_->Pages()->currentIndex(), 1);
    }

    void f10OpensTheMenuBar() {
        form_->ValueEdit()->setFocus();
        QTest::keyClick(form_->ValueEdit(), Qt::Key_F10);
        // The menu may open only after further events, so the check is repeated until it holds or
        // times out.
        QTRY_COMPARE(QApplication::activePopupWidget(), form_->FileMenu());
        QTest::keyClick(form_->FileMenu(), Qt::Key_Escape);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
    }

    // Walks to the last word and back, taking a beep as the sign that there is no further word.
    // Forward gives yes, no, no, File, a, b, as the empty variable repeats "no"; backward gives b,
    // a, File, File, no, yes.
    void previousStepsBackInTheOrderOfNext() {
        QStringList forward{form_->WordNameEdit()->text()};
        // The step that beeps moves nowhere, so its label is not added; the changed count then
        // ends the loop.
        for (int beeps = script().beeps; script().beeps == beeps;) {
            form_->Action("nextAction")->trigger();
            if (script().beeps == beeps) {
                forward << form_->WordNameEdit()->text();
            }
        }
        QStringList backward{form_->WordNameEdit()->text()};
        for (int beeps = script().beeps; script().beeps == beeps;) {
            form_->Action("previousAction")->trigger();
            if (script().beeps == beeps) {
                backward << form_->WordNameEdit()->text();
            }
        }
        std::reverse(backward.begin(), backward.end());
        // The variable without keys shows no word on either way, and keeps the last one's
        // label; every other word comes in the same order.
        backward.removeDuplicates();
        // Only the first of equal labels stays, which brings both lists to yes, no, File, a, b.
        forward.removeDuplicates();
        QCOMPARE(backward, forward);
        QCOMPARE(forward.first(), QString("lang_common\\yes"));
        QCOMPARE(forward.last(), QString("lang_misc\\b"));
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\yes"));
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
    }

    // Two words are edited, to "Oui!" and "Non?", so that a revert reaching beyond the shown word
    // would be noticed. After the save "Oui!" is the text to go back to, no longer "Oui".
    void revertWordRestoresTheTextAsLoadedOrSaved() {
        Type("!");
        form_->SelectWord("lang_common", "no");
        Type("?");
        // Only the shown word goes back, and the editor shows it.
        form_->Action("revertWordAction")->trigger();
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Non"));
        QCOMPARE(std::string(form_->CurrentWord()->Value), std::string("Non"));
        form_->SelectWord("lang_common", "yes");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui!"));
        QCOMPARE(script().beeps, 0);

        // After a save it goes back to what was saved.
        form_->Action("saveAction")->trigger();
        Type("x");
        form_->Action("revertWordAction")->trigger();
        QCOMPARE(std::string(form_->CurrentWord()->Value), std::string("Oui!"));
        // Saving after the revert shows that neither the "x" nor the earlier "?" reaches the file.
        form_->Action("saveAction")->trigger();
        const std::string saved = ReadBytes(*dir_ / "local/a.php");
        QVERIFY(saved.find("'yes' => 'Oui!',") != std::string::npos);
        QVERIFY(saved.find("'no' => 'Non',") != std::string::npos);
        // Nothing to revert: a beep.
        form_->Action("revertWordAction")->trigger();
        QCOMPARE(script().beeps, 1);
    }

    void thePlaceIsRememberedWithinTheScreen_data() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::addColumn<QRect>("stored"); // none when invalid
        QTest::addColumn<QRect>("shown");  // where it first opens when invalid
        QTest::newRow("nothing stored") << QRect() << QRect();
        QTest::newRow("inside the screen")
            << QRect(screen.left() + 20, screen.top() + 30, 500, 400)
            << QRect(screen.left() + 20, screen.top() + 30, 500, 400);
        QTest::newRow("larger than the screen")
            << QRect(screen.left(), screen.top(), screen.width() + 300, screen.height() + 200)
            << screen;
        // QRect::right() is left + width - 1, hence the 399 and 299. On a screen spanning 0 to
        // 1919, a window 400 wide stored at 2419 comes back at 1520 and ends at 1919.
        QTest::newRow("off the screen's right and bottom")
            << QRect(screen.right() + 500, screen.bottom() + 500, 400, 300)
            << QRect(screen.right() - 399, screen.bottom() - 299, 400, 300);
        QTest::newRow("off the screen's left and top")
            << QRect(screen.left() - 5000, screen.top() - 100, 400, 300)
            << QRect(screen.left(), screen.top(), 400, 300);
    }
    void thePlaceIsRememberedWithinTheScreen() {
        QFETCH(QRect, stored);
        QFETCH(QRect, shown);
        // The block destroys this window before the next one is built, so the place can only
        // travel through what was stored.
        if (stored.isValid()) {
            // As the last run's window left it.
            TWindowDriver last;
            last.SkipStartWizard();
            last.Window().setGeometry(stored);
            last.StorePlace();
        }
        TWindowDriver form;
        form.SkipStartWizard();
        if (!shown.isValid()) {
            // The first start: two thirds of the screen, centred.
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // expandedTo takes the larger value in each direction: on a 1200 x 900 screen two
            // thirds are 800 x 600, and a window of 900 x 500 would become 900 x 600.
            shown = QRect(QPoint(), form.Window().size().expandedTo(screen.size() * 2 / 3));
            shown.moveCenter(screen.center());
        }
        form.RestorePlace();
        QCOMPARE(form.Window().geometry(), shown);

        // Closing stores where it is.
        const QRect moved(QGuiApplication::primaryScreen()->availableGeometry().topLeft() +
                              QPoint(11, 12),
                          QSize(450, 350));
        form.Window().show();
        form.Window().setGeometry(moved);
        // StorePlace is not called this time; close() alone has to store the place that the next
        // window restores.
        QVERIFY(form.Window().close());
        TWindowDriver next;
        next.RestorePlace();
        QCOMPARE(next.Window().geometry(), moved);
    }

private:
    // Adds text after the shown word's value, "Oui" and "!" giving "Oui!". Moving the cursor also
    // drops any selection, which typing would otherwise replace.
    void Type(const QString& text) {
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        TypeText(form_->ValueEdit(), text);
    }
};

VERBILO_QTEST_MAIN(DesktopHabitsTest)
#include "DesktopHabitsTest.moc"
