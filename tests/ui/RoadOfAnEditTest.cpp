// One edit from start to disk, as a translator makes it: the program starts, the open
// wizard comes up by itself, "Load files" with both folders browsed for, a key clicked,
// a text typed, Ctrl+S. On disk only the bytes between that value's apostrophes change
// (and every line then ends in CR LF).

#include "UiTestSupport.h"
#include "WizardForms.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>

using namespace verbilo::test;

namespace {

const std::string EnglishCommon = "<?php\n"
                                  "// Shared words\n"
                                  "$lang_common = array(\n"
                                  "'Forum'\t=>\t'Forum',\n"
                                  "'Reply'\t=>\t'Reply', // a button\n"
                                  ");\n";
const std::string LocalCommon = "<?php\n"
                                "// Mots communs\n"
                                "$lang_common = array(\n"
                                "'lang_encoding'\t=>\t'windows-1252',\n"
                                "'Forum'\t=>\t'Forum',\n"
                                "'Reply'\t=>\t'Repondre', // a button\n"
                                ");\n";
const std::string LocalIndex = "<?php\n$lang_index = array(\n'Topics' => 'Sujets',\n);\n";

} // namespace

class RoadOfAnEditTest : public QObject {
    Q_OBJECT

private slots:
    void aTypedWordReachesTheDiskAndNothingElseChanges() {
        TempDir dir;
        KeepSettingsIn(dir);
        const QString english = WriteLangFolder(dir, "english", {{"common.php", EnglishCommon}});
        const QString local = WriteLangFolder(
            dir, "local", {{"common.php", LocalCommon}, {"index.php", LocalIndex}});
        TScriptedDialogs dialogs;
        dialogs->folders = {english, local};

        // GIVEN the program just started: its first activation opens the wizard.
        bool wizardSeen = false;
        auto answerWizard = [&] {
            auto* wizard = qobject_cast<TWizardForm*>(QApplication::activeModalWidget());
            if (!wizard || wizardSeen) {
                return;
            }
            wizardSeen = true;
            // WHEN the translator picks "Load files", browses for both folders and finishes.
            QTest::mouseClick(wizard->loadFilesRadio, Qt::LeftButton);
            QTest::mouseClick(wizard->nextButton, Qt::LeftButton);
            QTest::mouseClick(wizard->englishFolderBrowseButton, Qt::LeftButton);
            QTest::mouseClick(wizard->localFolderBrowseButton, Qt::LeftButton);
            QTest::mouseClick(wizard->finishButton, Qt::LeftButton);
        };
        TWindowDriver form;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, &form.Window(), answerWizard);
        watcher.start(10);
        form.Window().show();
        QTRY_VERIFY(wizardSeen);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        watcher.stop();
        QCOMPARE(form.EnglishFolderEdit()->text(), english);
        QCOMPARE(form.LocalFolderEdit()->text(), local);
        QVERIFY(form.LocalSet() && !form.LocalSet()->Modified);
        // The value editor takes typing once the findings are in.
        QVERIFY(form.WaitForLoadEnd());

        // The wizard gone, the window manager gives the main window the keyboard again;
        // the offscreen platform has none, so the test does it.
        form.Window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form.Window()));

        // AND clicks the key Reply, then types a new text.
        const int reply = Entries(form.KeyList()).indexOf(QStringLiteral("Reply"));
        QVERIFY(reply >= 0);
        ClickEntry(form.KeyList(), reply);
        QCOMPARE(form.EnglishValueEdit()->toPlainText(), QStringLiteral("Reply"));
        QCOMPARE(form.ValueEdit()->toPlainText(), QStringLiteral("Repondre"));
        form.ValueEdit()->selectAll();
        TypeText(form.ValueEdit(), QStringLiteral("R\u00e9pondre \u00e0 tous"));
        QVERIFY(form.LocalSet()->Modified);
        QTest::keySequence(form.ValueEdit(), QKeySequence(QStringLiteral("Ctrl+S")));

        // THEN only the value between its apostrophes changed in the one changed file,
        // written in the set's code page, and nothing is marked any more.
        QCOMPARE(ReadBytes(local.toStdString() + "/common.php"),
                 std::string("<?php\n"
                             "// Mots communs\n"
                             "$lang_common = array(\n"
                             "'lang_encoding'\t=>\t'windows-1252',\n"
                             "'Forum'\t=>\t'Forum',\n"
                             "'Reply'\t=>\t'R\xe9pondre \xe0 tous', // a button\n"
                             ");\n"));
        QCOMPARE(ReadBytes(local.toStdString() + "/index.php"), LocalIndex);
        QVERIFY(!form.LocalSet()->Modified);
        QVERIFY(dialogs->errors.isEmpty());
        QVERIFY(dialogs->unexpected.isEmpty());
    }
};

VERBILO_QTEST_MAIN(RoadOfAnEditTest)
#include "RoadOfAnEditTest.moc"
