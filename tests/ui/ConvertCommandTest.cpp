// File › Convert...: the local set moved into another code page in memory, through the
// dialog seam, on a thread of its own while the window goes on. A conversion under way is
// held at its file by a gate the test opens, so nothing here depends on how fast the
// machine converts.

#include "LoadGate.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>

using namespace verbilo::test;

namespace {

// "Привет €" and "мир" in windows-1251; KOI8-R has no euro sign.
const std::string Local = "<?php\r\n"
                          "$lang_common = array(\r\n"
                          "'lang_encoding' => 'windows-1251',\r\n"
                          "'hello' => '\xCF\xF0\xE8\xE2\xE5\xF2 \x88',\r\n"
                          "'world' => '\xEC\xE8\xF0',\r\n"
                          ");\r\n";
// The same three keys in the same order as the local file, but naming UTF-8 as its code page, the
// page that the tests convert the local set into.
const std::string English = "<?php\r\n"
                            "$lang_common = array(\r\n"
                            "'lang_encoding' => 'UTF-8',\r\n"
                            "'hello' => 'Hello',\r\n"
                            "'world' => 'World',\r\n"
                            ");\r\n";

} // namespace

// Each test gets its own folders and a window that shows the word "world". Tests that need to look
// at a conversion half done call StartConversion, which returns while the conversion stands at the
// gate; the others trigger the command and wait for its end.
class ConvertCommandTest : public QObject, protected TWindowSuite {
    Q_OBJECT

private slots:
    void init() {
        SetUpFolders({{"common.php", Local}}, {{"common.php", English}});
        form_ = OpenMainForm(local_, english_);
        form_->SetLocalFolder(local_);
        // The word "world" is shown.
        form_->KeyList()->SetItemIndex(2);
        // The row was chosen from code, so the word is put into the editors by a call of its own.
        form_->ShowWord();
        // The bytes EC E8 F0 come out as "мир" only when read as windows-1251, so later checks of
        // this text also prove that the right code page was used.
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("мир"));
    }
    void cleanup() {
        // A check that fails leaves its test at once, perhaps with a conversion still held. The
        // gate is opened before the teardown so that no thread is left standing at it while the
        // window goes away.
        gate_->Open();
        TearDown();
    }

    void theMenuOffersTheKnownCodePagesWithTheCurrentOneChosen() {
        QCOMPARE(form_->FileMenu()->actions().indexOf(form_->Action("convertAction")),
                 form_->FileMenu()->actions().indexOf(form_->Action("saveAsAction")) + 1);
        QCOMPARE(form_->Action("convertAction")->text(), QStringLiteral("&Convert..."));
        (*dialogs_)->choices.push_back(std::nullopt);
        // The dialog is asked within the trigger, so its answer has to be queued beforehand;
        // nullopt plays a cancelled dialog.
        form_->Action("convertAction")->trigger();
        QCOMPARE((*dialogs_)->offered.size(), 1);
        // The script records an offer as one string: title, prompt, items and preselected item,
        // joined by ": ". Exactly four parts come out only as long as the prompt holds no ": "
        // itself.
        const QStringList parts = (*dialogs_)->offered[0].split(QStringLiteral(": "));
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0], QStringLiteral("Convert"));
        QVERIFY2(parts[1].contains(QStringLiteral("windows-1251")), qPrintable(parts[1]));
        const QStringList items = parts[2].split('|');
        QCOMPARE(items.value(0), QStringLiteral("UTF-8"));
        for (const char* name : {"windows-1250", "windows-1256", "iso-8859-2", "Shift_JIS"}) {
            QVERIFY2(items.contains(QString::fromLatin1(name)), name);
        }
        QCOMPARE(parts[3], QStringLiteral("windows-1251"));
        // Cancelled: nothing changed.
        QVERIFY(!form_->LocalSet()->Modified);
    }

    void convertingShowsTheSameTextAndSavesTheNewBytes() {
        QCOMPARE(form_->LocalSet()->CodePage().Name(), std::string("windows-1251"));
        (*dialogs_)->choices.push_back(QStringLiteral("UTF-8"));
        form_->Action("convertAction")->trigger();
        // The trigger returns while the conversion runs on its own thread, so nothing about the
        // result may be checked before this wait.
        QVERIFY(form_->WaitForLoadEnd());
        QVERIFY((*dialogs_)->errors.isEmpty());
        // The converted set is built once the old one is freed, often at its address: the
        // code page tells them apart.
        QCOMPARE(form_->LocalSet()->CodePage().Name(), std::string("UTF-8"));
        // The conversion happened in memory only, so the set has to count as unsaved even though
        // no word was typed.
        QVERIFY(form_->LocalSet()->Modified);
        // The same word shows the same text; its bytes are UTF-8 now.
        QCOMPARE(form_->KeyList()->ItemIndex(), 2);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("мир"));
        QVERIFY(form_->CurrentWord());
        // Each of the three Cyrillic letters took one byte before and takes two now: EC became D0
        // BC, E8 became D0 B8, F0 became D1 80.
        QCOMPARE(form_->CurrentWord()->Value.str(), std::string("\xD0\xBC\xD0\xB8\xD1\x80"));
        // Nothing reached the disk before the save.
        QCOMPARE(ReadBytes(dir_->Path() + "/local/common.php"), Local);
        form_->Action("saveAction")->trigger();
        // The whole file is compared, so the save must also rewrite the lang_encoding entry to
        // name the new page and keep the CRLF line ends. The euro sign goes from the single byte
        // 88 to E2 82 AC.
        QCOMPARE(
            ReadBytes(dir_->Path() + "/local/common.php"),
            std::string("<?php\r\n$lang_common = array(\r\n'lang_encoding' => 'UTF-8',\r\n"
                        "'hello' => '\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
                        "\xE2\x82\xAC',\r\n'world' => '\xD0\xBC\xD0\xB8\xD1\x80',\r\n);\r\n"));
    }

    void aFailureIsShownAndChangesNothing() {
        // Kept to show by address that a failed conversion leaves the very same set in the window,
        // not an equal copy.
        const MyParser::TLangFiles* before = form_->LocalSet();
        (*dialogs_)->choices.push_back(QStringLiteral("KOI8-R"));
        form_->Action("convertAction")->trigger();
        QVERIFY(form_->WaitForLoadEnd());
        QCOMPARE((*dialogs_)->errors.size(), 1);
        const QString error = (*dialogs_)->errors[0];
        // The message has to lead the user to the word: "hello" holds the euro sign and stands on
        // the fourth line of the file, after the opening tag, the array line and lang_encoding.
        for (const char* part : {"common.php", "line 4", "lang_common=>hello", "KOI8-R"}) {
            QVERIFY2(error.contains(QString::fromLatin1(part)), qPrintable(error));
        }
        QCOMPARE(form_->LocalSet(), before);
        QVERIFY(!form_->LocalSet()->Modified);
        QCOMPARE(form_->LocalSet()->CodePage().Name(), std::string("windows-1251"));
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("мир"));
        // The lock on the editor has to be lifted after a failure as well as after a success.
        QVERIFY(!form_->ValueEdit()->isReadOnly());
    }

    void aConversionUnderWayLocksTheEditsAndShowsItsProgress() {
        StartConversion();
        QVERIFY(form_->Loading());
        QVERIFY(form_->ValueEdit()->isReadOnly());
        QVERIFY(form_->LoadProgressBar()->isVisible());
        QVERIFY(form_->CancelLoadButton()->isVisible());
        // The file is already counted while its conversion is held at the gate, and its size of
        // under 200 bytes rounds to 0.0 MB.
        QCOMPARE(form_->LoadProgressBar()->text(), QString("1 of 1 files, 0.0 MB"));
        // Each of these would save, change or replace the set, or start a second conversion, while
        // the thread is reading it.
        for (const char* command : {"saveAction", "convertAction", "openAction", "undoAction",
                                    "replaceAction", "importPoAction"}) {
            QVERIFY2(!form_->Action(command)->isEnabled(), command);
        }
        // No open may start on the set being converted.
        QVERIFY(!form_->StartingOpener()({TOpenMode::Load, english_, local_}));

        gate_->Open();
        QVERIFY(form_->WaitForLoadEnd());
        QCOMPARE(form_->LocalSet()->CodePage().Name(), std::string("UTF-8"));
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("мир"));
        QVERIFY(!form_->ValueEdit()->isReadOnly());
        QVERIFY(!form_->LoadProgressBar()->isVisible());
        QCOMPARE(form_->StatusMessage(), QString("Converted to UTF-8, not saved yet"));
        QVERIFY(form_->Action("saveAction")->isEnabled());
        QVERIFY(script().errors.isEmpty());
    }

    void aCancelledConversionLeavesTheWindowAndTheSetAsBefore_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("the Cancel button") << "button";
    }
    void aCancelledConversionLeavesTheWindowAndTheSetAsBefore() {
        QFETCH(QString, how);
        // An edit not saved: the set is modified, and must stay so.
        TypeText(form_->ValueEdit(), "!");
        const MyParser::TLangFiles* before = form_->LocalSet();
        QVERIFY(before->Modified);
        const std::vector<std::string> words = Words(*before);
        // Taken after the edit and before the conversion, so that the comparison at the end covers
        // the commands which the unsaved edit itself switched on or off.
        const std::map<QString, bool> commandsBefore = CommandStates(*form_);
        StartConversion();

        // The spy is set up once the conversion is under way, so it counts only the end brought
        // about by the cancel.
        QSignalSpy ended(&form_->Window(), &TMainForm::loadEnded);
        if (how == "escape") {
            QTest::keyClick(form_->ValueEdit(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(form_->CancelLoadButton(), Qt::LeftButton);
        }
        // The gate is still shut and there is no wait in between: the cancel must end the load
        // within the key press or click itself.
        QCOMPARE(ended.size(), 1);
        QVERIFY(!form_->Loading());
        QCOMPARE(form_->LocalSet(), before);
        QCOMPARE(before->CodePage().Name(), std::string("windows-1251"));
        QCOMPARE(Words(*before), words);
        QVERIFY(before->Modified);
        QVERIFY(form_->Window().isWindowModified());
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("!мир"));
        QVERIFY(!form_->ValueEdit()->isReadOnly());
        QCOMPARE(CommandStates(*form_), commandsBefore);
        QVERIFY(!form_->LoadProgressBar()->isVisible());
        // The window goes on as before: the edit goes on, undoes and saves as it would have.
        TypeText(form_->ValueEdit(), "?");
        form_->Trigger("saveAction");
        // The "?" lands right after the "!", so the cursor kept its place through the cancelled
        // conversion, and the letters are still windows-1251 bytes.
        QVERIFY(ReadBytes(LocalPath("common.php")).find("'!?\xEC\xE8\xF0'") != std::string::npos);
        QVERIFY(script().errors.isEmpty());
    }

    void keysPressedDuringAConversionChangeNothing() {
        StartConversion();
        form_->ValueEdit()->setFocus();
        TypeText(form_->ValueEdit(), "typed");
        // Shortcuts are tried as well as plain typing, since they could reach the set through
        // commands and not through the read-only editor.
        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::CTRL | Qt::Key_V),
              QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_S),
              QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::CTRL | Qt::Key_B)}) {
            form_->Press(keys);
        }
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("мир"));
        QVERIFY(!form_->LocalSet()->Modified);
        // Looking at another word stays possible, and still edits nothing.
        form_->SelectWord("lang_common", "hello");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("Привет €"));
        TypeText(form_->ValueEdit(), "x");
        QVERIFY(!form_->LocalSet()->Modified);

        gate_->Open();
        QVERIFY(form_->WaitForLoadEnd());
        // The converted set holds what the old one held, and nothing typed meanwhile.
        QCOMPARE(form_->LocalSet()->CodePage().Name(), std::string("UTF-8"));
        // The first value is that of lang_encoding, which the conversion rewrites; the other two
        // read the same as before.
        QCOMPARE(Words(*form_->LocalSet()),
                 (std::vector<std::string>{"UTF-8", "Привет €", "мир"}));
        // Ctrl+S was among the keys pressed, yet the file still has its first bytes.
        QCOMPARE(ReadBytes(LocalPath("common.php")), Local);
        QVERIFY(script().questions.isEmpty());
        QVERIFY(script().errors.isEmpty());
        TypeText(form_->ValueEdit(), "!");
        QVERIFY(form_->CurrentWord()->Modified);
    }

    void closingDuringAConversionCancelsItBeforeAskingToSave() {
        TypeText(form_->ValueEdit(), "!");
        StartConversion();
        QSignalSpy ended(&form_->Window(), &TMainForm::loadEnded);
        // Yes: the set saved is the one the window held, in its own code page.
        script().answers.push_back(TDialogs::TAnswer::Yes);
        QVERIFY(form_->Window().close());
        QCOMPARE(ended.size(), 1);
        QVERIFY(!form_->Loading());
        // One question, and it comes for the typed "!"; the cancelled conversion adds none of its
        // own.
        QCOMPARE(script().questions.size(), 1);
        std::string saved = Local;
        // The five bytes replaced are the two quotes and the three letters between them; the
        // expected file differs from the first one by the added "!" alone.
        saved.replace(saved.find("'\xEC\xE8\xF0'"), 5, "'!\xEC\xE8\xF0'");
        QCOMPARE(ReadBytes(LocalPath("common.php")), saved);
        form_.reset();
    }

    // A list of variables that comes in over several turns: the word shown far down it
    // shows again once its row is listed.
    void aWordFarDownALongListShowsAgainAfterTheConversion() {
        std::string local = "<?php\n";
        std::string english = "<?php\n";
        for (int i = 0; i < 10000; ++i) {
            local += "$v" + std::to_string(i) + " = array(\n'w' => '\xEC\xE8\xF0 " +
                     std::to_string(i) + "',\n);\n";
            english += "$v" + std::to_string(i) + " = array(\n'w' => 'World',\n);\n";
        }
        // The entry that names the code page comes last, after the 10000 variables whose bytes are
        // written in it.
        local += "$lang_common = array(\n'lang_encoding' => 'windows-1251',\n);\n";
        const QString bigLocal = WriteLangFolder(*dir_, "BigLocal", {{"big.php", local}});
        const QString bigEnglish = WriteLangFolder(*dir_, "BigEnglish", {{"big.php", english}});
        // Replaces the small set that init opened; this conversion has no gate and runs straight
        // through.
        QVERIFY(form_->Open({TOpenMode::Load, bigEnglish, bigLocal}));
        form_->SelectWord("v9000", "w");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("мир 9000"));
        script().choices.push_back(QStringLiteral("UTF-8"));
        form_->Trigger("convertAction");
        QVERIFY(form_->WaitForLoadEnd());
        QCOMPARE(form_->LocalSet()->CodePage().Name(), std::string("UTF-8"));
        // The end of the conversion must not be reported before the list has grown as far as
        // v9000, or the word would not be back yet.
        QCOMPARE(form_->WordNameEdit()->text(), QString("v9000\\w"));
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("мир 9000"));
        QVERIFY(script().errors.isEmpty());
    }

