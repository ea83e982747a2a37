// The ways into the window besides the wizard: the command line, File › Recent and a
// folder dropped onto the window.

#include "CommandLine.h"
#include "UiTestSupport.h"
#include "WizardForms.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

using namespace verbilo::test;

namespace {

const std::string English = "<?php\n"
                            "$lang_common = array(\n"
                            "'yes' => 'Yes',\n"
                            "'new' => 'New',\n"
                            ");\n";
// Leaves out "new" on purpose, so loading it against English has a missing key to report.
const std::string French = "<?php\n"
                           "$lang_common = array(\n"
                           "'yes' => 'Oui',\n"
                           ");\n";
// Has both keys, and its "Ja" against the French "Oui" lets the editor's text tell which folder is
// loaded.
const std::string German = "<?php\n"
                           "$lang_common = array(\n"
                           "'yes' => 'Ja',\n"
                           "'new' => 'Neu',\n"
                           ");\n";

// Gives the texts in menu order with their "&" marks kept, so the expected strings have to contain
// them too.
QStringList ActionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << action->text();
    }
    return texts;
}

// Sends a drag onto target and drops it there, as a file manager does (with the paths
// also as text); answers whether the drag was taken.
bool DropUrls(QWidget* target, const QList<QUrl>& urls) {
    // The events keep only a pointer to this object, so it has to outlive all three of them.
    QMimeData mime;
    mime.setUrls(urls);
    QStringList paths;
    for (const QUrl& url : urls) {
        paths << url.toLocalFile();
    }
    mime.setText(paths.join('\n'));
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // sendEvent returns after the event is handled, so the answer can be read at once. A refused
    // drag ends here, with no move or drop sent.
    if (!enter.isAccepted()) {
        return false;
    }
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Runs whatever the drop left in the event queue, so that callers can check questions and
    // messages right after the call.
    QCoreApplication::processEvents();
    return true;
}

} // namespace

