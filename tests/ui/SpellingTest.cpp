// Spelling in the window: the underlines and marks of the editors, the value editor's
// menu of suggestions, Add to Dictionary and Ignore, the Spelling Language menu, and
// Copy English.

#include "UiTestSupport.h"

#include "SpellHighlighter.h"
#include "Speller.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

using namespace verbilo::test;

namespace {

const std::vector<std::pair<std::string, std::string>> EnglishFiles = {
    {"common.php", "<?php\n$lang_common = array(\n"
                   "'lang_identifier' => 'en',\n"
                   "'Reply' => 'Reply to the discussion',\n"
                   "'Posts' => '%s posts by <b>PunBB</b>',\n"
                   "'Fine' => 'It\\'s fine',\n"
                   ");\n"}};

const std::vector<std::pair<std::string, std::string>> FrenchFiles = {
    {"common.php", "<?php\n$lang_common = array(\n"
                   "'lang_identifier' => 'fr',\n"
                   "'Reply' => 'Répondre à la dicussion',\n"
                   "'Posts' => '%s messages par <b>PunBB</b> &amp; l\\'équipe',\n"
                   "'Fine' => 'Bien',\n"
                   ");\n"}};

// The pieces of edit's first block whose format answers true to has, in order.
template <class Has> QStringList Formatted(const QPlainTextEdit* edit, Has has) {
    const QTextBlock block = edit->document()->firstBlock();
    QStringList pieces;
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (has(range.format)) {
            pieces << block.text().mid(range.start, range.length);
        }
    }
    // Neighbouring ranges of one format are one piece.
    return pieces;
}

QStringList Underlined(const QPlainTextEdit* edit) {
    QStringList words;
    const QTextBlock block = edit->document()->firstBlock();
    int start = -1;
    const QString text = block.text();
    auto underlinedAt = [&](int i) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (i >= range.start && i < range.start + range.length &&
                range.format.underlineStyle() == QTextCharFormat::WaveUnderline &&
                range.format.underlineColor() == QColor(Qt::red)) {
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i <= text.size(); ++i) {
        const bool on = i < text.size() && underlinedAt(i);
        if (on && start < 0) {
            start = i;
        } else if (!on && start >= 0) {
            words << text.mid(start, i - start);
            start = -1;
        }
    }
    return words;
}

QStringList Marked(const QPlainTextEdit* edit) {
    return Formatted(edit, [](const QTextCharFormat& f) {
        return f.foreground().color() == TSpellHighlighter::MarkupColour();
    });
}

// Opens the value editor's menu on the first occurrence of word.
void MenuOn(TWindowDriver& form, const QString& word) {
    QTextCursor cursor(form.ValueEdit()->document());
    cursor.setPosition(static_cast<int>(form.ValueEdit()->toPlainText().indexOf(word)) + 1);
    const QPoint pos = form.ValueEdit()->cursorRect(cursor).center();
    emit form.ValueEdit()->customContextMenuRequested(pos);
}

QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            // As the user reads them, without the access keys' marks.
            texts << QString(action->text()).remove(QLatin1Char('&')) +
                         (action->isEnabled() ? "" : " (off)") + (action->isChecked() ? " *" : "");
        }
    }
    return texts;
}

} // namespace

