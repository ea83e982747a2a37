// File, Export PO... and Import PO...: the translation out to a PO file and back into
// the local set in memory, through the dialog seam.

#include "UiTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>

using namespace verbilo::test;

namespace {

const std::string Local = "<?php\r\n"
                          "$lang_common = array(\r\n"
                          "'yes' => 'Oui',\r\n"
                          "'no' => 'Non',\r\n"
                          ");\r\n";
// The new entry has no counterpart in the local set, so an export has one entry without a
// translation.
const std::string English = "<?php\n"
                            "$lang_common = array(\n"
                            "'yes' => 'Yes',\n"
                            "'no' => 'No',\n"
                            "'new' => 'New',\n"
                            ");\n";

// Three entries for three outcomes: yes is a plain change holding both an apostrophe and double
// quotes, no is marked fuzzy and needs the user's consent, and gone names a key that neither set
// has.
const std::string Edited = "msgid \"\"\n"
                           "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                           "msgctxt \"a.php:lang_common=>yes\"\n"
                           "msgid \"Yes\"\n"
                           "msgstr \"Oui, c'est \\\"ça\\\"\"\n\n"
                           "#, fuzzy\n"
                           "msgctxt \"a.php:lang_common=>no\"\n"
                           "msgid \"No\"\n"
                           "msgstr \"Non merci\"\n\n"
                           "msgctxt \"a.php:lang_common=>gone\"\n"
                           "msgid \"Gone\"\n"
                           "msgstr \"Parti\"\n";

} // namespace

// Each test queues file paths and answers in script() before it triggers a menu action, then reads
// back what the dialogs were asked, the set in memory and the files on disk. The queues must be
// filled first, because the action consumes them while trigger() runs.
class PoExchangeTest : public QObject, protected TWindowSuite {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so an import in one test cannot leave its
    // words or log text to the next.
    void init() {
        SetUpFolders({{"a.php", Local}}, {{"a.php", English}}, "French", "English");
        form_ = OpenMainForm(local_, english_);
        form_->SetEnglishFolder(english_);
        form_->SetLocalFolder(local_);
    }
    void cleanup() { TearDown(); }

    void exportWritesThePoFileTheUserChooses() {
        const QString po = QString::fromStdString(*dir_ / "out.po");
        // A cancelled dialog writes nothing.
        script().files = {std::nullopt, po};
        // This run takes the nullopt, the next one the path; the file must not exist in between.
        form_->Action("exportPoAction")->trigger();
        QVERIFY(!QFile::exists(po));
        form_->Action("exportPoAction")->trigger();
        // Both runs, the cancelled one too, propose the local folder's path with .po appended.
        QCOMPARE(script().fileDialogs,
                 QStringList({"Export PO: " + local_ + ".po", "Export PO: " + local_ + ".po"}));
        const std::string bytes = ReadBytes(po.toStdString());
        // The context is file, variable and key, the msgid is the English text and the msgstr the
        // local one. Searching for the three lines as one string also proves that they follow each
        // other directly.
        QVERIFY2(bytes.find("msgctxt \"a.php:lang_common=>yes\"\nmsgid \"Yes\"\nmsgstr \"Oui\"") !=
                     std::string::npos,
                 bytes.c_str());
        // The English keys yes, no and new make 3 entries; the local set has words for yes and no,
        // so 2 are translated.
        QCOMPARE(script().messages, QStringList("3 entries, 2 translated, written to " + po));
        QVERIFY(!form_->LocalSet()->Modified);
    }

    void importSetsTheWordsInMemoryAndLogsWhatItTookAndSkipped() {
        const QString po = QString::fromStdString(dir_->Write("edited.po", Edited));
        // Text put in the log beforehand shows below that the import appends its report instead of
        // replacing what is there.
        form_->LogEdit()->setPlainText(QStringLiteral("The report of the load"));
        script().files = {po};
        script().answers = {TDialogs::TAnswer::No}; // the fuzzy entry stays out
        form_->Action("importPoAction")->trigger();

        // Only no is counted. The entry gone is skipped for its unknown context and never becomes
        // part of the question.
        QCOMPARE(script().questions,
                 QStringList("Import PO: 1 translation of the PO file is marked fuzzy. Take "
                             "it too?"));
        const MyParser::TVariableItem* common = form_->LocalSet()->FindVariable("lang_common");
        // The PO escapes are undone first, giving c'est "ça". The apostrophe then gets a
        // backslash, because the value stands between apostrophes in the PHP file, while the
        // double quotes need none.
        QCOMPARE(common->GetValue("yes"), std::string("Oui, c\\'est \"ça\""));
        QCOMPARE(common->GetValue("no"), std::string("Non"));
        QVERIFY(form_->LocalSet()->Modified);
        QCOMPARE(ReadBytes(LocalPath("a.php")), Local); // nothing written until Save
        QCOMPARE(form_->StatusMessage(), QString("Imported 1 word from PO"));
        // The editor shows the word's new text, and the log what the import did.
        QCOMPARE(form_->ValueEdit()->toPlainText(), QStringLiteral("Oui, c\\'est \"ça\""));
        QCOMPARE(form_->Pages()->currentIndex(), 1);
        // The 3 entries of the file add up as 1 taken and 2 skipped. The English key new is not in
        // the PO file, so it does not count as untranslated.
        QCOMPARE(form_->LogEdit()->toPlainText(),
                 "The report of the load\n\n--------- Import of " + po + " ---------\n\n" +
                     "Taken: a.php Line:3 : lang_common=>yes\n"
                     "Skipped: a.php:lang_common=>no: fuzzy\n"
                     "Skipped: a.php:lang_common=>gone: unknown context\n"
                     "1 taken, 0 unchanged, 2 skipped, 0 untranslated");

        form_->Action("saveAction")->trigger();
        // The letter a is written as \x61 because a plain a after \xA7 would be read as one more
        // hex digit of that escape. The rest of the file, CR LF included, must come back
        // unchanged.
        QCOMPARE(ReadBytes(LocalPath("a.php")),
                 std::string("<?php\r\n$lang_common = array(\r\n'yes' => 'Oui, c\\'est "
                             "\"\xC3\xA7\x61\"',\r\n'no' => 'Non',\r\n);\r\n"));
    }