private:
    // Each word's value, in UTF-8, in set order.
    static std::vector<std::string> Words(const MyParser::TLangFiles& set) {
        std::vector<std::string> words;
        // The variable is used without a check, so a set passed in has to contain lang_common.
        const MyParser::TVariableItem& common = *set.FindVariable("lang_common");
        for (const MyParser::TWordItem* word : common) {
            // Decoding by the set's own code page makes lists taken before and after a conversion
            // comparable, although the bytes differ.
            words.push_back(QString::fromStdU16String(set.CodePage().Decode(word->Value.view()))
                                .toStdString());
        }
        return words;
    }
    // Converts into UTF-8 as the user does, and waits until the conversion stands at the
    // gate.
    void StartConversion() {
        gate_ = std::make_shared<TLoadGate>();
        // The observer holds its own share of the gate, so a late call from the converting thread
        // still finds it after gate_ has been given another one.
        form_->ObserveLoads(
            [gate = gate_](const MyParser::TLoadProgress& progress) { gate->Pass(progress); });
        script().choices.push_back(QStringLiteral("UTF-8"));
        form_->Trigger("convertAction");
        QVERIFY(gate_->WaitReached());
        // The thread reaching the gate does not mean that the window has heard of it: the bar is
        // updated in the window's event loop, which this check keeps running while it waits.
        QTRY_VERIFY_WITH_TIMEOUT(form_->LoadProgressBar()->value() >= 1, 60000);
    }

    // Filled from the start, because cleanup opens the gate even after tests that never call
    // StartConversion.
    std::shared_ptr<TLoadGate> gate_ = std::make_shared<TLoadGate>();
};

VERBILO_QTEST_MAIN(ConvertCommandTest)
#include "ConvertCommandTest.moc"
