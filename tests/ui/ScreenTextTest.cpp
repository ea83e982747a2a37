// Language data stays bytes: each editor decodes its word with its set's code page,
// typed text is encoded with the local set's, and nothing is lost on the way.

#include "ScreenText.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace verbilo::test;

namespace {

// "Да" and "Нет" in windows-1251.
const std::string Da = "\xC4\xE0";
// Serves both as a key in the local file and as the bytes expected once the same word is typed as
// a value.
const std::string Net = "\xCD\xE5\xF2";

} // namespace

// The two sets use different code pages, so a text decoded or encoded with the wrong one shows up
// at once. Tests type or paste into the value editor, then compare three things: the text on
// screen, the bytes in the current word and the note beside the editor. Tests that need another
// encoding load a further folder into the same window.
class ScreenTextTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dir_ = std::make_unique<TempDir>();
        dialogs_ = std::make_unique<TScriptedDialogs>();
        // The local set in windows-1251 with a Cyrillic key, English in UTF-8.
        const QString local =
            WriteLangFolder(*dir_, "ru",
                            {{"common.php", "$lang_common = array(\n"
                                            "'lang_encoding' => 'windows-1251',\n"
                                            "'yes' => '" +
                                                Da +
                                                "',\n"
                                                "'" +
                                                Net +
                                                "' => 'no',\n"
                                                ");\n"}});
        // The é is the two bytes C3 A9 in UTF-8; read as windows-1251 they would show as two other
        // characters.
        const QString english =
            WriteLangFolder(*dir_, "en",
                            {{"common.php", "$lang_common = array(\n"
                                            "'lang_encoding' => 'UTF-8',\n"
                                            "'yes' => 'Yes \xC3\xA9t\xC3\xA9',\n"
                                            ");\n"}});
        form_ = OpenMainForm(local, english);
        // Most tests start from this word, so the editor shows "Да" and text entered at its end
        // follows those two letters.
        form_->SelectWord("lang_common", "yes");
    }
    void cleanup() {
        // The window goes first, while the scripted dialogs and the folder it was opened on still
        // exist.
        form_.reset();
        dialogs_.reset();
        dir_.reset();
    }

    void eachEditorDecodesWithItsSetsCodePage() {
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Да"));
        QCOMPARE(form_->EnglishValueEdit()->toPlainText(), QString("Yes été"));
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\yes"));
        // The key list decodes as well: the key stored as three bytes is found by its Cyrillic
        // text.
        QVERIFY(form_->KeyList()->findItems("Нет", Qt::MatchExactly).size() == 1);
        QVERIFY(!form_->ValueEdit()->isReadOnly());
        QVERIFY(form_->ValueNotice()->toolTip().isEmpty());
    }

    void aKeyIsFoundByItsBytes() {
        // The key is passed as stored bytes, not as screen text; only the name shown for it is
        // decoded.
        form_->SelectWord("lang_common", Net);
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\Нет"));
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("no"));
    }

    void typedTextIsStoredInTheLocalCodePage() {
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->selectAll();
        TypeText(form_->ValueEdit(), "Нет");
        // Three typed letters become the three bytes CD E5 F2. In UTF-8 they would take six.
        QCOMPARE(std::string(form_->CurrentWord()->Value), Net);
        QVERIFY(form_->LocalSet()->Modified);
    }

    // Types text, or pastes it through the clipboard, at the end of the value editor.
    void Enter(const QString& text, bool paste) {
        // Having parameters, this is not run as a test of its own, although it stands among the
        // slots.
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        if (paste) {
            QApplication::clipboard()->setText(text);
            QTest::keySequence(form_->ValueEdit(), QKeySequence::Paste);
        } else {
            TypeText(form_->ValueEdit(), text);
        }
    }

    // Qt Test pairs this with the function of the same name without _data and runs that once for
    // each row, with init and cleanup around each run.
    void aCharacterTheCodePageLacksIsNotInserted_data() {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("notice");
        QTest::newRow("typed") << false << "!中"
                               << "Да!"
                               << "\"中\" is not in windows-1251";
        // The euro sign stays because windows-1251 has it. The character 中 occurs twice but is
        // named once, and the emoji, two UTF-16 units long, must be dropped and named as one
        // character.
        QTest::newRow("pasted") << true << "a中b€c中😀"
                                << "Даab€c"
                                << "\"中\", \"😀\" are not in windows-1251";
    }
    void aCharacterTheCodePageLacksIsNotInserted() {
        QFETCH(bool, paste);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, notice);
        // Fetched before the typing, so the checks below also show that the edit changes this very
        // word.
        MyParser::TWordItem* word = form_->CurrentWord();

        Enter(text, paste);

        // What the editor shows is what the word holds, and what the save writes.
        QCOMPARE(form_->ValueEdit()->toPlainText(), shown);
        QCOMPARE(QString::fromStdU16String(form_->LocalSet()->CodePage().Decode(word->Value)),
                 shown);
        // Only the beginning is compared, since the note may go on after it.
        QVERIFY2(form_->ValueNotice()->toolTip().startsWith(notice),
                 qPrintable(form_->ValueNotice()->toolTip()));
        QVERIFY(form_->ValueNotice()->isVisible());
        // A refused character is reported in the note alone; no dialog may interrupt the typing.
        QVERIFY((*dialogs_)->errors.isEmpty() && (*dialogs_)->messages.isEmpty());
        // init sets no folder in the window, so the test names the one whose common.php is read
        // back after the save.
        form_->SetLocalFolder(QString::fromStdString(*dir_ / "ru"));
        form_->Action("saveAction")->trigger();
        // The expected bytes come from the shown text: "Да!" has to be on disk as C4 E0 21.
        const std::string bytes = FromScreen(form_->LocalSet()->CodePage(), shown).c_str();
        QVERIFY(ReadBytes(*dir_ / "ru/common.php").find("'yes' => '" + bytes + "'") !=
                std::string::npos);
        // The note stays while typing goes on, until another word is shown.
        Enter("!", false);
        QVERIFY(form_->ValueNotice()->toolTip().startsWith(notice));
        form_->SelectWord("lang_common", Net);
        QVERIFY(form_->ValueNotice()->toolTip().isEmpty());
    }

    void theNoteOffersWhatStandsForTheCharacterAndAClickInsertsIt() {
        // GIVEN "cœur" typed fast into a set whose code page lacks "œ"
        Enter("cœur", false);
        // Only œ is left out; the u and r typed after it go in as usual.
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Даcur"));
        // THEN the note still names it after the keys that followed, and offers "oe"
        QVERIFY2(form_->ValueNotice()->toolTip().startsWith("\"œ\" is not in windows-1251"),
                 qPrintable(form_->ValueNotice()->toolTip()));
        auto* offer = form_->Widget<QToolButton>("valueNoticeOffer");
        QVERIFY(offer && offer->isVisible());
        QCOMPARE(offer->text(), QString("Insert \"oe\""));
        // WHEN it is clicked with the cursor where the character was typed
        QTextCursor cursor = form_->ValueEdit()->textCursor();
        // Position 3 lies behind Д, а and c, so the offered letters land between c and u.
        cursor.setPosition(3);
        form_->ValueEdit()->setTextCursor(cursor);
        QTest::mouseClick(offer, Qt::LeftButton);
        // THEN the word holds it, the note is done, and one undo takes it back
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Даcoeur"));
        QCOMPARE(std::string(form_->CurrentWord()->Value), Da + "coeur");
        QVERIFY(form_->ValueNotice()->toolTip().isEmpty());
        QVERIFY(!offer->isVisible());
        // Both letters of "oe" go in one step, and the earlier typing stays.
        form_->Trigger("undoAction");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Даcur"));
    }

    // An apostrophe gets a backslash unless one already escapes it, which depends on how many
    // stand before it. One backslash escapes the apostrophe and nothing is added; two are
    // themselves an escaped backslash, so the apostrophe needs a third.
    void anApostropheIsEscapedAsItGoesIn_data() {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // after "Да"
        QTest::newRow("typed") << false << "l'a"
                               << "l\\'a";
        QTest::newRow("typed after its backslash") << false << "l\\'a"
                                                   << "l\\'a";
        QTest::newRow("pasted") << true << "'it's'"
                                << "\\'it\\'s\\'";
        QTest::newRow("pasted, already escaped") << true << "it\\'s"
                                                 << "it\\'s";
        QTest::newRow("pasted after an escaped backslash") << true << "\\\\'"
                                                           << "\\\\\\'";
        // Once 中 is dropped, the backslash stands directly before the apostrophe and escapes it.
        // Judging the text as it was pasted would add a second backslash and leave the apostrophe
        // bare.
        QTest::newRow("beside a character that goes") << true << "\\中'"
                                                      << "\\'";
    }
    void anApostropheIsEscapedAsItGoesIn() {
        QFETCH(bool, paste);
        QFETCH(QString, text);
        QFETCH(QString, shown);

        Enter(text, paste);

        QCOMPARE(form_->ValueEdit()->toPlainText(), "Да" + shown);
        QCOMPARE(QString::fromStdU16String(
                     form_->LocalSet()->CodePage().Decode(form_->CurrentWord()->Value)),
                 "Да" + shown);
        // The note need not be empty: in the row with 中 it may still name the dropped character.
        QVERIFY(!form_->ValueNotice()->toolTip().contains("Cannot be saved"));
    }

    void aValueThatCannotBeSavedIsNamedWhileTyping() {
        // One undo takes a typed apostrophe and its backslash out together.
        Enter("'", false);
        QTest::keySequence(form_->ValueEdit(), QKeySequence::Undo);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Да"));
        QCOMPARE(std::string(form_->CurrentWord()->Value), Da);
        // The backslash before an apostrophe taken away.
        Enter("'", false);
        // The editor holds "Да\'" with the cursor at the end. Left puts it between backslash and
        // apostrophe, and Backspace then removes the backslash alone.
        QTest::keyClick(form_->ValueEdit(), Qt::Key_Left);
        QTest::keyClick(form_->ValueEdit(), Qt::Key_Backspace);
        // Deleting does not bring the backslash back. The word follows the editor even into a
        // value that cannot be saved, and the note says what is wrong.
        QCOMPARE(std::string(form_->CurrentWord()->Value), Da + "'");
        QVERIFY(form_->ValueNotice()->toolTip().contains("apostrophe"));
        // The cursor is still before the apostrophe, so Delete removes it and the note clears with
        // its cause.
        QTest::keyClick(form_->ValueEdit(), Qt::Key_Delete);
        QVERIFY(form_->ValueNotice()->toolTip().isEmpty());
    }

    // Each value holds a sequence its encoding cannot complete: C3 wants a continuation byte but
    // meets a parenthesis, E2 82 lacks its third byte, and 82 lacks its trail byte. Decoding and
    // encoding again would not return the same bytes.
    void bytesThatDoNotComeBackAreShownReadOnly_data() {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("broken UTF-8") << "UTF-8" << QByteArray("caf\xC3(");
        QTest::newRow("UTF-8 cut short") << "UTF-8" << QByteArray("\xE2\x82");
        QTest::newRow("Shift_JIS lead byte alone") << "Shift_JIS" << QByteArray("a\x82");
    }
    void bytesThatDoNotComeBackAreShownReadOnly() {
        QFETCH(QString, encoding);
        QFETCH(QByteArray, value);
        // The entry fine follows odd so that the step to the next word, further down, has an
        // ordinary value to land on.
        const QString folder = WriteLangFolder(
            *dir_, "odd",
            {{"a.php", "$lang_common = array(\n'lang_encoding' => '" + encoding.toStdString() +
                           "',\n'odd' => '" + value.toStdString() + "',\n'fine' => 'ok',\n);\n"}});
        form_->LoadLocal(folder);
        form_->Refresh();
        form_->SelectWord("lang_common", "odd");
        // Fetched after the load, since the word current before it belonged to the set that init
        // opened.
        MyParser::TWordItem* word = form_->CurrentWord();
        QVERIFY(word);
        QVERIFY(form_->ValueEdit()->isReadOnly());
        QVERIFY(form_->ValueNotice()->toolTip().contains(encoding));
        form_->ValueEdit()->setFocus();
        // The key press must have no effect: one accepted letter would write the whole value back
        // from its decoded text and lose the original bytes.
        TypeText(form_->ValueEdit(), "x");
        QCOMPARE(QByteArray::fromStdString(std::string(word->Value)), value);
        QVERIFY(!form_->LocalSet()->Modified);
        // The next word is editable again.
        form_->Trigger("nextAction");
        QVERIFY(!form_->ValueEdit()->isReadOnly());
        QVERIFY(form_->ValueNotice()->toolTip().isEmpty());
    }

    void noBreakSpacesSurviveAnEdit() {
        const QString folder = WriteLangFolder(
            *dir_, "fr",
            {{"a.php", "$lang_common = array(\n'lang_encoding' => 'windows-1252',\n"
                       "'q' => 'a\xA0:',\n);\n"}});
        form_->LoadLocal(folder);
        form_->Refresh();
        form_->SelectWord("lang_common", "q");
        QVERIFY(!form_->ValueEdit()->isReadOnly());
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        TypeText(form_->ValueEdit(), "b");
        // Byte A0 is the no-break space. QPlainTextEdit::toPlainText turns it into an ordinary
        // space, so a value taken from there would hold 20 instead, although the user only added a
        // b.
        QCOMPARE(std::string(form_->CurrentWord()->Value), std::string("a\xA0:b"));
    }

    void arabicReadsRightToLeft() {
        // "نعم" in windows-1256.
        const QString folder = WriteLangFolder(
            *dir_, "ar",
            {{"a.php", "$lang_common = array(\n'lang_encoding' => 'windows-1256',\n"
                       "'lang_direction' => 'rtl',\n'yes' => '\xE4\xDA\xE3',\n);\n"}});
        form_->LoadLocal(folder);
        form_->Refresh();
        form_->SelectWord("lang_common", "yes");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("نعم"));
        // The set declares rtl in its lang_direction entry, and the editor has to be laid out to
        // match.
        QCOMPARE(form_->ValueEdit()->layoutDirection(), Qt::RightToLeft);
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        TypeText(form_->ValueEdit(), " لا");
        // End is the end in reading order, so the typed text follows the stored bytes: a space,
        // then E1 and C7 for its two letters.
        QCOMPARE(std::string(form_->CurrentWord()->Value), std::string("\xE4\xDA\xE3 \xE1\xC7"));
    }

private:
    // Members are destroyed in reverse order, so the window would go before the dialogs and the
    // folder even without cleanup. Keep form_ last.
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<TScriptedDialogs> dialogs_;
    std::unique_ptr<TWindowDriver> form_;
};

VERBILO_QTEST_MAIN(ScreenTextTest)
#include "ScreenTextTest.moc"
