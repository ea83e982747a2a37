// A load that runs while the window goes on: cancelled, typed at, closed over, failed.
// Each load is held at its first file by a gate the test opens, so nothing here depends
// on how fast the machine loads.

#include "LoadGate.h"
#include "Settings.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>

#include <chrono>

using namespace verbilo::test;

namespace {

const std::string English = "<?php\n"
                            "$lang_common = array(\n"
                            "'yes' => 'Yes',\n"
                            "'new' => 'New',\n"
                            ");\n";
const std::string French = "<?php\n"
                           "$lang_common = array(\n"
                           "'yes' => 'Oui',\n"
                           "'new' => 'Nouveau',\n"
                           ");\n";
// Its second word is untranslated: a finding.
const std::string German = "<?php\n"
                           "$lang_common = array(\n"
                           "'yes' => 'Ja',\n"
                           "'new' => 'New',\n"
                           ");\n";

} // namespace

class LoadingTest : public QObject, private TWindowSuite {
    Q_OBJECT

private slots:
    void init() {
        SetUpFolders({{"common.php", French}}, {{"common.php", English}}, "French", "English");
        german_ = WriteLangFolder(*dir_, "German", {{"common.php", German}});
        form_ = OpenMainForm(local_, english_);
        QVERIFY(form_->Open({TOpenMode::Load, english_, local_}));
        form_->Window().activateWindow();
        gate_ = std::make_shared<TLoadGate>();
        form_->ObserveLoads(
            [gate = gate_](const MyParser::TLoadProgress& progress) { gate->Pass(progress); });
    }
    void cleanup() {
        gate_->Open();
        if (checkGate_) {
            checkGate_->Open();
        }
        TearDown();
    }

    void aLoadUnderWayLocksTheEditsAndShowsItsProgress() {
        StartGermanLoad();
        QVERIFY(form_->Loading());
        QVERIFY(form_->ValueEdit()->isReadOnly());
        QVERIFY(form_->LoadProgressBar()->isVisible());
        QCOMPARE(form_->LoadProgressBar()->text(), QString("1 of 1 files, 0.0 MB"));
        for (const char* command : {"saveAction", "saveAllAction", "convertAction", "openAction",
                                    "undoAction", "nextProblemAction", "findAction"}) {
            QVERIFY2(!form_->Action(command)->isEnabled(), command);
        }
        for (const char* command : {"exitAction", "aboutAction", "cancelLoadAction"}) {
            QVERIFY2(form_->Action(command)->isEnabled(), command);
        }
        // A second open, from a drop say, waits for none and is refused.
        QVERIFY(!form_->StartingOpener()({TOpenMode::Load, english_, local_}));
        QCOMPARE(script().beeps, 1);

        gate_->Open();
        QVERIFY(form_->WaitForLoadEnd());
        QCOMPARE(form_->LocalFolderEdit()->text(), german_);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Ja"));
        QVERIFY(!form_->ValueEdit()->isReadOnly());
        QVERIFY(!form_->LoadProgressBar()->isVisible());
        QVERIFY(form_->Action("saveAction")->isEnabled());
    }