// Three ways of choosing folders are tested here, and each ends in the same checks: which folders
// the window shows, which text is in the editor and what was asked. init makes the folders, the
// settings place and the scripted dialogs; a test queues its answers before the step that asks,
// then reads the recorded questions. Windows are local to their test, so they are gone before
// cleanup releases the dialogs and the folder.
class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dir_ = std::make_unique<TempDir>();
        // Gives every test its own settings, so the recent list and the remembered folders start
        // out empty.
        KeepSettingsIn(*dir_);
        english_ = WriteLangFolder(*dir_, "English", {{"common.php", English}});
        french_ = WriteLangFolder(*dir_, "French", {{"common.php", French}});
        german_ = WriteLangFolder(*dir_, "German", {{"common.php", German}});
        dialogs_ = std::make_unique<TScriptedDialogs>();
    }
    void cleanup() {
        // Whatever the dialogs noted as unexpected fails the test here, even if its own checks
        // passed.
        QVERIFY2((*dialogs_)->unexpected.isEmpty(),
                 qPrintable((*dialogs_)->unexpected.join("; ")));
        dialogs_.reset();
        dir_.reset();
    }

    // The command line

    void commandLineIsReadIntoFoldersOrAnError_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("remembered"); // "!" makes reading it fail
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("error");

        QTest::newRow("none: the wizard") << QStringList{} << "" << true << ""
                                          << ""
                                          << "";
        QTest::newRow("two: English, then local")
            << QStringList{"English", "French"} << "" << true << "English"
            << "French"
            << "";
        // The remembered folder is not one that init made, and it is still handed on unchanged.
        QTest::newRow("one: local, beside the remembered English")
            << QStringList{"French"} << "/remembered/English" << true << "/remembered/English"
            << "French"
            << "";
        QTest::newRow("one without a remembered English folder")
            << QStringList{"French"} << "" << false << ""
            << ""
            << "no English folder";
        // The expected text is part of the exception's message: a failure to read the settings has
        // to end up in Error and not escape from the parser.
        QTest::newRow("one with unreadable settings")
            << QStringList{"French"} << "!" << false << ""
            << ""
            << "settings are broken";
        // All three folders exist, so their number is the only reason to refuse them.
        QTest::newRow("three") << QStringList{"English", "French", "German"} << "" << false << ""
                               << ""
                               << "too many arguments";
        // The quotation mark in the expected text closes the path in the message, so the path must
        // end in "Spanish". Only the local folder is missing here.
        QTest::newRow("a missing folder") << QStringList{"English", "Spanish"} << "" << false << ""
                                          << ""
                                          << "Spanish\" does not exist";
        QTest::newRow("a file") << QStringList{"English", "French/common.php"} << "" << false << ""
                                << ""
                                << "common.php\" is not a folder";
        // Both folders are valid, so the option alone causes the error.
        QTest::newRow("an unknown option")
            << QStringList{"--frobnicate", "English", "French"} << "" << false << ""
            << ""
            << "frobnicate";
    }
    void commandLineIsReadIntoFoldersOrAnError() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, remembered);
        QFETCH(bool, start);
        QFETCH(QString, english);
        QFETCH(QString, local);
        QFETCH(QString, error);

        // Relative folders are taken from the working folder and handed on absolute.
        const QString workingFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromStdString(dir_->Path())));
        // The first entry stands for the program's own name, as in argv. The remembered folder
        // comes through a callback, which lets a row supply a path or a failure without touching
        // any settings.
        const TCommandLine commandLine =
            ParseCommandLine(QStringList{"verbilo"} + arguments, [&remembered] {
                if (remembered == "!") {
                    throw std::runtime_error("the settings are broken");
                }
                return remembered;
            });
        // Put back before the checks, because a failing QCOMPARE leaves the function at once and
        // later tests would run in the wrong folder.
        QDir::setCurrent(workingFolder);

        QCOMPARE(commandLine.Start, start);
        // A refused command line must also carry no folders, so that nothing can be opened from it
        // by mistake. The folder columns of such a row are not compared.
        if (!start) {
            QCOMPARE(commandLine.ExitCode, CommandLineErrorExit);
            QVERIFY2(commandLine.Error.contains(error), qPrintable(commandLine.Error));
            QVERIFY(!commandLine.HasFolders());
            return;
        }
        QVERIFY(commandLine.Error.isEmpty());
        // Turns "French" into its full path below the test's folder; an empty name and one that
        // starts with "/", such as the remembered folder, stay as they are.
        auto absolute = [this](const QString& folder) {
            return folder.isEmpty() || folder.startsWith('/')
                       ? folder
                       : QDir::toNativeSeparators(
                             QString::fromStdString(*dir_ / folder.toStdString()));
        };
        QCOMPARE(commandLine.EnglishFolder, absolute(english));
        QCOMPARE(commandLine.LocalFolder, absolute(local));
    }

    // The program itself: help and version on standard output, a wrong argument on
    // standard error with exit code 2, and no window in any of these cases.
    void programEndsAtOnceForHelpVersionAndWrongArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "ENGLISH_FOLDER"
                              << "";
        // Names the program's version, so this row has to change along with it.
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Verbilo 1.1.2"
                                 << "";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << ""
                                        << "verbilo: Unknown option 'frobnicate'";
        QTest::newRow("missing folder")
            << QStringList{"/no/such/English", "/no/such/French"} << 2 << ""
            << "\"/no/such/English\" does not exist";
        // In a terminal without a window system the answers are the same.
        QTest::newRow("help without a display")
            << QStringList{"--help", "no-display"} << 0 << "ENGLISH_FOLDER"
            << "";
        QTest::newRow("wrong argument without a display")
            << QStringList{"--frobnicate", "no-display"} << 2 << ""
            << "verbilo: Unknown option 'frobnicate'";
    }
    void programEndsAtOnceForHelpVersionAndWrongArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // "no-display" is a mark for this test: removeAll takes it out, so the program never
        // receives it, and its count tells whether it was there. Removing the variables also
        // undoes the "offscreen" set just above, so the program has to answer without reaching a
        // display.
        if (arguments.removeAll("no-display") > 0) {
            for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
                environment.remove(name);
            }
        }
        // The program runs as a separate process; on Unix this variable makes its QSettings files
        // go into the test's folder.
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(*dir_ / "settings"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VERBILO_BINARY), arguments);
        // A window would keep it running.
        QVERIFY(program.waitForFinished(20000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(out.contains(output), qPrintable(out));
        QVERIFY2(err.contains(error), qPrintable(err));
        // Every refusal has to point the user to --help as well.
        if (exitCode != 0) {
            QVERIFY2(err.contains("--help"), qPrintable(err));
        }
    }

    // Folders given at start are loaded as "Load files" loads them, and the wizard does
    // not come up.
    void startFoldersAreLoadedInPlaceOfTheWizard() {
        TWindowDriver form;
        // Only names the folders; the set is awaited after the window is shown.
        form.OpenAtStart(english_, french_);
        bool wizardOpened = false;
        QTimer watch;
        // Looks for any modal widget, not just the wizard. The timer also fires inside a modal
        // loop, so closing the widget keeps the test from hanging, and the flag makes it fail
        // later.
        connect(&watch, &QTimer::timeout, [&wizardOpened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                wizardOpened = true;
                modal->close();
            }
        });
        watch.start(20);
        form.Window().show();
        QVERIFY(QTest::qWaitForWindowActive(&form.Window()));
        QTRY_VERIFY(form.LocalSet() != nullptr);
        // Leaves a late wizard time to appear: about ten rounds of the 20 ms watch.
        QTest::qWait(200);
        QVERIFY(!wizardOpened);

        QCOMPARE(form.LocalFolderEdit()->text(), french_);
        QCOMPARE(form.EnglishFolderEdit()->text(), english_);
        QCOMPARE(form.ValueEdit()->toPlainText(), QString("Oui"));
        // The English key "new" is missing: the log names it and comes forward.
        QVERIFY2(form.LogEdit()->toPlainText().contains("common.php Line:4 : lang_common=>new"),
                 qPrintable(form.LogEdit()->toPlainText()));
        QCOMPARE(form.Pages()->currentIndex(), 1);
        // Remembered as any load is.
        QString org, lcl;
        ReadLangPaths(org, lcl);
        QCOMPARE(lcl, french_);
    }

    // File › Recent

    void recentListsTheLastPairsNewestFirstAndOpensThem() {
        TWindowDriver form;
        form.SkipStartWizard();
        form.FillRecentMenu();
        // With nothing opened yet the menu holds a single disabled entry in place of an empty
        // list.
        QCOMPARE(ActionTexts(form.RecentMenu()).size(), 1);
        QVERIFY(!form.RecentMenu()->actions().constFirst()->isEnabled());

        QVERIFY(form.Open({TOpenMode::Load, english_, french_}));
        QVERIFY(form.Open({TOpenMode::Load, english_, german_}));
        // Sits after Open on the File menu.
        const QList<QAction*> fileItems = form.FileMenu()->actions();
        // A submenu appears in its parent's list as its menuAction(), so that is what has to
        // follow Open.
        QCOMPARE(fileItems.indexOf(form.RecentMenu()->menuAction()),
                 fileItems.indexOf(form.Action("openAction")) + 1);
        form.FillRecentMenu();
        // The local folder comes first and the English one in brackets. German was opened last and
        // therefore has number 1.
        QCOMPARE(ActionTexts(form.RecentMenu()),
                 (QStringList{QString("&1 %1 (English: %2)").arg(german_, english_),
                              QString("&2 %1 (English: %2)").arg(french_, english_)}));

        // A modified set is offered for saving first; Cancel keeps everything.
        TypeText(form.ValueEdit(), "!");
        QVERIFY(form.LocalSet()->Modified);
        (*dialogs_)->answers.push_back(TDialogs::TAnswer::Cancel);
        // Entry 1 is the French pair. After Cancel the German set is still loaded and modified, so
        // the same entry asks again below, where No lets the load go ahead.
        form.RecentMenu()->actions().at(1)->trigger();
        QCOMPARE((*dialogs_)->questions, QStringList{"Save: The translation has unsaved changes. "
                                                     "Save them before opening other folders?"});
        QCOMPARE(form.LocalFolderEdit()->text(), german_);

        (*dialogs_)->answers.push_back(TDialogs::TAnswer::No);
        form.RecentMenu()->actions().at(1)->trigger();
        // trigger() returns no result, so the end of the load is awaited before the window is
        // read.
        QVERIFY(form.WaitForLoadEnd());
        QCOMPARE(form.LocalFolderEdit()->text(), french_);
        QCOMPARE(form.ValueEdit()->toPlainText(), QString("Oui"));
        // Opening it again made it the newest, without a second entry.
        QCOMPARE(ReadRecentFolders(),
                 (std::vector<TFolderPair>{{english_, french_}, {english_, german_}}));
    }

    // Adds ten pairs, two more than are kept: /en10 comes first, /en3 last, and the two oldest,
    // /en1 and /en2, drop out.
    void recentKeepsEightPairsAndSkipsBrokenEntries() {
        for (int i = 1; i <= RecentFolderCount + 2; ++i) {
            AddRecentFolders({QString("/en%1").arg(i), QString("/local%1").arg(i)});
        }
        std::vector<TFolderPair> pairs = ReadRecentFolders();
        QCOMPARE(pairs.size(), std::size_t(RecentFolderCount));
        QCOMPARE(pairs.front(), (TFolderPair{"/en10", "/local10"}));
        QCOMPARE(pairs.back(), (TFolderPair{"/en3", "/local3"}));

        {
            // The block ends the life of this object, which writes the value out before the list
            // is read again.
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Options",
                               "Verbilo");
            // Stored numbers start at 1, so this spoils the second pair, /en9. Reading skips the
            // whole pair and /en8 moves up to index 1.
            settings.setValue("RecentLocalLangPath2", 42);
        }
        pairs = ReadRecentFolders();
        QCOMPARE(pairs.size(), std::size_t(RecentFolderCount - 1));
        QCOMPARE(pairs[1], (TFolderPair{"/en8", "/local8"}));
        // The specified values stay untouched beside them.
        QString org, lcl;
        ReadLangPaths(org, lcl);
        QVERIFY(org.isEmpty() && lcl.isEmpty());
    }

    // A dropped folder

    void droppedFolderIsOfferedAsTheLocalFolder() {
        TWindowDriver form;
        form.SkipStartWizard();
        QVERIFY(form.Open({TOpenMode::Load, english_, french_}));
        form.Window().show();

        // A file, or two folders at once, is not taken.
        QVERIFY(!DropUrls(&form.Window(), {QUrl::fromLocalFile(german_ + "/common.php")}));
        // Each of the two folders would be taken alone; only their number is wrong.
        QVERIFY(!DropUrls(&form.Window(),
                          {QUrl::fromLocalFile(german_), QUrl::fromLocalFile(french_)}));

        (*dialogs_)->answers = {TDialogs::TAnswer::No, TDialogs::TAnswer::Yes};
        // DropUrls tells that the drag was taken, not that the folder was opened: the question is
        // answered No, and the French folder stays.
        QVERIFY(DropUrls(&form.Window(), {QUrl::fromLocalFile(german_)}));
        QCOMPARE((*dialogs_)->questions.size(), 1);
        QCOMPARE(form.LocalFolderEdit()->text(), french_);

        // Onto the value editor too, which does not take the folder's path as text.
        QVERIFY(DropUrls(form.ValueEdit()->viewport(), {QUrl::fromLocalFile(german_)}));
        QVERIFY(form.WaitForLoadEnd());
        QVERIFY(!form.LocalSet()->Modified);
        QCOMPARE((*dialogs_)->questions.size(), 2);
        QVERIFY2((*dialogs_)->questions.last().contains(german_) &&
                     (*dialogs_)->questions.last().contains(english_),
                 qPrintable((*dialogs_)->questions.last()));
        QCOMPARE(form.LocalFolderEdit()->text(), german_);
        QCOMPARE(form.EnglishFolderEdit()->text(), english_);
        QCOMPARE(form.ValueEdit()->toPlainText(), QString("Ja"));
    }

    // Nothing has been loaded and the settings are new, so there is no English folder to pair with
    // the dropped one. The drag is still taken, but it leads to one message, no question and no
    // loaded set.
    void droppedFolderWithoutAnyEnglishFolderIsOnlyExplained() {
        TWindowDriver form;
        form.SkipStartWizard();
        form.Window().show();
        QVERIFY(DropUrls(&form.Window(), {QUrl::fromLocalFile(french_)}));
        QCOMPARE((*dialogs_)->messages.size(), 1);
        QVERIFY((*dialogs_)->questions.isEmpty());
        QVERIFY(form.LocalSet() == nullptr);
    }

private:
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<TScriptedDialogs> dialogs_;
    QString english_;
    QString french_;
    QString german_;
};

VERBILO_QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
