// Language data stays bytes: each editor decodes its word with its set's code page,
// typed text is encoded with the local set's, and nothing is lost on the way.

#include "UiTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace verbilo::test;

namespace {

// "Да" and "Нет" in windows-1251.
const std::string Da = "\xC4\xE0";
const std::string Net = "\xCD\xE5\xF2";

} // namespace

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
        const QString english =
            WriteLangFolder(*dir_, "en",
                            {{"common.php", "$lang_common = array(\n"
                                            "'lang_encoding' => 'UTF-8',\n"
                                            "'yes' => 'Yes \xC3\xA9t\xC3\xA9',\n"
                                            ");\n"}});
        form_ = OpenMainForm(local, english);
        form_->SelectWord("lang_common", "yes");
    }
    void cleanup() {
        form_.reset();
        dialogs_.reset();
        dir_.reset();
    }

    void eachEditorDecodesWithItsSetsCodePage() {
        QCOMPARE(form_->ValueEdit->toPlainText(), QString("Да"));
        QCOMPARE(form_->EnValueEdit->toPlainText(), QString("Yes été"));
        QCOMPARE(form_->KeyLbl->text(), QString("lang_common\\yes"));
        QVERIFY(form_->KeyList->findItems("Нет", Qt::MatchExactly).size() == 1);
        QVERIFY(!form_->ValueEdit->isReadOnly());
        QVERIFY(form_->ValueNoticeLbl->toolTip().isEmpty());
    }

    void aKeyIsFoundByItsBytes() {
        form_->SelectWord("lang_common", Net);
        QCOMPARE(form_->KeyLbl->text(), QString("lang_common\\Нет"));
        QCOMPARE(form_->ValueEdit->toPlainText(), QString("no"));
    }

    void typedTextIsStoredInTheLocalCodePage() {
        form_->ValueEdit->setFocus();
        form_->ValueEdit->selectAll();
        TypeText(form_->ValueEdit, "Нет");
        QCOMPARE(std::string(form_->CurrentWord->Value), Net);
        QVERIFY(form_->LocalFiles->Modified);
    }

    void aCharacterTheCodePageLacksIsNotStored() {
        MyParser::TWordItem* word = form_->CurrentWord;
        form_->ValueEdit->setFocus();
        form_->ValueEdit->moveCursor(QTextCursor::End);
        TypeText(form_->ValueEdit, "!");
        QCOMPARE(std::string(word->Value), Da + "!");
        // WHEN a character that windows-1251 cannot hold is typed
        TypeText(form_->ValueEdit, "中");
        // THEN the word keeps its last stored value and the notice names both.
        QCOMPARE(std::string(word->Value), Da + "!");
        const QString notice = form_->ValueNoticeLbl->toolTip();
        QVERIFY2(notice.contains("中") && notice.contains("windows-1251"), qPrintable(notice));
        QVERIFY(form_->ValueNoticeLbl->isVisible());
        QVERIFY((*dialogs_)->errors.isEmpty() && (*dialogs_)->messages.isEmpty());
        // Removing it stores the text again and clears the notice.
        QTest::keyClick(form_->ValueEdit, Qt::Key_Backspace);
        TypeText(form_->ValueEdit, "?");
        QCOMPARE(std::string(word->Value), Da + "!?");
        QVERIFY(form_->ValueNoticeLbl->toolTip().isEmpty());
    }

    void aValueThatCannotBeSavedIsNamedWhileTyping() {
        form_->ValueEdit->setFocus();
        TypeText(form_->ValueEdit, "'");
        QCOMPARE(std::string(form_->CurrentWord->Value), "'" + Da);
        QVERIFY(form_->ValueNoticeLbl->toolTip().contains("apostrophe"));
        QTest::keyClick(form_->ValueEdit, Qt::Key_Backspace);
        QVERIFY(form_->ValueNoticeLbl->toolTip().isEmpty());
    }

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
        const QString folder = WriteLangFolder(
            *dir_, "odd",
            {{"a.php", "$lang_common = array(\n'lang_encoding' => '" + encoding.toStdString() +
                           "',\n'odd' => '" + value.toStdString() + "',\n'fine' => 'ok',\n);\n"}});
        form_->LoadLangFiles(form_->LocalFiles, folder);
        form_->RefreshView();
        form_->SelectWord("lang_common", "odd");
        MyParser::TWordItem* word = form_->CurrentWord;
        QVERIFY(word);
        QVERIFY(form_->ValueEdit->isReadOnly());
        QVERIFY(form_->ValueNoticeLbl->toolTip().contains(encoding));
        form_->ValueEdit->setFocus();
        TypeText(form_->ValueEdit, "x");
        QCOMPARE(QByteArray::fromStdString(std::string(word->Value)), value);
        QVERIFY(!form_->LocalFiles->Modified);
        // The next word is editable again.
        form_->Next1Click();
        QVERIFY(!form_->ValueEdit->isReadOnly());
        QVERIFY(form_->ValueNoticeLbl->toolTip().isEmpty());
    }

    void noBreakSpacesSurviveAnEdit() {
        const QString folder = WriteLangFolder(
            *dir_, "fr",
            {{"a.php", "$lang_common = array(\n'lang_encoding' => 'windows-1252',\n"
                       "'q' => 'a\xA0:',\n);\n"}});
        form_->LoadLangFiles(form_->LocalFiles, folder);
        form_->RefreshView();
        form_->SelectWord("lang_common", "q");
        QVERIFY(!form_->ValueEdit->isReadOnly());
        form_->ValueEdit->setFocus();
        form_->ValueEdit->moveCursor(QTextCursor::End);
        TypeText(form_->ValueEdit, "b");
        QCOMPARE(std::string(form_->CurrentWord->Value), std::string("a\xA0:b"));
    }

    void arabicReadsRightToLeft() {
        // "نعم" in windows-1256.
        const QString folder = WriteLangFolder(
            *dir_, "ar",
            {{"a.php", "$lang_common = array(\n'lang_encoding' => 'windows-1256',\n"
                       "'lang_direction' => 'rtl',\n'yes' => '\xE4\xDA\xE3',\n);\n"}});
        form_->LoadLangFiles(form_->LocalFiles, folder);
        form_->RefreshView();
        form_->SelectWord("lang_common", "yes");
        QCOMPARE(form_->ValueEdit->toPlainText(), QString("نعم"));
        QCOMPARE(form_->ValueEdit->layoutDirection(), Qt::RightToLeft);
        form_->ValueEdit->setFocus();
        form_->ValueEdit->moveCursor(QTextCursor::End);
        TypeText(form_->ValueEdit, " لا");
        QCOMPARE(std::string(form_->CurrentWord->Value), std::string("\xE4\xDA\xE3 \xE1\xC7"));
    }

private:
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<TScriptedDialogs> dialogs_;
    std::unique_ptr<TMainForm> form_;
};

VERBILO_QTEST_MAIN(ScreenTextTest)
#include "ScreenTextTest.moc"
