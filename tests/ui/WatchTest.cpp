// The watch over the open folders: what another program changes is offered for reloading,
// file by file as the watcher names them; the window's own saves are not.

#include "UiTestSupport.h"

#include <QFile>
#include <QPlainTextEdit>

using namespace verbilo::test;

namespace {

const std::string English = "<?php\n$lang_a = array(\n'yes' => 'Yes',\n);\n";
const std::string EnglishB = "<?php\n$lang_b = array(\n'no' => 'No',\n);\n";
const std::string French = "<?php\n$lang_a = array(\n'yes' => 'Oui',\n);\n";
const std::string FrenchB = "<?php\n$lang_b = array(\n'no' => 'Non',\n);\n";
const std::string FrenchBChanged = "<?php\n$lang_b = array(\n'no' => 'Non merci',\n);\n";

// The watcher reports when the system tells it; this is how long a test waits at most.
constexpr int ReportTimeoutMs = 60000;

} // namespace

class WatchTest : public QObject, private TWindowSuite {
    Q_OBJECT

private slots:
    void init() {
        SetUpFolders({{"a.php", French}, {"b.php", FrenchB}},
                     {{"a.php", English}, {"b.php", EnglishB}}, "French", "English");
        form_ = OpenMainForm(local_, english_);
        QVERIFY(form_->Open({TOpenMode::Load, english_, local_}));
    }
    void cleanup() { TearDown(); }

    void anotherProgramsChangeIsOfferedByNameAndReloaded() {
        // The window's own save renames a file of the folder: no other program did that.
        form_->SelectWord("lang_a", "yes");
        form_->TypeValue("Oui!");
        form_->Trigger("saveAction");
        QVERIFY(!form_->LocalSet()->Modified);
        WriteBytes(LocalPath("b.php"), FrenchBChanged);

        script().answers.push_back(TDialogs::TAnswer::Yes);
        QTRY_COMPARE_WITH_TIMEOUT(script().questions.size(), 1, ReportTimeoutMs);
        const QString question = script().questions.first();
        QVERIFY2(question.contains("b.php") && !question.contains("a.php"), qPrintable(question));
        QVERIFY(form_->WaitForLoadEnd());
        form_->SelectWord("lang_b", "no");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Non merci"));
        form_->SelectWord("lang_a", "yes");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui!"));
    }

    void aDeclinedChangeIsNotOfferedAgainButTheNextOneIs() {
        WriteBytes(LocalPath("b.php"), FrenchBChanged);
        script().answers.push_back(TDialogs::TAnswer::No);
        QTRY_COMPARE_WITH_TIMEOUT(script().questions.size(), 1, ReportTimeoutMs);

        WriteBytes(LocalPath("a.php"), French + "\n");
        script().answers.push_back(TDialogs::TAnswer::No);
        QTRY_COMPARE_WITH_TIMEOUT(script().questions.size(), 2, ReportTimeoutMs);
        const QString question = script().questions.last();
        QVERIFY2(question.contains("a.php") && !question.contains("b.php"), qPrintable(question));
        // Nothing was reloaded.
        form_->SelectWord("lang_b", "no");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Non"));
    }

    void aFileRemovedAndMadeAgainIsOfferedBothTimes() {
        QVERIFY(QFile::remove(QString::fromStdString(LocalPath("b.php"))));
        script().answers.push_back(TDialogs::TAnswer::No);
        QTRY_COMPARE_WITH_TIMEOUT(script().questions.size(), 1, ReportTimeoutMs);
        QVERIFY(script().questions.first().contains("b.php"));

        // No longer watched, as it was gone: its folder's report brings it back.
        WriteBytes(LocalPath("b.php"), FrenchBChanged);
        script().answers.push_back(TDialogs::TAnswer::No);
        QTRY_COMPARE_WITH_TIMEOUT(script().questions.size(), 2, ReportTimeoutMs);
        QVERIFY(script().questions.last().contains("b.php"));
    }
};

VERBILO_QTEST_MAIN(WatchTest)
#include "WatchTest.moc"
