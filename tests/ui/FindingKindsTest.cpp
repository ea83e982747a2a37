// Findings by kind in the window: the Problems drop-down that Next Problem follows, the
// Table page's filter by kind, the kinds in the key list's tool tip, and Ignore This
// Finding.

#include "UiTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "TranslationModel.h"

using namespace verbilo::test;

namespace {

const std::vector<std::pair<std::string, std::string>> EnglishFiles = {
    {"a.php", "<?php\n"
              "$lang_topic = array(\n"
              "'yes' => 'Yes',\n"
              "'topics' => 'Topics: 5.',\n"
              "'posts' => 'Posts: 3.',\n"
              "'reply' => 'Reply?',\n"
              ");\n"}};
// Two kinds on topics, a lost capital on posts, a lost question mark on reply.
const std::vector<std::pair<std::string, std::string>> LocalFiles = {
    {"a.php", "<?php\n"
              "$lang_topic = array(\n"
              "'yes' => 'Oui',\n"
              "'topics' => 'sujets: 6.',\n"
              "'posts' => 'messages: 3.',\n"
              "'reply' => 'Repondre',\n"
              ");\n"}};

// The entries of combo, each as it reads.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    return items;
}

void Choose(QComboBox* combo, const QString& kind) {
    const int index = combo->findData(kind);
    QVERIFY2(index >= 0, qPrintable(kind));
    combo->setCurrentIndex(index);
}

} // namespace

class FindingKindsTest : public QObject, protected TWindowSuite {
    Q_OBJECT

    QComboBox* Problems() const { return form_->Widget<QComboBox>("problemKindCombo"); }
    QComboBox* TableKinds() const { return form_->Widget<QComboBox>("tableKindCombo"); }
    // "key" of each word shown by F8 from the first word, which has no finding, until it
    // beeps.
    QStringList WalkProblems() {
        form_->SelectWord("lang_topic", "yes");
        QStringList shown;
        const int beeps = script().beeps;
        for (int step = 0; step < 10 && script().beeps == beeps; ++step) {
            QTest::keyClick(&form_->Window(), Qt::Key_F8);
            if (script().beeps == beeps) {
                shown << QString::fromStdString(form_->CurrentWord()->Key.str());
            }
        }
        return shown;
    }

private slots:
    void init() {
        SetUpFolders(LocalFiles, EnglishFiles);
        form_ = OpenMainForm(local_, english_);
        form_->SetEnglishFolder(english_);
        form_->SetLocalFolder(local_);
    }
    void cleanup() { TearDown(); }

    void theProblemsDropDownCountsTheKindsAndNextProblemStopsAtTheOneChosen() {
        QStringList items = Items(Problems());
        QCOMPARE(items.takeFirst(), QString("All (3)"));
        items.sort();
        QCOMPARE(items, QStringList({"end-punctuation (1)", "numbers (1)", "start-capital (2)"}));
        QCOMPARE(WalkProblems(), QStringList({"topics", "posts", "reply"}));
        Choose(Problems(), "start-capital");
        QCOMPARE(WalkProblems(), QStringList({"topics", "posts"}));
        Choose(Problems(), "end-punctuation");
        QCOMPARE(WalkProblems(), QStringList({"reply"}));

        // The tool tip of a key names each kind of its word's findings.
        const QString tip = form_->KeyList()->item(1)->toolTip();
        QVERIFY2(tip.contains("numbers: ") && tip.contains("start-capital: "), qPrintable(tip));
    }

    void theTableKeepsTheWordsOfTheKindChosenAndTheCountsFollowTheEdits() {
        Choose(TableKinds(), "start-capital");
        QCOMPARE(form_->TableModel()->rowCount(), 2);
        QCOMPARE(form_->TableCount()->text(), QString("2 of 4"));
        form_->SelectWord("lang_topic", "posts");
        form_->TypeValue("Messages: 3.");
        QTRY_COMPARE(TableKinds()->currentText(), QString("start-capital (1)"));
        QCOMPARE(Problems()->itemText(0), QString("All (2)"));
        // A kind no word has any more stays chosen until the user chooses otherwise.
        form_->SelectWord("lang_topic", "topics");
        form_->TypeValue("Sujets: 5.");
        QTRY_COMPARE(TableKinds()->currentText(), QString("start-capital (0)"));
        QCOMPARE(TableKinds()->currentData().toString(), QString("start-capital"));
        Choose(TableKinds(), QString());
        QCOMPARE(form_->TableModel()->rowCount(), 4);
    }

    void ignoreThisFindingSilencesItUndoablyAndAcrossLoads() {
        form_->SelectWord("lang_topic", "yes");
        const int beeps = script().beeps;
        form_->Trigger("ignoreFindingAction"); // a word without findings
        QCOMPARE(script().beeps, beeps + 1);

        // With one kind chosen, that kind alone.
        Choose(Problems(), "numbers");
        form_->SelectWord("lang_topic", "topics");
        form_->Trigger("ignoreFindingAction");
        QCOMPARE(form_->KeyList()->item(1)->toolTip().count(": "), 1);
        QVERIFY(form_->KeyList()->item(1)->toolTip().startsWith("start-capital: "));
        QVERIFY(form_->Window().isWindowModified());
        form_->Trigger("undoAction");
        QVERIFY(form_->KeyList()->item(1)->toolTip().contains("numbers: "));
        QVERIFY(!form_->Window().isWindowModified());
        form_->Trigger("redoAction");

        // With every kind, the word's first; then the next.
        Choose(Problems(), QString());
        form_->SelectWord("lang_topic", "reply");
        form_->Trigger("ignoreFindingAction");
        QVERIFY(!form_->Checks().HasFindings(form_->CurrentWord()));
        form_->Trigger("saveAction");
        QVERIFY(ReadBytes(LocalPath(".verbilo-reviewed")).find("ignore:end-punctuation") !=
                std::string::npos);
        QCOMPARE(ReadBytes(LocalPath("a.php")), LocalFiles[0].second);

        form_ = OpenMainForm(local_, english_);
        QCOMPARE(Items(Problems()).first(), QString("All (2)"));
        form_->SelectWord("lang_topic", "reply");
        QVERIFY(!form_->Checks().HasFindings(form_->CurrentWord()));
        // Another text of the word is looked at anew.
        form_->TypeValue("Repondre !");
        QVERIFY(form_->Checks().HasFindings(form_->CurrentWord()));
    }
};

VERBILO_QTEST_MAIN(FindingKindsTest)
#include "FindingKindsTest.moc"
