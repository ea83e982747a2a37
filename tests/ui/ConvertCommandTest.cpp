// File › Convert...: the local set moved into another code page in memory, through the
// dialog seam.

#include "UiTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>

using namespace verbilo::test;

namespace {

// "Привет €" and "мир" in windows-1251; KOI8-R has no euro sign.
const std::string Local = "<?php\r\n"
                          "$lang_common = array(\r\n"
                          "'lang_encoding' => 'windows-1251',\r\n"
                          "'hello' => '\xCF\xF0\xE8\xE2\xE5\xF2 \x88',\r\n"
                          "'world' => '\xEC\xE8\xF0',\r\n"
                          ");\r\n";
const std::string English = "<?php\r\n"
                            "$lang_common = array(\r\n"
                            "'lang_encoding' => 'UTF-8',\r\n"
                            "'hello' => 'Hello',\r\n"
                            "'world' => 'World',\r\n"
                            ");\r\n";

} // namespace

class ConvertCommandTest : public QObject, protected TWindowSuite {
    Q_OBJECT

private slots:
    void init() {
        SetUpFolders({{"common.php", Local}}, {{"common.php", English}});
        form_ = OpenMainForm(local_, english_);
        form_->SetLocalFolder(local_);
        // The word "world" is shown.
        form_->KeyList()->SetItemIndex(2);
        form_->ShowWord();
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("мир"));
    }
    void cleanup() { TearDown(); }

    void theMenuOffersTheKnownCodePagesWithTheCurrentOneChosen() {
        QCOMPARE(form_->FileMenu()->actions().indexOf(form_->Action("convertAction")),
                 form_->FileMenu()->actions().indexOf(form_->Action("saveAsAction")) + 1);
        QCOMPARE(form_->Action("convertAction")->text(), QStringLiteral("&Convert..."));
        (*dialogs_)->choices.push_back(std::nullopt);
        form_->Action("convertAction")->trigger();
        QCOMPARE((*dialogs_)->offered.size(), 1);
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
        QVERIFY((*dialogs_)->errors.isEmpty());
        // The converted set is built once the old one is freed, often at its address: the
        // code page tells them apart.
        QCOMPARE(form_->LocalSet()->CodePage().Name(), std::string("UTF-8"));
        QVERIFY(form_->LocalSet()->Modified);
        // The same word shows the same text; its bytes are UTF-8 now.
        QCOMPARE(form_->KeyList()->ItemIndex(), 2);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("мир"));
        QVERIFY(form_->CurrentWord());
        QCOMPARE(form_->CurrentWord()->Value.str(), std::string("\xD0\xBC\xD0\xB8\xD1\x80"));
        // Nothing reached the disk before the save.
        QCOMPARE(ReadBytes(dir_->Path() + "/local/common.php"), Local);
        form_->Action("saveAction")->trigger();
        QCOMPARE(
            ReadBytes(dir_->Path() + "/local/common.php"),
            std::string("<?php\r\n$lang_common = array(\r\n'lang_encoding' => 'UTF-8',\r\n"
                        "'hello' => '\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
                        "\xE2\x82\xAC',\r\n'world' => '\xD0\xBC\xD0\xB8\xD1\x80',\r\n);\r\n"));
    }

    void aFailureIsShownAndChangesNothing() {
        const MyParser::TLangFiles* before = form_->LocalSet();
        (*dialogs_)->choices.push_back(QStringLiteral("KOI8-R"));
        form_->Action("convertAction")->trigger();
        QCOMPARE((*dialogs_)->errors.size(), 1);
        const QString error = (*dialogs_)->errors[0];
        for (const char* part : {"common.php", "line 4", "lang_common=>hello", "KOI8-R"}) {
            QVERIFY2(error.contains(QString::fromLatin1(part)), qPrintable(error));
        }
        QCOMPARE(form_->LocalSet(), before);
        QVERIFY(!form_->LocalSet()->Modified);
        QCOMPARE(form_->LocalSet()->CodePage().Name(), std::string("windows-1251"));
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString::fromUtf8("мир"));
    }
};

VERBILO_QTEST_MAIN(ConvertCommandTest)
#include "ConvertCommandTest.moc"