    void aCancelledLoadLeavesTheWindowAsItWas_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("the Cancel button") << "button";
    }
    void aCancelledLoadLeavesTheWindowAsItWas() {
        QFETCH(QString, how);
        // An edit not saved, and not saved when the open asks: it must survive the cancel.
        TypeText(form_->ValueEdit(), "!");
        const MyParser::TLangFiles* french = form_->LocalSet();
        QVERIFY(french->Modified);
        const std::map<QString, bool> commandsBefore = CommandStates(*form_);
        script().answers.push_back(TDialogs::TAnswer::No);
        StartGermanLoad();

        QSignalSpy ended(&form_->Window(), &TMainForm::loadEnded);
        if (how == "escape") {
            QTest::keyClick(form_->ValueEdit(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(form_->CancelLoadButton(), Qt::LeftButton);
        }
        QCOMPARE(ended.size(), 1);
        QVERIFY(!form_->Loading());
        QCOMPARE(form_->LocalSet(), french);
        QVERIFY(french->Modified);
        QCOMPARE(form_->LocalFolderEdit()->text(), local_);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("!Oui"));
        QVERIFY(!form_->ValueEdit()->isReadOnly());
        QCOMPARE(CommandStates(*form_), commandsBefore);
        QVERIFY(!form_->LoadProgressBar()->isVisible());
        QString english;
        QString local;
        ReadLangPaths(english, local);
        QCOMPARE(local, local_);
        // The window goes on as before: the edit goes on and is saved where it belongs.
        TypeText(form_->ValueEdit(), "?");
        form_->Trigger("saveAction");
        QVERIFY(ReadBytes(LocalPath("common.php")).find("'!?Oui'") != std::string::npos);
        QVERIFY(script().errors.isEmpty());
    }

    void keysPressedDuringALoadChangeNothing() {
        const MyParser::TLangFiles* french = form_->LocalSet();
        StartGermanLoad();
        form_->ValueEdit()->setFocus();
        TypeText(form_->ValueEdit(), "typed");
        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::CTRL | Qt::Key_V),
              QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_S),
              QKeySequence(Qt::Key_F8), QKeySequence(Qt::CTRL | Qt::Key_Return)}) {
            form_->Press(keys);
        }
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
        QVERIFY(!french->Modified);
        // Looking at another word of the old set stays possible, and still edits nothing.
        form_->SelectWord("lang_common", "new");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Nouveau"));
        QVERIFY(form_->ValueEdit()->isReadOnly());
        TypeText(form_->ValueEdit(), "x");
        QVERIFY(!french->Modified);

        gate_->Open();
        QVERIFY(form_->WaitForLoadEnd());
        QCOMPARE(form_->LocalFolderEdit()->text(), german_);
        QVERIFY(!form_->LocalSet()->Modified);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Ja"));
        QCOMPARE(ReadBytes(LocalPath("common.php")), French);
        QVERIFY(script().questions.isEmpty());
        QVERIFY(script().errors.isEmpty());
        // The word shown is editable again.
        TypeText(form_->ValueEdit(), "!");
        QVERIFY(form_->LocalSet()->Modified);
    }

    void closingDuringALoadCancelsIt() {
        StartGermanLoad();
        QSignalSpy ended(&form_->Window(), &TMainForm::loadEnded);
        QVERIFY(form_->Window().close());
        QCOMPARE(ended.size(), 1);
        QVERIFY(!form_->Loading());
        // The folders remembered are those that were open, not those of the dropped load.
        QString english;
        QString local;
        ReadLangPaths(english, local);
        QCOMPARE(local, local_);
        form_.reset();
    }

    // The new sets come into the window over several turns of the event loop; a key
    // pressed or a close in between must neither edit them nor leave the load half ended.
    void theTurnsThatBringTheSetsInTakeNoEdit_data() {
        QTest::addColumn<bool>("close");
        QTest::newRow("keys typed") << false;
        QTest::newRow("the window closed") << true;
    }
    void theTurnsThatBringTheSetsInTakeNoEdit() {
        QFETCH(bool, close);
        StartGermanLoad();
        QSignalSpy ended(&form_->Window(), &TMainForm::loadEnded);
        gate_->Open();
        // One pass of the event loop at a time, until the new sets are in the window.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (form_->LocalFolderEdit()->text() != german_ &&
               std::chrono::steady_clock::now() < limit) {
            QCoreApplication::processEvents();
        }
        QCOMPARE(form_->LocalFolderEdit()->text(), german_);
        QVERIFY(form_->Loading());
        QCOMPARE(ended.size(), 0);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Ja"));
        QVERIFY(form_->ValueEdit()->isReadOnly());
        if (close) {
            QVERIFY(form_->Window().close());
            QCOMPARE(ended.size(), 1);
            QVERIFY(!form_->Loading());
            // The sets that came in are the folders open, to be opened next time.
            QString english;
            QString local;
            ReadLangPaths(english, local);
            QCOMPARE(local, german_);
            form_.reset();
            return;
        }
        form_->ValueEdit()->setFocus();
        TypeText(form_->ValueEdit(), "typed");
        form_->Press(QKeySequence(Qt::Key_Backspace));
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Ja"));
        QVERIFY(!form_->LocalSet()->Modified);
        QVERIFY(form_->WaitForLoadEnd());
        QCOMPARE(ended.size(), 1);
        QVERIFY(!form_->ValueEdit()->isReadOnly());
        QVERIFY(form_->Action("saveAction")->isEnabled());
        QCOMPARE(form_->Window().findChild<QTreeWidget*>("progressList")->topLevelItemCount(), 2);
        TypeText(form_->ValueEdit(), "!");
        QVERIFY(form_->LocalSet()->Modified);
        QVERIFY(script().errors.isEmpty());
    }

    // A long variable list goes in over several turns: every row, in order, once.
    void aLongVariableListComesInWhole() {
        constexpr int Variables = 20000;
        std::string english = "<?php\n";
        std::string local = "<?php\n";
        for (int i = 0; i < Variables; ++i) {
            english += "$v" + std::to_string(i) + " = array(\n'yes' => 'Yes',\n);\n";
            local += "$v" + std::to_string(i) + " = array(\n'yes' => 'Ja',\n);\n";
        }
        const QString bigEnglish = WriteLangFolder(*dir_, "BigEnglish", {{"big.php", english}});
        const QString big = WriteLangFolder(*dir_, "Big", {{"big.php", local}});
        gate_->Open();
        QVERIFY(form_->StartingOpener()({TOpenMode::Load, bigEnglish, big}));
        QVERIFY(form_->WaitForLoadEnd(60000));
        QVERIFY2(script().errors.isEmpty(), qPrintable(script().errors.join("; ")));
        const auto* variables = form_->Window().findChild<QListWidget*>("variableList");
        QCOMPARE(variables->count(), Variables);
        for (int row = 0; row < Variables; ++row) {
            QCOMPARE(variables->item(row)->text(), QString("v%1").arg(row));
        }
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Ja"));
    }

    // The sets and their first word show while the findings are made on another thread;
    // the editors take no edit until the findings are in, and then everything shows them.
    void theFirstWordShowsBeforeTheFindingsWhichFollow() {
        HoldGermanChecks();
        QSignalSpy ended(&form_->Window(), &TMainForm::loadEnded);
        QVERIFY(form_->Loading());
        QVERIFY(form_->ValueEdit()->isReadOnly());
        QVERIFY(form_->TranslatedCount()->text().isEmpty());
        QVERIFY(!form_->KeyList()->ItemMarks(1).Problem);
        QCOMPARE(ProblemCount(), QString("All (0)"));
        QCOMPARE(form_->LoadProgressBar()->text(), QString("Checking the translation"));
        TypeText(form_->ValueEdit(), "x");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Ja"));
        // Looking at the other word stays possible.
        form_->SelectWord("lang_common", "new");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("New"));
        QVERIFY(!form_->LocalSet()->Modified);

        checkGate_->Open();
        QVERIFY(form_->WaitForLoadEnd());
        QCOMPARE(ended.size(), 1);
        QCOMPARE(form_->TranslatedCount()->text(), QString("1 / 2 translated"));
        QVERIFY(form_->KeyList()->ItemMarks(1).Problem);
        QCOMPARE(ProblemCount(), QString("All (1)"));
        QCOMPARE(form_->ProgressList()->topLevelItemCount(), 2);
        QVERIFY(!form_->ValueEdit()->isReadOnly());
        form_->SelectWord("lang_common", "yes");
        form_->Trigger("nextProblemAction");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("New"));
        TypeText(form_->ValueEdit(), "Neu");
        QVERIFY(!form_->KeyList()->ItemMarks(1).Problem);
        QVERIFY(script().errors.isEmpty());
    }

    void closingWhileTheChecksRunDropsThem() {
        HoldGermanChecks();
        QSignalSpy ended(&form_->Window(), &TMainForm::loadEnded);
        QVERIFY(form_->Window().close());
        QCOMPARE(ended.size(), 1);
        QVERIFY(!form_->Loading());
        // The sets were in: they are the folders open.
        QString english;
        QString local;
        ReadLangPaths(english, local);
        QCOMPARE(local, german_);
        form_.reset();
    }

    // Another open while the checks run takes the checks' place; should it be cancelled,
    // the sets shown keep their findings.
    void aNewLoadWhileTheChecksRun_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("the new load goes through") << false;
        QTest::newRow("the new load cancelled") << true;
    }
    void aNewLoadWhileTheChecksRun() {
        QFETCH(bool, cancelled);
        HoldGermanChecks();
        auto newLoad = std::make_shared<TLoadGate>();
        form_->ObserveLoads(
            [newLoad](const MyParser::TLoadProgress& progress) { newLoad->Pass(progress); });
        QVERIFY(form_->StartingOpener()({TOpenMode::Load, english_, local_}));
        QVERIFY(newLoad->WaitReached());
        QVERIFY(form_->Loading());
        QVERIFY(form_->KeyList()->ItemMarks(1).Problem);
        QSignalSpy ended(&form_->Window(), &TMainForm::loadEnded);
        if (cancelled) {
            form_->Trigger("cancelLoadAction");
            QCOMPARE(ended.size(), 1);
            QCOMPARE(form_->LocalFolderEdit()->text(), german_);
            QCOMPARE(form_->TranslatedCount()->text(), QString("1 / 2 translated"));
            QVERIFY(form_->KeyList()->ItemMarks(1).Problem);
        } else {
            newLoad->Open();
            checkGate_->Open();
            QVERIFY(form_->WaitForLoadEnd());
            QCOMPARE(form_->LocalFolderEdit()->text(), local_);
            QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
            QCOMPARE(form_->TranslatedCount()->text(), QString("2 / 2 translated"));
            QVERIFY(!form_->KeyList()->ItemMarks(1).Problem);
        }
        QVERIFY(!form_->Loading());
        QVERIFY(!form_->ValueEdit()->isReadOnly());
        QVERIFY(script().errors.isEmpty());
    }

    void aLoadThatFailsIsShownAndLeavesTheWindowAsItWas() {
        const MyParser::TLangFiles* french = form_->LocalSet();
        // A file's name that is a dangling link cannot be read.
        QFile::link(german_ + "/missing-target", german_ + "/zz-broken.php");
        StartGermanLoad();
        gate_->Open();
        QVERIFY(form_->WaitForLoadEnd());
        QCOMPARE(script().errors.size(), 1);
        QVERIFY2(script().errors.first().contains("zz-broken.php"),
                 qPrintable(script().errors.first()));
        QCOMPARE(form_->LocalSet(), french);
        QCOMPARE(form_->LocalFolderEdit()->text(), local_);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Oui"));
        QVERIFY(!form_->ValueEdit()->isReadOnly());
    }

