// The English texts that changed since the translation was made, in the window: the
// wizard's Previous English Folder row, the english-changed finding in the key list and
// Next Problem, Mark Reviewed, an edit that clears it, and what English said before.

#include "UiTestSupport.h"
#include "WizardForms.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextBlock>

using namespace verbilo::test;

namespace {

// Runs the real window and wizard on three small language folders that differ in chosen places,
// and compares what they show as plain strings. Before each test, init writes the folders into a
// fresh temporary directory and builds the scripted dialogs and the window; cleanup takes them
// down and checks that no dialog came unasked. The tests reach the previous English folder through
// the wizard or through Open, then read the result with KeyMarks and EnglishPieces. Between this
// text and the newer one, "post" gets another text, "Old name" becomes "New name" with its text
// kept, and "same" and "ok" stay as they are.
const std::vector<std::pair<std::string, std::string>> PreviousEnglish = {
    {"a.php", "<?php\n"
              "$lang_a = array(\n"
              "'same' => 'Same',\n"
              "'post' => 'Post a reply',\n"
              "'Old name' => 'Kept text',\n"
              "'ok' => 'OK',\n"
              ");\n"}};

const std::vector<std::pair<std::string, std::string>> English = {
    {"a.php", "<?php\n"
              "$lang_a = array(\n"
              "'same' => 'Same',\n"
              "'post' => 'Post a new reply',\n"
              "'New name' => 'Kept text',\n"
              "'ok' => 'OK',\n"
              ");\n"}};

// The translation as an upgrade with the previous English folder leaves it on disk.
const std::vector<std::pair<std::string, std::string>> Local = {{"a.php",
                                                                 "<?php\n"
                                                                 "$lang_a = array(\n"
                                                                 "'same' => 'Pareil',\n"
                                                                 "'post' => 'Repondre',\n"
                                                                 "'New name' => 'Texte garde',\n"
                                                                 "'ok' => 'OK',\n"
                                                                 ");\n"}};

// The marks of the key entries as "key", "key*" (modified), "key!" (findings).
QStringList KeyMarks(const TListBox* list) {
    QStringList marks;
    for (int row = 0; row < list->count(); ++row) {
        const TItemMarks m = list->ItemMarks(row);
        marks << list->item(row)->text() + (m.Modified ? "*" : "") + (m.Problem ? "!" : "");
    }
    return marks;
}

// The pieces of the English box's text with their look: "~text~" struck out, "[text]"
// highlighted, the rest as it stands, block by block.
QStringList EnglishPieces(const QPlainTextEdit* edit) {
    QStringList blocks;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        QString text;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.fontStrikeOut()) {
                text += "~" + fragment.text() + "~";
            } else if (format.background().style() != Qt::NoBrush) {
                text += "[" + fragment.text() + "]";
            } else {
                text += fragment.text();
            }
        }
        blocks << text;
    }
    return blocks;
}

} // namespace

class EnglishChangesViewTest : public QObject {
    Q_OBJECT

private slots:
    // The settings are redirected before the window or a wizard exists, so that the paths the
    // tests store and read back stay in the temporary directory. The scripted dialogs also come
    // before the window, ready for whatever it asks.
    void init() {
        dir_ = std::make_unique<TempDir>();
        KeepSettingsIn(*dir_);
        previous_ = WriteLangFolder(*dir_, "previous", PreviousEnglish);
        english_ = WriteLangFolder(*dir_, "english", English);
        local_ = WriteLangFolder(*dir_, "local", Local);
        dialogs_ = std::make_unique<TScriptedDialogs>();
        form_ = std::make_unique<TWindowDriver>();
        form_->SkipStartWizard();
    }
    // The window goes first, while the scripted dialogs still exist, so a message raised as it is
    // destroyed is still caught by the checks below. A test that provokes an error on purpose has
    // to clear the list itself, or it fails here.
    void cleanup() {
        form_.reset();
        QVERIFY2((*dialogs_)->unexpected.isEmpty(),
                 qPrintable((*dialogs_)->unexpected.join(", ")));
        QCOMPARE((*dialogs_)->errors, QStringList());
        dialogs_.reset();
        dir_.reset();
    }