class SpellingTest : public QObject, protected TWindowSuite {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!Spelling::SpellingAvailable()) {
            QSKIP("built without Hunspell");
        }
    }
    void init() {
        SetUpFolders(FrenchFiles, EnglishFiles);
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir_->MakeDir("config")));
        Open();
    }
    void cleanup() { TearDown(); }

    void misspelledWordsAreUnderlinedAndMarksColoured() {
        // GIVEN a French set: its first word shown, one word misspelled.
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Répondre à la dicussion"));
        QCOMPARE(Underlined(form_->ValueEdit()), QStringList{"dicussion"});
        // Typing checks again as it goes.
        form_->ValueEdit()->setFocus();
        form_->ValueEdit()->moveCursor(QTextCursor::End);
        TypeText(form_->ValueEdit(), " erreurr");
        QCOMPARE(Underlined(form_->ValueEdit()), QStringList({"dicussion", "erreurr"}));
        // The finding joins the checks: the key is marked, with the word.
        QVERIFY(form_->KeyList()->ItemMarks(1).Problem);
        QVERIFY2(form_->KeyList()->ItemMarks(1).Note.contains("spelling: \"erreurr\""),
                 qPrintable(form_->KeyList()->ItemMarks(1).Note));

        // Placeholders, tags, entities and escapes in their colour in both editors; the
        // words of the English text (PunBB) and the elided article are no misspellings.
        form_->SelectWord("lang_common", "Posts");
        QCOMPARE(Marked(form_->ValueEdit()), QStringList({"%s", "<b>", "</b>", "&amp;", "\\'"}));
        QCOMPARE(Marked(form_->EnglishValueEdit()), QStringList({"%s", "<b>", "</b>"}));
        QVERIFY(Underlined(form_->ValueEdit()).isEmpty());
        QVERIFY(Underlined(form_->EnglishValueEdit()).isEmpty());
    }

    void rightToLeftTextIsUnderlinedWhereItsWordIs() {
        form_->ValueEdit()->setLayoutDirection(Qt::RightToLeft);
        QTextOption option = form_->ValueEdit()->document()->defaultTextOption();
        option.setTextDirection(Qt::RightToLeft);
        form_->ValueEdit()->document()->setDefaultTextOption(option);
        form_->ValueEdit()->setPlainText("שלום dicussion");
        QCOMPARE(Underlined(form_->ValueEdit()), QStringList({"שלום", "dicussion"}));
    }

    void aSuggestionReplacesTheWordAsTyping() {
        (*dialogs_)->menuChoices = {"discussion"};
        MenuOn(*form_, "dicussion");
        QCOMPARE((*dialogs_)->menus.size(), 1);
        QVERIFY2((*dialogs_)->menus[0].startsWith("discussion|"),
                 qPrintable((*dialogs_)->menus[0]));
        QVERIFY((*dialogs_)->menus[0].contains("|Add to Dictio&nary|&Ignore|"));
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Répondre à la discussion"));
        QCOMPARE(form_->CurrentWord()->Value.str(), std::string("Répondre à la discussion"));
        QVERIFY(form_->CurrentWord()->Modified);
        QVERIFY(form_->LocalSet()->Modified);
        QVERIFY(Underlined(form_->ValueEdit()).isEmpty());
        QVERIFY(!form_->KeyList()->ItemMarks(1).Problem);
        // Undo takes the suggestion back as one step.
        form_->ValueEdit()->undo();
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Répondre à la dicussion"));

        // The whole word is replaced, its escape too.
        form_->ValueEdit()->setPlainText("Vous n\\'avze");
        (*dialogs_)->menuChoices = {"n’avez"};
        MenuOn(*form_, "avze");
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("Vous n’avez"));

        // On a word spelled right, only the editing items.
        (*dialogs_)->menuChoices = {"nothing"};
        MenuOn(*form_, "Vous");
        QVERIFY(!(*dialogs_)->menus.last().contains("Add to Dictio&nary"));
    }

    void eachItemOfTheEditorsMenuHasAnAccessKeyOfItsOwn() {
        // A selection, so that every editing item can be chosen.
        form_->ValueEdit()->selectAll();
        (*dialogs_)->menuChoices = {"nothing"};
        MenuOn(*form_, "dicussion");
        QCOMPARE((*dialogs_)->menus.size(), 1);
        // The suggestions before "Add to Dictionary" are words, not commands.
        QStringList items = (*dialogs_)->menus[0].split('|');
        const auto commands = std::find_if(items.begin(), items.end(), [](const QString& item) {
            return item.startsWith("Add to Dictio");
        });
        QVERIFY(commands != items.end());
        items.erase(items.begin(), commands);
        QVERIFY2(items.size() >= 6, qPrintable(items.join('|')));
        const QStringList faults = CaptionAccessKeyFaults(items);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void addToDictionaryKeepsTheWordAndIgnoreForTheRunOnly() {
        (*dialogs_)->menuChoices = {"Add to Dictio&nary"};
        MenuOn(*form_, "dicussion");
        QVERIFY(Underlined(form_->ValueEdit()).isEmpty());
        QVERIFY(!form_->KeyList()->ItemMarks(1).Problem);
        QCOMPARE(ReadBytes(*dir_ / "config/Verbilo/personal-words.txt"),
                 std::string("dicussion\n"));

        form_->ValueEdit()->setPlainText("Bonjuor");
        (*dialogs_)->menuChoices = {"&Ignore"};
        MenuOn(*form_, "Bonjuor");
        QVERIFY(Underlined(form_->ValueEdit()).isEmpty());
        QCOMPARE(ReadBytes(*dir_ / "config/Verbilo/personal-words.txt"),
                 std::string("dicussion\n"));

        // A new window: the added word is still right, the ignored one is not.
        Open();
        QVERIFY(Underlined(form_->ValueEdit()).isEmpty());
        form_->ValueEdit()->setPlainText("dicussion Bonjuor");
        QCOMPARE(Underlined(form_->ValueEdit()), QStringList{"Bonjuor"});
    }

    void nextProblemStopsAtAMisspelledWord() {
        form_->SelectWord("lang_common", "Posts");
        form_->Action("nextProblemAction")->trigger();
        QCOMPARE((*dialogs_)->beeps, 1); // nothing after
        form_->SelectWord("lang_common", "lang_identifier");
        form_->Action("nextProblemAction")->trigger();
        QCOMPARE(form_->WordNameEdit()->text(), QString("lang_common\\Reply"));
    }

    void spellingLanguageMenuChoosesAndRemembers() {
        QMenu* menu = form_->SpellingLanguageMenu();
        emit menu->aboutToShow();
        const QStringList items = MenuTexts(menu);
        QVERIFY2(items.contains("fr_FR") && items.contains("en_US") && items.contains("None"),
                 qPrintable(items.join(", ")));
        // The identifier "fr" picks fr_FR... or the plain "fr" dictionary where the
        // system has one: the French package installs both.
        QVERIFY2(items.contains("fr *") || items.contains("fr_FR *"),
                 qPrintable(items.join(", ")));

        // None: nothing underlined, no spelling findings; remembered for the folder.
        Trigger(menu, "None");
        QVERIFY(Underlined(form_->ValueEdit()).isEmpty());
        QVERIFY(!form_->KeyList()->ItemMarks(1).Problem);
        Open();
        QVERIFY(Underlined(form_->ValueEdit()).isEmpty());
        QVERIFY(MenuTexts(form_->SpellingLanguageMenu()).contains("None *"));

        Trigger(form_->SpellingLanguageMenu(), "en_US");
        QCOMPARE(Underlined(form_->ValueEdit()).join(","), QString("Répondre,à,dicussion"));
    }

    void choosingALanguageLeavesTheShownWordAsItWas() {
        // English changed since the previous release: a word that an edit would mark
        // reviewed, and that must not be marked when only its underlines change.
        form_->SetPreviousEnglishSet(MyParser::TLangFiles::FromBytes(
            {{"common.php", "<?php\n$lang_common = array(\n'Reply' => 'Reply',\n);\n"}}));
        form_->Refresh();
        form_->SelectWord("lang_common", "Reply");
        auto englishChanged = [&] {
            for (const MyParser::TFinding* finding :
                 form_->Checks().FindingsOf(form_->CurrentWord())) {
                if (std::string_view(finding->Check) == MyParser::CheckName::EnglishChanged) {
                    return true;
                }
            }
            return false;
        };
        QVERIFY(englishChanged());
        for (const char* language : {"en_US", "None", "fr_FR"}) {
            Trigger(form_->SpellingLanguageMenu(), language);
            QVERIFY2(!form_->CurrentWord()->Modified, language);
            QVERIFY2(!form_->LocalSet()->Modified, language);
            QVERIFY2(form_->LocalSet()->ReviewMarks.Empty(), language);
            QVERIFY2(englishChanged(), language);
        }
    }

    void aLanguageWithoutDictionaryIsSaidAndUnderlinesNothing() {
        auto files = FrenchFiles;
        files[0].second.replace(files[0].second.find("'fr'"), 4, "'xx'");
        form_.reset();
        local_ = WriteLangFolder(*dir_, "xx", files);
        Open();
        QVERIFY((*dialogs_)->errors.isEmpty());
        QVERIFY(!form_->Speller());
        QVERIFY(Underlined(form_->ValueEdit()).isEmpty());
        QVERIFY(!form_->KeyList()->ItemMarks(1).Problem);
        QCOMPARE(MenuTexts(form_->SpellingLanguageMenu()).value(0),
                 QString("No dictionary installed for xx (off)"));
    }

    void copyEnglishTypesTheEnglishText() {
        form_->SelectWord("lang_common", "Fine");
        QTest::keyClick(&form_->Window(), Qt::Key_B, Qt::ControlModifier);
        // Its escaped apostrophe stays escaped once, as typed text would be.
        QCOMPARE(form_->ValueEdit()->toPlainText(), QString("It\\'s fine"));
        QCOMPARE(form_->CurrentWord()->Value.str(), std::string("It\\'s fine"));
        QVERIFY(form_->CurrentWord()->Modified);
        // The check sees it at once: the text is the English one.
        QVERIFY(form_->Checks().IsUntranslated(form_->CurrentWord()));
    }

    void theSpellingOfALoadComesInAfterItAsTheWholeCheckFindsIt() {
        // A load as the wizard starts it: its spelling joins a slice a turn once the sets
        // are in.
        QVERIFY(form_->StartingOpener()({TOpenMode::Load, english_, local_}));
        QVERIFY(form_->WaitForLoadEnd());
        QTRY_VERIFY_WITH_TIMEOUT(!form_->Session().SpellingPending(), 60000);
        const QStringList sliced = AllFindings();
        QVERIFY2(sliced.join('\n').contains("spelling: \"dicussion\""),
                 qPrintable(sliced.join('\n')));
        form_->SelectWord("lang_common", "Reply");
        QVERIFY(form_->KeyList()->ItemMarks(1).Problem);
        form_->Session().CheckAll();
        QCOMPARE(AllFindings(), sliced);
        QVERIFY((*dialogs_)->errors.isEmpty());
    }

private:
    // Every finding of the local set, and each file's count of them.
    QStringList AllFindings() const {
        QStringList lines;
        const MyParser::TCheckResult& checks = form_->Checks();
        for (const MyParser::TLangFile* file : *form_->LocalSet()) {
            for (const MyParser::TVariableItem* variable : file->Variables) {
                for (const MyParser::TWordItem* word : *variable) {
                    for (const MyParser::TFinding* finding : checks.FindingsOf(word)) {
                        lines << QString::fromStdString(word->Key.str() + " " + finding->Check +
                                                        ": " + finding->Detail);
                    }
                }
            }
        }
        for (const MyParser::TFileProgress& file : checks.Progress) {
            lines << QString::fromStdString(file.FileName) + QString(" %1").arg(file.Findings);
        }
        return lines;
    }
    void Open() {
        form_.reset();
        form_ = OpenMainForm(local_, english_);
        form_->SetEnglishFolder(english_);
        form_->SetLocalFolder(local_);
        // With the folder in its box, as a load leaves it, for the remembered language.
        form_->Refresh();
        form_->SelectWord("lang_common", "Reply");
    }
    static void Trigger(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions()) {
            if (QString(action->text()).remove(QLatin1Char('&')) == text) {
                action->trigger();
                return;
            }
        }
        QFAIL(qPrintable("no item " + text));
    }
};

VERBILO_QTEST_MAIN(SpellingTest)
#include "SpellingTest.moc"
