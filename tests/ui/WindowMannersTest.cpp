// What a translator used to other desktop editors expects of the window: access keys in
// the menus, Ctrl+PgUp/PgDn between the pages, a status bar that says what happened,
// a useful first size, and folders dropped onto the window.

#include "UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>

using namespace verbilo::test;

Q_DECLARE_METATYPE(QKeySequence)

namespace {

const std::string EnglishCommon = "<?php\n"
                                  "$lang_common = array(\n"
                                  "'yes' => 'Yes',\n"
                                  "'no' => 'No',\n"
                                  ");\n";
const std::string EnglishMisc = "<?php\n"
                                "$lang_misc = array(\n"
                                "'a' => 'Apple',\n"
                                ");\n";
// "no" still holds the English text.
const std::string LocalCommon = "<?php\n"
                                "$lang_common = array(\n"
                                "'yes' => 'Oui',\n"
                                "'no' => 'No',\n"
                                ");\n";
const std::string LocalMisc = "<?php\n"
                              "$lang_misc = array(\n"
                              "'a' => 'Pomme',\n"
                              ");\n";

} // namespace

// Each test starts on a fresh pair of folders and a window already on screen, with the first page
// in front and the first word, 'yes' of common.php, selected. Several tests lean on that start,
// expecting "Oui" in the value editor without selecting anything.
class WindowMannersTest : public QObject, protected TWindowSuite {
    Q_OBJECT

private slots:
    void init() {
        // The folders have to exist first: the opening below takes english_ and local_ as its two
        // paths.
        SetUpFolders({{"common.php", LocalCommon}, {"misc.php", LocalMisc}},
                     {{"common.php", EnglishCommon}, {"misc.php", EnglishMisc}});
        form_ = std::make_unique<TWindowDriver>();
        form_->SkipStartWizard();
        QVERIFY(form_->Open({TOpenMode::Load, english_, local_}));
        form_->Window().show();
        // Focus, access keys and popup menus need a window that is really on the screen. A timeout
        // here fails init(), and QtTest then leaves the test function itself out.
        QVERIFY(QTest::qWaitForWindowExposed(&form_->Window()));
        // The test of the page keys counts its steps from index 0.
        form_->Pages()->setCurrentIndex(0);
    }
    void cleanup() { TearDown(); }

    void everyMenuItemHasAnAccessKeyOfItsOwn() {
        // The lists filled as they are when they open.
        form_->FillRecentMenu();
        QStringList tabs;
        // The page titles go into the check beside the menus, since a letter marked in a tab's
        // title answers to Alt just as one in the menu bar does.
        for (int tab = 0; tab < form_->Pages()->count(); ++tab) {
            tabs << form_->Pages()->tabText(tab);
        }
        const QStringList faults = AccessKeyFaults(*form_->MainMenu(), tabs, Dictionaries(*form_));
        // The faults come back as a list, so one failing run prints them all, one to a line.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void altWithTheMarkedLetterOpensItsMenu_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << "fileMenu";
        QTest::newRow("Alt+E") << int(Qt::Key_E) << "editMenu";
        QTest::newRow("Alt+H") << int(Qt::Key_H) << "helpMenu";
    }
    void altWithTheMarkedLetterOpensItsMenu() {
        QFETCH(int, key);
        QFETCH(QString, menu);
        // From the value editor, where Alt with a letter never types.
        form_->ValueEdit()->setFocus();
        QTest::keyClick(form_->ValueEdit(), Qt::Key(key), Qt::AltModifier);
        // The popup is polled for, as it may only appear once the event loop has run. Comparing it
        // with the named menu also catches a letter that opens the wrong one.
        QTRY_COMPARE(QApplication::activePopupWidget(), form_->Widget<QMenu>(menu));
        // An open popup would catch the input that follows, so it is closed before the text is
        // checked.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
    }