    void theWizardHasAThirdOptionalRow() {
        TWizardForm wizard(&form_->Window(), form_->Opener());
        wizard.show();
        wizard.activateWindow();
        // The tab order check below reads QApplication::focusWidget(), which is null unless a
        // window of the program is active.
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        QTest::mouseClick(wizard.loadFilesRadio, Qt::LeftButton);
        QTest::mouseClick(wizard.nextButton, Qt::LeftButton);
        QCOMPARE(wizard.pages->currentWidget(), wizard.foldersPage);

        // Below the two rows, at their spacing, its caption clear of its box.
        QCOMPARE(wizard.previousEnglishFolderLabel->text(), QString("Previous English Folder"));
        QCOMPARE(wizard.previousEnglishFolderEdit->geometry(),
                 wizard.localFolderEdit->geometry().translated(0, 27));
        QCOMPARE(wizard.previousEnglishFolderBrowseButton->geometry(),
                 wizard.localFolderBrowseButton->geometry().translated(0, 27));
        QCOMPARE(wizard.previousEnglishFolderBrowseButton->text(), QString("Select"));
        QVERIFY(wizard.previousEnglishFolderLabel->geometry().right() <
                wizard.previousEnglishFolderEdit->x());
        QVERIFY(wizard.previousEnglishFolderLabel->isVisible());

        // After the specified rows in tab order.
        wizard.localFolderEdit->setFocus();
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, QStringList({"localFolderBrowseButton", "previousEnglishFolderEdit",
                                     "previousEnglishFolderBrowseButton", "CloseBtn"}));

        (*dialogs_)->folders.push_back(previous_);
        // The folder queued just before answers the chooser that this click opens, so the box
        // receives its path without a real dialog.
        QTest::mouseClick(wizard.previousEnglishFolderBrowseButton, Qt::LeftButton);
        QCOMPARE(wizard.previousEnglishFolderEdit->text(), previous_);

