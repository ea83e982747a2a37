// What a save and an open folder do to protect the files on disk, seen from the window:
// one message for every refused word while the other files are saved, a question
// before a file that another program changed is replaced, the offer to reload such
// files, the copy of the old translation before an upgrade's first save, and words
// that cannot be written into shown read-only; a folder that another program is saving
// into is refused at once, naming it.

#include "Platform.h"
#include "UiTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>

#include <thread>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace verbilo::test;

namespace {

const std::string LocalA = PhpLines("lang_a", "'k' => 'A',\n");
const std::string LocalB = PhpLines("lang_b", "'k' => 'B',\n");
const std::string LocalC = PhpLines("lang_c", "'k' => 'C',\n");

} // namespace

class DiskGuardsTest : public QObject, protected TWindowSuite {
    Q_OBJECT

private slots:
    void init() {
        SetUpFolders({{"a.php", LocalA}, {"b.php", LocalB}, {"c.php", LocalC}});
        form_ = std::make_unique<TWindowDriver>();
        form_->SkipStartWizard();
        form_->Window().show();
        QVERIFY(form_->Open({TOpenMode::Load, local_, local_}));
    }
    void cleanup() { TearDown(); }

    void aRefusedWordDoesNotStopTheOtherFiles() {
        // Bare apostrophes, as a program sets them, in a.php and c.php; b.php is fine.
        Edit("lang_a", "l'a", false);
        Edit("lang_b", "Bb", true);
        Edit("lang_c", "l'c", false);

        form_->Action("saveAction")->trigger();

        // One message names every refused word: file, line, variable=>key, reason.
        QCOMPARE(script().errors.size(), 1);
        const QString message = script().errors[0];
        QVERIFY2(message.contains("a.php") && message.contains("line 3, lang_a=>k") &&
                     message.contains("c.php") && message.contains("line 3, lang_c=>k") &&
                     message.contains("apostrophe"),
                 qPrintable(message));
        QVERIFY(ReadBytes(*dir_ / "local/b.php").find("'k' => 'Bb'") != std::string::npos);
        QCOMPARE(ReadBytes(*dir_ / "local/a.php"), LocalA);
        QCOMPARE(ReadBytes(*dir_ / "local/c.php"), LocalC);
        QVERIFY(form_->LocalSet()->Modified);
        QVERIFY(form_->Window().isWindowModified());

        // Yes in the close question saves what it can and keeps the window open.
        Edit("lang_b", "Bbb", true);
        script().answers = {TDialogs::TAnswer::Yes};
        QVERIFY(!form_->Window().close());
        QCOMPARE(script().errors.size(), 2);
        QVERIFY(ReadBytes(*dir_ / "local/b.php").find("'k' => 'Bbb'") != std::string::npos);
        QVERIFY(form_->Window().isVisible());
    }

#ifndef _WIN32 // another process holding the folder
    void aFolderAnotherProgramSavesIntoIsToldAtOnce() {
        Edit("lang_a", "Mine", true);
        int held[2], release[2];
        QVERIFY(::pipe(held) == 0 && ::pipe(release) == 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            const MyParser::Platform::TFolderLock lock(local_.toStdString(), true);
            char c = lock.Held() ? 'h' : 'n';
            (void)!::write(held[1], &c, 1);
            (void)!::read(release[0], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        QCOMPARE(::read(held[0], &c, 1), 1);
        QCOMPARE(c, 'h');

        form_->Action("saveAction")->trigger();

        QCOMPARE(script().errors.size(), 1);
        QVERIFY2(script().errors[0].contains(QString("(process %1)").arg(holder)),
                 qPrintable(script().errors[0]));
        QCOMPARE(ReadBytes(*dir_ / "local/a.php"), LocalA);
        QVERIFY(form_->LocalSet()->Modified);
        QVERIFY(form_->Window().isWindowModified());

        QCOMPARE(::write(release[1], "r", 1), 1);
        int status = 0;
        QCOMPARE(::waitpid(holder, &status, 0), holder);
        for (int fd : {held[0], held[1], release[0], release[1]}) {
            ::close(fd);
        }
        form_->Action("saveAction")->trigger();
        QCOMPARE(script().errors.size(), 1);
        QCOMPARE(ReadBytes(*dir_ / "local/a.php"), PhpLines("lang_a", "'k' => 'Mine',\n"));
    }
#endif

    void aFileChangedOnDiskIsAskedAbout_data() {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("overwrite") << true;
        QTest::newRow("leave it") << false;
    }
    void aFileChangedOnDiskIsAskedAbout() {
        QFETCH(bool, overwrite);
        Edit("lang_a", "Mine", true);
        const std::string theirs = PhpLines("lang_a", "'k' => 'Theirs, and longer',\n");
        WriteBytes(*dir_ / "local/a.php", theirs);
        script().answers = {overwrite ? TDialogs::TAnswer::Yes : TDialogs::TAnswer::No};

        form_->Action("saveAction")->trigger();

        QCOMPARE(script().questions.size(), 1);
        QVERIFY2(script().questions[0].contains(QString::fromStdString(*dir_ / "local/a.php")),
                 qPrintable(script().questions[0]));
        QCOMPARE(script().errors, QStringList());
        const std::string onDisk = ReadBytes(*dir_ / "local/a.php");
        if (overwrite) {
            QCOMPARE(onDisk, PhpLines("lang_a", "'k' => 'Mine',\n"));
            QVERIFY(!form_->LocalSet()->Modified);
        } else {
            QCOMPARE(onDisk, theirs);
            QVERIFY(form_->LocalSet()->Modified);
            QVERIFY(form_->LogEdit()->toPlainText().contains("a.php"));
        }
    }

    void changedFilesAreOfferedForReloading() {
        form_->LogEdit()->clear();
        WriteBytes(*dir_ / "local/b.php", PhpLines("lang_b", "'k' => 'New B',\n"));
        script().answers = {TDialogs::TAnswer::Yes};

        QTRY_COMPARE(script().questions.size(), 1);
        QVERIFY2(script().questions[0].startsWith("Reload: ") &&
                     script().questions[0].contains("b.php"),
                 qPrintable(script().questions[0]));
        // The reload's editors take edits once its findings are in.
        QVERIFY(form_->WaitForLoadEnd());
        form_->SelectWord("lang_b", "k");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("New B"));

        // While the set is modified, the save's question covers it instead.
        Edit("lang_a", "Mine", true);
        WriteBytes(*dir_ / "local/c.php", PhpLines("lang_c", "'k' => 'New C',\n"));
        QTest::qWait(1000);
        QCOMPARE(script().questions.size(), 1);
        QCOMPARE(script().unexpected, QStringList());
    }

    void anUpgradesFirstSaveCopiesTheOldFilesAside() {
        const QString english =
            WriteLangFolder(*dir_, "english", {{"a.php", PhpLines("lang_a", "'k' => 'A en',\n")}});
        script().answers = {TDialogs::TAnswer::No};
        QVERIFY(form_->Open({TOpenMode::Upgrade, english, local_}));

        form_->Action("saveAction")->trigger();

        QCOMPARE(script().errors, QStringList());
        const QString backup = local_ + "-before-upgrade";
        QVERIFY2(form_->LogEdit()->toPlainText().contains("\"" + backup + "\""),
                 qPrintable(form_->LogEdit()->toPlainText()));
        QCOMPARE(ReadBytes(backup.toStdString() + "/a.php"), LocalA);
        // The second save replaces without a second copy.
        Edit("lang_a", "A2", true);
        form_->Action("saveAction")->trigger();
        QVERIFY(!QFileInfo::exists(local_ + "-before-upgrade 2"));
    }

    void aWordOfADoubleQuotedLineIsReadOnly() {
        const QString folder = WriteLangFolder(
            *dir_, "quoted",
            {{"a.php", PhpLines("lang_a", "'k1' => 'fine',\n'k2' => \"it's\", 'k3' => 'v3',\n")}});
        script().answers = {TDialogs::TAnswer::No};
        QVERIFY(form_->Open({TOpenMode::Load, folder, folder}));
        form_->SelectWord("lang_a", "k2");
        QVERIFY(form_->ValueEdit()->isReadOnly());
        QVERIFY2(form_->ValueNotice()->toolTip().contains("double-quoted"),
                 qPrintable(form_->ValueNotice()->toolTip()));
        form_->SelectWord("lang_a", "k1");
        QVERIFY(!form_->ValueEdit()->isReadOnly());
    }

private:
    // Sets the value of the first word of variable, typed or set by the program.
    void Edit(const std::string& variable, const QString& text, bool typed) {
        form_->SelectWord(variable, "k");
        QVERIFY(form_->CurrentWord());
        if (typed) {
            form_->ValueEdit()->setFocus();
            form_->ValueEdit()->selectAll();
            TypeText(form_->ValueEdit(), text);
        } else {
            form_->ValueEdit()->setPlainText(text);
        }
    }
};

VERBILO_QTEST_MAIN(DiskGuardsTest)
#include "DiskGuardsTest.moc"