    void importTakesFuzzyEntriesWhenTheUserSaysSo() {
        script().files = {QString::fromStdString(dir_->Write("edited.po", Edited))};
        // With Yes the fuzzy no is taken beside yes, which makes 2 words; gone stays out whatever
        // the answer.
        script().answers = {TDialogs::TAnswer::Yes};
        form_->Action("importPoAction")->trigger();
        QCOMPARE(form_->LocalSet()->FindVariable("lang_common")->GetValue("no"),
                 std::string("Non merci"));
        QCOMPARE(form_->StatusMessage(), QString("Imported 2 words from PO"));
    }

    void anEntryForAnotherEnglishTextIsTakenOnlyWhenTheUserSaysSoAndFound() {
        // The entry is not marked fuzzy. Its msgid "No way" differs from the present English "No",
        // and that alone makes it doubtful.
        const std::string stale = "msgid \"\"\n"
                                  "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                  "msgctxt \"a.php:lang_common=>no\"\n"
                                  "msgid \"No way\"\n"
                                  "msgstr \"Pas question\"\n";
        script().files = {QString::fromStdString(dir_->Write("stale.po", stale))};
        script().answers = {TDialogs::TAnswer::No};
        form_->Action("importPoAction")->trigger();
        // The question names the changed English text as a second reason, unlike the one asked
        // when an entry is just fuzzy.
        QCOMPARE(script().questions,
                 QStringList("Import PO: 1 translation of the PO file is marked fuzzy or was "
                             "made for an English text that has changed since. Take it too?"));
        QVERIFY(!form_->LocalSet()->Modified);
        QVERIFY(form_->LogEdit()->toPlainText().contains(
            "Skipped: a.php:lang_common=>no: English changed since the export"));

        script().files = {QString::fromStdString(*dir_ / "stale.po")};
        script().answers = {TDialogs::TAnswer::Yes};
        form_->Action("importPoAction")->trigger();
        // The word is looked up after the import, and its findings are then asked for by this
        // pointer.
        const MyParser::TWordItem* no =
            form_->LocalSet()->FindVariable("lang_common")->FindWord("no");
        QCOMPARE(no->Value.str(), std::string("Pas question"));
        QStringList checks;
        for (const MyParser::TFinding* finding : form_->Checks().FindingsOf(no)) {
            checks << finding->Check;
        }
        // Taking the entry does not settle the doubt: the word carries a finding until someone
        // looks at it. On failure the message lists the checks that were found.
        QVERIFY2(checks.contains(MyParser::CheckName::EnglishChanged),
                 qPrintable(checks.join(",")));
        // Rows count from 0, so row 1 is no, after yes.
        QVERIFY(form_->KeyList()->ItemMarks(1).Problem);
    }

    void aFailedOrCancelledImportLeavesTheWindowAsItWas() {
        const QString broken = QString::fromStdString(dir_->Write("broken.po", "msgid \"a\nx"));
        const QString logBefore = form_->LogEdit()->toPlainText();
        // Three runs end in three ways: a file that cannot be parsed, a cancelled file dialog, and
        // a good file whose fuzzy question is cancelled. One answer is enough, since only the
        // third run gets as far as the question.
        script().files = {broken, std::nullopt,
                          QString::fromStdString(dir_->Write("e.po", Edited))};
        script().answers = {TDialogs::TAnswer::Cancel};
        for (int i = 0; i < 3; ++i) {
            form_->Action("importPoAction")->trigger();
        }
        QCOMPARE(script().errors.size(), 1);
        QVERIFY2(script().errors[0].contains(broken) && script().errors[0].contains("line 1"),
                 qPrintable(script().errors[0]));
        // Cancel differs from No here: No would still have taken the entry yes, Cancel takes
        // nothing at all.
        QVERIFY(!form_->LocalSet()->Modified);
        QCOMPARE(form_->LogEdit()->toPlainText(), logBefore);
    }
};

VERBILO_QTEST_MAIN(PoExchangeTest)
#include "PoExchangeTest.moc"