        wizard.englishFolderEdit->setText(english_);
        wizard.localFolderEdit->setText(local_);
        QTest::mouseClick(wizard.finishButton, Qt::LeftButton);
        QVERIFY(form_->PreviousEnglishSet());
        QCOMPARE(ReadPreviousLangPath(), previous_);
        QVERIFY(form_->LogEdit()->toPlainText().contains(
            "--------- Changed English words ---------\n\na.php Line:4 : lang_a=>post"));
    }

    // Three wizards run in turn on the same window, and each block starts from what the one before
    // left: the first loads with the stored previous folder, the second removes it, and the third
    // must not bring it back.
    void theRememberedFolderIsUsedAndAnEmptyBoxMeansNone() {
        WriteLangPaths(english_, local_);
        WritePreviousLangPath(previous_);
        {
            // "Load last files" loads at once, with the remembered previous folder.
            TWizardForm wizard(&form_->Window(), form_->Opener());
            QCOMPARE(wizard.previousEnglishFolderEdit->text(), previous_);
            wizard.Next();
            QCOMPARE(wizard.result(), int(QDialog::Accepted));
            QVERIFY(form_->PreviousEnglishSet());
            QCOMPARE(form_->PreviousEnglishFolder(), previous_);
        }
        {
            TWizardForm wizard(&form_->Window(), form_->Opener());
            // Choosing this instead of the preselected "Load last files" makes Next lead to the
            // folders page, where the box can be emptied before Finish.
            wizard.loadFilesRadio->setChecked(true);
            wizard.Next();
            wizard.previousEnglishFolderEdit->clear();
            wizard.Finish();
            QVERIFY(!form_->PreviousEnglishSet());
            QCOMPARE(ReadPreviousLangPath(), QString());
            // Without a previous folder the changed and the renamed word lose their marks. Only
            // "ok" keeps one, since its translation equals the current English.
            QCOMPARE(KeyMarks(form_->KeyList()), QStringList({"same", "post", "New name", "ok!"}));
        }
        {
            // A box that names no folder is refused and handed back for mending.
            TWizardForm wizard(&form_->Window(), form_->Opener());
            wizard.show();
            wizard.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&wizard));
            wizard.upgradeFilesRadio->setChecked(true);
            wizard.Next();
            wizard.previousEnglishFolderEdit->setText(Folder("missing"));
            QTest::mouseClick(wizard.finishButton, Qt::LeftButton);
            QCOMPARE((*dialogs_)->errors.size(), 1);
            QVERIFY((*dialogs_)->errors[0].contains("Previous English Folder"));
            (*dialogs_)->errors.clear();
            // This needs the wizard shown and active, which the first two blocks do without
            // because they check no focus.
            QCOMPARE(QApplication::focusWidget(), wizard.previousEnglishFolderEdit);
            QVERIFY(!form_->PreviousEnglishSet());
        }
    }

    void theFindingShowsInTheKeyListAndNextProblem() {
        Open();
        QCOMPARE(KeyMarks(form_->KeyList()), QStringList({"same", "post!", "New name!", "ok!"}));
        QCOMPARE(form_->KeyList()->item(1)->toolTip(),
                 QString("english-changed: English was \"Post a reply\", now \"Post a new "
                         "reply\""));
        // The walk starts at "same", which has no finding, so the first F8 lands on "post" and the
        // second on "New name".
        QTest::keyClick(&form_->Window(), Qt::Key_F8);
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_a\\post"));
        QTest::keyClick(&form_->Window(), Qt::Key_F8);
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_a\\New name"));
    }

    void theEnglishBoxShowsWhatEnglishSaidBefore() {
        Open();
        form_->SelectWord("lang_a", "post");
        // Four blocks are expected: the current text, a blank line, the caption, and the old and
        // new texts merged. Going from "Post a reply" to "Post a new reply" only adds a word, so
        // one piece is highlighted and none is struck out.
        QCOMPARE(EnglishPieces(form_->EnglishValueEdit()),
                 QStringList({"Post a new reply", "", "Previous English:", "Post a [new ]reply"}));
        form_->SelectWord("lang_a", "New name");
        // Only the caption, the third block, matters here. value(2) gives an empty string if the
        // list is shorter, so the comparison fails instead of the index going out of range.
        QCOMPARE(EnglishPieces(form_->EnglishValueEdit()).value(2),
                 QString("Previous English, under the key \"Old name\" (carried over):"));
        form_->SelectWord("lang_a", "same");
        QCOMPARE(EnglishPieces(form_->EnglishValueEdit()), QStringList({"Same"}));
    }

    void markReviewedAndAnEditClearTheFindingAndLast() {
        Open();
        // Mark Reviewed accepts a changed word, and a word rightly identical to English.
        form_->SelectWord("lang_a", "post");
        QTest::keyClick(&form_->Window(), Qt::Key_M, Qt::ControlModifier);
        form_->SelectWord("lang_a", "ok");
        form_->Action("markReviewedAction")->trigger();
        QCOMPARE(KeyMarks(form_->KeyList()), QStringList({"same", "post", "New name!", "ok"}));
        // No word has a star at this point, yet the set counts as modified: the review marks alone
        // are something to save.
        QVERIFY(form_->LocalSet()->Modified);

        // An edit is a look too; the box then shows the English text alone.
        form_->SelectWord("lang_a", "New name");
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        QTest::keyClick(form_->ValueEdit(), Qt::Key_Period);
        QCOMPARE(KeyMarks(form_->KeyList()), QStringList({"same", "post", "New name*", "ok"}));
        QCOMPARE(form_->EnglishValueEdit()->toPlainText(), QString("Kept text"));
        QTest::keyClick(&form_->Window(), Qt::Key_F8);
        // With the last finding gone, F8 has nowhere to stop and beeps. The count runs on through
        // the test, which is why the final check expects 2.
        QCOMPARE((*dialogs_)->beeps, 1);

        // The marks are saved beside the language files and read with them.
        form_->Trigger("saveAction");
        QVERIFY(QFile::exists(local_ + "/.verbilo-reviewed"));
        Open();
        // The previous folder is passed again on this load, so "post" and "New name" would be
        // marked once more if the saved marks were not read. The star is gone because the edit is
        // now on disk.
        QCOMPARE(KeyMarks(form_->KeyList()), QStringList({"same", "post", "New name", "ok"}));

        // Without a word to accept it beeps.
        form_->VariableList()->SetItemIndex(-1);
        form_->ShowWord();
        form_->Trigger("markReviewedAction");
        QCOMPARE((*dialogs_)->beeps, 2);
    }

private:
    // Builds the path without creating anything, so "missing" can name a folder that does not
    // exist. decodeName turns the bytes of the path into a QString the way Qt does for file names.
    QString Folder(const std::string& name) const {
        return QFile::decodeName(QByteArray::fromStdString(*dir_ / name));
    }
    // The window with the three folders open, shown and active.
    void Open() {
        QVERIFY(form_->Open({TOpenMode::Load, english_, local_, previous_}));
        form_->Window().show();
        QVERIFY(QTest::qWaitForWindowActive(&form_->Window()));
    }

    // Members are destroyed in reverse order, so if cleanup stops early at a failed check, the
    // window still goes before the dialogs, and the temporary directory goes last.
    std::unique_ptr<TempDir> dir_;
    QString previous_, english_, local_;
    std::unique_ptr<TScriptedDialogs> dialogs_;
    std::unique_ptr<TWindowDriver> form_;
};

VERBILO_QTEST_MAIN(EnglishChangesViewTest)
#include "EnglishChangesViewTest.moc"