    void anItemsLetterInTheOpenMenuRunsIt() {
        // Without this edit the save would have nothing to do, and the unmodified set at the end
        // would prove nothing.
        TypeText(form_->ValueEdit(), "!");
        QSignalSpy saved(form_->Action("saveAction"), &QAction::triggered);
        QTest::keyClick(form_->ValueEdit(), Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), form_->FileMenu());
        // Inside an open menu the letter works alone, without Alt.
        QTest::keyClick(form_->FileMenu(), Qt::Key_S);
        QTRY_COMPARE(saved.size(), 1);
        QVERIFY(!form_->LocalSet()->Modified);
    }

    void ctrlPageKeysStepThroughThePages() {
        const int pages = form_->Pages()->count();
        // With two pages, one step forward and one step back lead to the same page, so a reversed
        // direction would go unnoticed.
        QVERIFY(pages > 2);
        form_->ValueEdit()->setFocus();
        for (int step = 1; step <= pages; ++step) {
            // The focused widget is looked up again at each step, as changing the page can move
            // the focus. With four pages the indexes would run 1, 2, 3 and then 0.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
            QCOMPARE(form_->Pages()->currentIndex(), step % pages);
        }
        // Back past the first page to the last.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(form_->Pages()->currentIndex(), pages - 1);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
    }

    void theFirstStartOpensOverTwoThirdsOfTheScreenCentred() {
        // No place remembered in this test's own settings.
        TWindowDriver first;
        first.SkipStartWizard();
        const QSize laidOut = first.Window().size();
        first.RestorePlace();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect shown = first.Window().geometry();
        // The larger of the two sizes wins in each direction. On a free area of 1500 x 900, two
        // thirds are 1000 x 600; a window laid out at 800 x 640 would open at 1000 x 640.
        QCOMPARE(shown.size(), laidOut.expandedTo(screen.size() * 2 / 3));
        // Centres are whole pixels, so halving odd sizes may put them one pixel apart.
        QVERIFY2((shown.center() - screen.center()).manhattanLength() <= 1,
                 qPrintable(QString("%1,%2").arg(shown.center().x()).arg(shown.center().y())));
    }

    void theStatusBarSaysWhatASaveDid() {
        TypeText(form_->ValueEdit(), "!");
        form_->SelectWord("lang_misc", "a");
        TypeText(form_->ValueEdit(), "!");
        form_->Trigger("saveAction");
        QCOMPARE(form_->StatusMessage(), QString("Saved 2 files"));

        // The word of misc.php is still selected, so only that file is modified again.
        TypeText(form_->ValueEdit(), "?");
        form_->Trigger("saveAction");
        QCOMPARE(form_->StatusMessage(), QString("Saved 1 file"));

        form_->Trigger("saveAction");
        QCOMPARE(form_->StatusMessage(), QString("Nothing to save"));
        // Save all counts both files although neither has been modified since the last save.
        form_->Trigger("saveAllAction");
        QCOMPARE(form_->StatusMessage(), QString("Saved 2 files"));
    }

    void theStatusBarSaysWhatAConversionDid() {
        // The answer has to be in the script before the action runs, as the encoding is asked for
        // while it does.
        script().choices = {QString("windows-1252")};
        form_->Trigger("convertAction");
        QVERIFY(form_->WaitForLoadEnd());
        QCOMPARE(form_->StatusMessage(), QString("Converted to windows-1252, not saved yet"));
    }

    void theStatusBarShowsTheWordsPlaceAndTheCounts() {
        QCOMPARE(form_->WordPlace()->text(), QString("common.php, line 3"));
        // "no" still holds its English text.
        QCOMPARE(form_->TranslatedCount()->text(), QString("2 / 3 translated"));

        form_->Trigger("nextAction");
        QCOMPARE(form_->WordPlace()->text(), QString("common.php, line 4"));
        // One letter more makes the text differ from "No", and the count follows the edit without
        // a save.
        TypeText(form_->ValueEdit(), "n");
        QCOMPARE(form_->TranslatedCount()->text(), QString("3 / 3 translated"));
        form_->Trigger("undoAction");
        QCOMPARE(form_->TranslatedCount()->text(), QString("2 / 3 translated"));

        // "no" is the last word of common.php, so the next one is the first of misc.php.
        form_->Trigger("nextAction");
        QCOMPARE(form_->WordPlace()->text(), QString("misc.php, line 3"));
        // No key selected: no word is shown.
        form_->KeyList()->SetItemIndex(-1);
        form_->ShowWord();
        QCOMPARE(form_->WordPlace()->text(), QString());
    }

    void aFolderDroppedOntoTheWindowOpensAsTheLocalFolder_data() {
        QTest::addColumn<bool>("ontoTheEditor");
        QTest::newRow("onto the window") << false;
        QTest::newRow("onto the value editor") << true;
    }
    void aFolderDroppedOntoTheWindowOpensAsTheLocalFolder() {
        QFETCH(bool, ontoTheEditor);
        const QString other = WriteLangFolder(*dir_, "other", {{"common.php", LocalCommon}});
        // The editor is a scroll area, whose drag and drop events arrive at its viewport and not
        // at the widget itself.
        QWidget* target = ontoTheEditor ? form_->ValueEdit()->viewport()
                                        : static_cast<QWidget*>(&form_->Window());
        const QPoint at = target->rect().center();

        if (!ontoTheEditor) {
            // A file is no folder: refused as it enters (the editor takes it as text).
            QMimeData file;
            file.setUrls({QUrl::fromLocalFile(other + "/common.php")});
            QDragEnterEvent fileEnter(at, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &fileEnter);
            QVERIFY(!fileEnter.isAccepted());
        }

        QMimeData folder;
        folder.setUrls({QUrl::fromLocalFile(other)});
        QDragEnterEvent enter(at, Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier);
        // Queued before the drop is sent, so that the later question finds its answer.
        script().answers = {TDialogs::TAnswer::Yes};
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());

        // Asked once the drop has ended.
        QTRY_COMPARE(form_->LocalFolderEdit()->text(), other);
        // Exactly one question: the loaded set has no unsaved edits to ask about.
        QCOMPARE(script().questions,
                 QStringList(QString("Open: Open \"%1\" as the local folder, beside the English "
                                     "folder \"%2\"?")
                                 .arg(other, english_)));
        QCOMPARE(form_->EnglishFolderEdit()->text(), english_);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the class.
VERBILO_QTEST_MAIN(WindowMannersTest)
#include "WindowMannersTest.moc"
