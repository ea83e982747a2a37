// Edit, Replace: the dialog, Replace All's preview, one undo for all of it, and a
// replacement the code page cannot hold.

#include "UiTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

using namespace verbilo::test;

namespace {

const std::string Local = "<?php\n"
                          "$lang_common = array(\n"
                          "'lang_encoding' => 'windows-1252',\n"
                          "'yes' => 'Oui',\n"
                          "'no' => 'Non',\n"
                          "'again' => 'oui encore',\n"
                          ");\n";
const std::string English = "<?php\n"
                            "$lang_common = array(\n"
                            "'yes' => 'Yes',\n"
                            "'no' => 'No',\n"
                            "'again' => 'Yes again',\n"
                            ");\n";

} // namespace

class ReplaceTest : public QObject, protected TWindowSuite {
    Q_OBJECT

private slots:
    void init() {
        SetUpFolders({{"a.php", Local}}, {{"a.php", English}});
        form_ = OpenMainForm(local_, english_);
        form_->SetLocalFolder(local_);
        form_->KeyList()->setFocus();
    }
    void cleanup() { TearDown(); }

    void replaceAllShowsEveryChangeFirstAndIsOneUndoStep() {
        // GIVEN Ctrl+H, "oui" to be replaced by "Si", letter case ignored
        AskReplace("oui", "Si");
        // WHEN Replace All is declined after the preview, nothing changes
        script().confirms.push_back(false);
        Click("replaceAllButton");
        QCOMPARE(script().previews,
                 QStringList({"Replace All: Replace in these 2 words?",
                              "a.php | lang_common\\yes | Oui | Si",
                              "a.php | lang_common\\again | oui encore | Si encore"}));
        QCOMPARE(Value("again"), std::string("oui encore"));
        QVERIFY(!form_->LocalSet()->Modified);

        // WHEN it is confirmed, both words change, and the status bar says how many
        script().confirms.push_back(true);
        Click("replaceAllButton");
        QCOMPARE(Value("yes"), std::string("Si"));
        QCOMPARE(Value("again"), std::string("Si encore"));
        QCOMPARE(form_->Window().statusBar()->currentMessage(), QString("Replaced in 2 words"));

        // AND one Ctrl+Z takes all of it back
        form_->Window().activateWindow();
        form_->KeyList()->setFocus();
        QTest::keySequence(form_->KeyList(), QKeySequence::Undo);
        QCOMPARE(Value("yes"), std::string("Oui"));
        QCOMPARE(Value("again"), std::string("oui encore"));
        QVERIFY(!form_->LocalSet()->Modified);
    }

    void replaceChangesTheShownWordAndGoesOnToTheNext() {
        AskReplace("oui", "Si");
        form_->Widget<QCheckBox>("matchCaseBox")->setChecked(true);
        // The shown word "Oui" holds no "oui" of that case: the next word is shown.
        Click("replaceButton");
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\again"));
        QCOMPARE(Value("yes"), std::string("Oui"));
        Click("replaceButton");
        QCOMPARE(Value("again"), std::string("Si encore"));
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Si encore"));
        // With nothing left to replace, the user is told so.
        Click("replaceButton");
        QCOMPARE(script().messages, QStringList({"\"oui\" is not in the local values"}));
    }

    void aReplacementTheCodePageCannotHoldIsRefusedBeforeAnything() {
        AskReplace("Oui", "Да");
        Click("replaceAllButton");
        QCOMPARE(script().messages,
                 QStringList({"\"Д\" is not in windows-1252: nothing replaced"}));
        QCOMPARE(script().previews, QStringList());
        QCOMPARE(Value("yes"), std::string("Oui"));
    }

private:
    void AskReplace(const QString& find, const QString& replacement) {
        QTest::keySequence(form_->KeyList(), QKeySequence("Ctrl+H"));
        auto* findEdit = form_->Widget<QLineEdit>("replaceFindEdit");
        QVERIFY(findEdit && findEdit->window()->isVisible());
        findEdit->selectAll();
        TypeText(findEdit, find);
        auto* replacementEdit = form_->Widget<QLineEdit>("replacementEdit");
        replacementEdit->selectAll();
        TypeText(replacementEdit, replacement);
    }
    void Click(const char* button) {
        QTest::mouseClick(form_->Widget<QPushButton>(button), Qt::LeftButton);
    }
    std::string Value(const char* key) {
        return std::string(form_->LocalSet()->FindVariable("lang_common")->FindWord(key)->Value);
    }
};

VERBILO_QTEST_MAIN(ReplaceTest)
#include "ReplaceTest.moc"