private:
    // Opens the German folder as the wizard does and waits until its load stands at the
    // gate.
    void StartGermanLoad() {
        QVERIFY(form_->StartingOpener()({TOpenMode::Load, english_, german_}));
        QVERIFY(gate_->WaitReached());
        // The progress is shown as the window's timer finds it.
        QTRY_VERIFY_WITH_TIMEOUT(form_->LoadProgressBar()->value() >= 1, 60000);
    }

    // Opens the German folder, its checks held at their start, and waits until its
    // sets are in the window.
    void HoldGermanChecks() {
        checkGate_ = std::make_shared<TLoadGate>();
        form_->ObserveChecks([gate = checkGate_](const MyParser::TLoadProgress& progress) {
            gate->Pass(progress);
        });
        gate_->Open();
        QVERIFY(form_->StartingOpener()({TOpenMode::Load, english_, german_}));
        // The checks start once the window has taken the sets in, which the events do.
        QTRY_VERIFY_WITH_TIMEOUT(checkGate_->Reached(), 60000);
        QCOMPARE(form_->LocalFolderEdit()->text(), german_);
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Ja"));
    }
    QString ProblemCount() const {
        return form_->Widget<QComboBox>("problemKindCombo")->itemText(0);
    }

    QString german_;
    std::shared_ptr<TLoadGate> gate_;
    std::shared_ptr<TLoadGate> checkGate_;
};

VERBILO_QTEST_MAIN(LoadingTest)
#include "LoadingTest.moc"
