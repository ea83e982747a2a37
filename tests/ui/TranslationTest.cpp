// The window in the user's language, here French (LANG=fr_FR.UTF-8): the program's own
// texts and Qt's standard buttons are translated, the log's report is not.

#include "Translations.h"
#include "UiTestSupport.h"
#include "WizardForms.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

using namespace verbilo::test;

// Needs a French locale in the environment. The tests share no window: each makes its own, and
// those that write files also make their own folder.
class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests; if it fails, Qt Test skips them all, so a wrong locale is
    // reported once and not as a row of texts that differ.
    void initTestCase() {
        QCOMPARE(QLocale().language(), QLocale::French);
        // The main function loads the translations too but drops the result; here a failed load is
        // noticed.
        QVERIFY(LoadTranslations(QLocale(), {QStringLiteral(VERBILO_TRANSLATIONS_DIR)}));
    }

    void captionsAndStandardButtonsAreFrench() {
        TWindowDriver form;
        QCOMPARE(form.FileMenu()->title(), QString("&Fichier"));
        QCOMPARE(form.RecentMenu()->title(), QString("&Récents"));
        QCOMPARE(form.Action("saveAction")->text(), QString("&Enregistrer"));
        TWizardForm wizard(&form.Window(), form.Opener());
        QCOMPARE(wizard.windowTitle(), QString("Assistant"));
        QCOMPARE(wizard.CloseBtn->text(), QString("Annuler"));

        // The box is never shown: its standard buttons exist with their texts as soon as they are
        // set. "Annuler" here has to come from Qt's own translation, not from the program's.
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString("Annuler"));
    }

    void everyMenuItemHasAnAccessKeyOfItsOwnInFrench() {
        TempDir dir;
        KeepSettingsIn(dir);
        TWindowDriver form;
        // Makes sure that the menus really are French before their keys are checked; otherwise the
        // English ones could pass in their place.
        QCOMPARE(form.MainMenu()->actions().at(1)->text(), QString("É&dition"));
        // The tabs are collected because Alt with a letter reaches them as well as the menu
        // titles, so the two must not share a key.
        QStringList tabs;
        for (int tab = 0; tab < form.Pages()->count(); ++tab) {
            tabs << form.Pages()->tabText(tab);
        }
        const QStringList faults = AccessKeyFaults(*form.MainMenu(), tabs, Dictionaries(form));
        // The message joins all faults, so one run shows every key to change.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void countsTakeTheFrenchPluralForms_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("status");
        QTest::newRow("one") << 1 << "1 fichier enregistré";
        QTest::newRow("two") << 2 << "2 fichiers enregistrés";
    }
    void countsTakeTheFrenchPluralForms() {
        QFETCH(int, files);
        QFETCH(QString, status);
        TempDir dir;
        KeepSettingsIn(dir);
        // Builds a file with the single word 'yes' in the array named, such as $lang_a.
        auto php = [](const char* variable) {
            return std::string("<?php\n$") + variable + " = array(\n'yes' => 'Oui',\n);\n";
        };
        // Each file has a variable of its own, so editing a word of one variable changes exactly
        // one file.
        const QString french =
            WriteLangFolder(dir, "French", {{"a.php", php("lang_a")}, {"b.php", php("lang_b")}});
        TScriptedDialogs dialogs;
        TWindowDriver form;
        form.SkipStartWizard();
        // The same folder serves as English and as local, as only the number of files saved
        // matters here.
        QVERIFY(form.Open({TOpenMode::Load, french, french}));
        for (const char* variable : {"lang_a", "lang_b"}) {
            // Counts down over the variables: with 1, lang_a is edited and lang_b finds 0 and is
            // left alone; with 2, both are edited. That makes as many changed files as the row
            // asks for.
            if (files-- > 0) {
                form.SelectWord(variable, "yes");
                TypeText(form.ValueEdit(), "!");
            }
        }
        form.Trigger("saveAction");
        QCOMPARE(form.StatusMessage(), status);
    }

    // The log is the report that the command line and files also carry: it stays as it
    // is in every language.
    void reportInTheLogStaysEnglish() {
        // "old" is only in the French folder and "new" only in the English one, so each section of
        // the report gets one entry. Both words stand on the fourth line of their file, after the
        // opening tag, the array's line and 'yes'.
        TempDir dir;
        KeepSettingsIn(dir);
        const QString english = WriteLangFolder(dir, "English",
                                                {{"common.php", "<?php\n$lang_common = array(\n"
                                                                "'yes' => 'Yes',\n"
                                                                "'new' => 'New',\n);\n"}});
        const QString french = WriteLangFolder(dir, "French",
                                               {{"common.php", "<?php\n$lang_common = array(\n"
                                                               "'yes' => 'Oui',\n"
                                                               "'old' => 'Vieux',\n);\n"}});
        TScriptedDialogs dialogs;
        TWindowDriver form;
        form.SkipStartWizard();
        QVERIFY(form.Open({TOpenMode::Load, english, french}));
        QCOMPARE(form.LogEdit()->toPlainText(), QString("--------- deprecated words ---------\n"
                                                        "\n"
                                                        "common.php Line:4 : lang_common=>old\n"
                                                        "\n"
                                                        "--------- New words ---------\n"
                                                        "\n"
                                                        "common.php Line:4 : lang_common=>new"));
    }
};

VERBILO_QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
