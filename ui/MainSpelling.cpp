// The main window's spelling: the language of the local set and its remembered choice,
// the Spelling Language menu, the value editor's menu of suggestions, and Copy English.

#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Main.h"
#include "Settings.h"
#include "SpellHighlighter.h"
#include "ValueInput.h"

#include "Language.h"
#include "SpellChecks.h"
#include "Tokenizer.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <chrono>
#include <optional>

namespace {

// Looks straight into the QString's buffer without a copy, so the view holds only while text lives
// unchanged. Lengths and offsets count UTF-16 units: a character outside the basic plane counts as
// two.
std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()),
            static_cast<std::size_t>(text.size())};
}

QString FromU16(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

} // namespace

namespace {

// The spelling of one slice of a large set, well within a frame of the window's (figure 5:
// every frame of a load <= 100 ms apart).
constexpr auto SpellingSlice = std::chrono::milliseconds(30);

} // namespace

// Puts the session in its later-spelling mode for as long as this object lives; the destructor
// ends the mode however the scope is left, by an exception too.
TMainForm::TSpellingLater::TSpellingLater(TMainForm& form) : form_(form) {
    form_.session_.SetSpellingLater(true);
}

TMainForm::TSpellingLater::~TSpellingLater() {
    form_.session_.SetSpellingLater(false);
    // Whatever was put off is now spelled in slices by the timer, which CreateSpellingMenu must
    // have made by then.
    if (form_.session_.SpellingPending()) {
        form_.spellingTimer->start();
    }
}

// Runs on each timeout. A false from SpellSome means that nothing is left, so the timer stops;
// otherwise it fires again for the next slice.
void TMainForm::SpellNextSlice() {
    if (!session_.SpellSome(SpellingSlice)) {
        spellingTimer->stop();
    }
}

// Does all the pending spelling before it returns. The timer is stopped first, as its work is done
// here; an hour is in effect no limit, and the loop goes on should it run out.
void TMainForm::FinishSpelling() {
    spellingTimer->stop();
    while (session_.SpellSome(std::chrono::hours(1))) {
    }
}

void TMainForm::CreateSpellingMenu() {
    spellingTimer = new QTimer(this);
    // With an interval of zero the timer fires once the waiting events are handled, which lets
    // input and painting in between slices. It is not started here.
    spellingTimer->setInterval(0);
    connect(spellingTimer, &QTimer::timeout, this,
            [this] { RunHandler([this] { SpellNextSlice(); }); });
    spellingLanguageMenu = editMenu->addMenu(tr("&Spelling Language"));
    spellingLanguageMenu->setObjectName(QStringLiteral("spellingLanguageMenu"));
    // Dictionaries installed while the program runs show up the next time.
    connect(spellingLanguageMenu, &QMenu::aboutToShow, this,
            [this] { RunHandler([this] { FillSpellingMenu(); }); });
    FillSpellingMenu();
}

// Looks for dictionaries anew and rebuilds the menu from them. Dictionaries is replaced as a
// whole, so a pointer got from FindDictionary should not be kept across a call.
void TMainForm::FillSpellingMenu() {
    std::vector<std::string> folders;
    if (const QString own = ReadDictionaryFolder(); !own.isEmpty()) {
        folders.push_back(QFile::encodeName(own).toStdString());
    }
    for (std::string& folder : Spelling::StandardDictionaryFolders()) {
        folders.push_back(std::move(folder));
    }
    Dictionaries = Spelling::FindDictionaries(folders);

    // The items go with their group, and later: the item that the user chose may be the
    // one whose signal is still being handled.
    if (auto* old = spellingLanguageMenu->findChild<QActionGroup*>(QStringLiteral("SpellingItems"),
                                                                   Qt::FindDirectChildrenOnly)) {
        // The old group stays a child of the menu until the event loop deletes it. Without its
        // name, it cannot be mistaken for the new group if the menu is filled again before then.
        old->setObjectName(QString());
        old->deleteLater();
    }
    // This only takes the items off the menu: clear() deletes actions that the menu owns, and
    // these are owned by the group.
    spellingLanguageMenu->clear();
    auto* group = new QActionGroup(spellingLanguageMenu);
    group->setObjectName(QStringLiteral("SpellingItems"));
    // Notices and separators are made through this too: with the group as parent, each item goes
    // when the group does.
    auto add = [&](const QString& text) {
        auto* action = new QAction(text, group);
        spellingLanguageMenu->addAction(action);
        return action;
    };
    const Spelling::TDictionary* current =
        Spelling::FindDictionary(Dictionaries, SpellingLanguage);
    // The first cause that holds gives the one notice. An empty SpellingLanguage is the choice of
    // no spelling and needs none.
    if (!Spelling::SpellingAvailable()) {
        add(tr("Spell checking is not available"))->setEnabled(false);
    } else if (Dictionaries.empty()) {
        add(tr("No dictionaries installed"))->setEnabled(false);
    } else if (!SpellingLanguage.empty() && !current) {
        add(tr("No dictionary installed for %1").arg(QString::fromStdString(SpellingLanguage)))
            ->setEnabled(false);
    }
    auto choice = [&](const QString& text, const std::string& language, bool checked) {
        QAction* action = add(text);
        action->setCheckable(true);
        action->setChecked(checked);
        // The slot keeps its own copy of the language, since Dictionaries may have been refilled
        // by the time the item is clicked.
        connect(action, &QAction::triggered, this,
                [this, language] { RunHandler([&] { SetSpellingLanguage(language); }); });
    };
    // None is also checked when the chosen language has no dictionary: if "xx" is not installed,
    // the notice above names it and None bears the mark.
    choice(tr("&None"), std::string(), !current);
    for (const Spelling::TDictionary& dictionary : Dictionaries) {
        // A dictionary's name is data, shown as it is and without an access key: the
        // arrow keys reach it.
        choice(QString::fromStdString(dictionary.Name)
                   .replace(QLatin1Char('&'), QStringLiteral("&&")),
               dictionary.Name, current && current->Name == dictionary.Name);
    }
    add(QString())->setSeparator(true);
    QAction* folder = add(tr("Dictionary &Folder..."));
    connect(folder, &QAction::triggered, this, [this] {
        RunHandler([this] {
            const std::optional<QString> chosen = TDialogs::Current().BrowseFolder(
                this, tr("Folder of Hunspell dictionaries"), ReadDictionaryFolder());
            if (chosen) {
                // Written first, because ChooseSpellingLanguage reads the folder back through
                // FillSpellingMenu. SpellingChanged comes last, when the speller is settled.
                WriteDictionaryFolder(*chosen);
                ChooseSpellingLanguage();
                SpellingChanged();
            }
        });
    });
}

// Sets the language for the session's present local set and opens its speller; without a local set
// the language is empty. The words are not checked again here: that is left to SpellingChanged.
void TMainForm::ChooseSpellingLanguage() {
    FillSpellingMenu();
    std::string language;
    if (session_.Local()) {
        const QString folder = LocalFolder();
        std::optional<std::string> remembered;
        try {
            if (!folder.isEmpty()) {
                remembered = ReadSpellingLanguage(folder);
            }
        } catch (const std::exception& error) {
            // After the message a failed read counts as nothing remembered, and the language is
            // worked out from the sets.
            TDialogs::Current().ShowError(ErrorText(error));
        }
        // A remembered empty string is a choice as well, that of None, and is kept; only a missing
        // entry falls back to LanguageOf.
        language =
            remembered ? *remembered : MyParser::LanguageOf(*session_.Local(), session_.English());
    }
    SpellingLanguage = language;
    OpenSpeller();
}

// The choice is in force before it is written down. Without a local folder it still applies but is
// not remembered.
void TMainForm::SetSpellingLanguage(const std::string& language) {
    SpellingLanguage = language;
    OpenSpeller();
    SpellingChanged();
    if (session_.Local() && !LocalFolder().isEmpty()) {
        WriteSpellingLanguage(LocalFolder(), language);
    }
}

// Brings Speller in line with SpellingLanguage. Speller owns the object, while the highlighter and
// the session get bare pointers to it, so both are given null before it is destroyed. They keep
// null when there is no dictionary or it fails to open.
void TMainForm::OpenSpeller() {
    const Spelling::TDictionary* dictionary =
        Spelling::FindDictionary(Dictionaries, SpellingLanguage);
    // A speller already open under the same name is kept, and with it the words ignored during
    // this run.
    if (!dictionary || !Speller || Speller->Name() != dictionary->Name) {
        // Nothing may go on using the old one.
        valueHighlighter->SetSpeller(nullptr);
        session_.SetSpeller(nullptr);
        Speller.reset();
        if (dictionary) {
            try {
                auto speller = std::make_unique<Spelling::TSpeller>(*dictionary);
                for (const std::u16string& word : PersonalWords.Read()) {
                    speller->Accept(word);
                }
                // Taken over only once the personal words are in: if opening the dictionary or
                // reading the words throws, Speller stays null instead of half filled.
                Speller = std::move(speller);
            } catch (const std::exception& error) {
                TDialogs::Current().ShowError(ErrorText(error));
            }
        }
    }
    valueHighlighter->SetSpeller(Speller.get());
    session_.SetSpeller(Speller.get());
    // Moves the check mark to the new language. It comes last because it replaces Dictionaries,
    // where dictionary was looked up.
    FillSpellingMenu();
}

// Needed after a change of speller or of the words it accepts: OpenSpeller and Accept alone leave
// the findings, the key marks and the underlining as they were.
void TMainForm::SpellingChanged() {
    CheckLocalFiles();
    MarkKeys();
    valueHighlighter->rehighlight();
}

// Position and length count UTF-16 units of the whole document, where a line break is one unit.
// Suggestions pass the place of one word; CopyEnglish passes the whole value.
void TMainForm::ReplaceInValueEdit(int position, int length, const QString& text) {
    QTextCursor cursor(valueEdit->document());
    cursor.setPosition(position);
    // Keeping the anchor selects the old text, which insertText then replaces: position 4 and
    // length 3 select units 4 to 6.
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    // Mended as typed text is: apostrophes escaped, what the code page lacks left out.
    const Session::TMendedText mended = session_.MendInput(
        text.toStdU16String(), BackslashesBefore(*valueEdit->document(), position));
    for (const std::u16string& character : mended.Refused) {
        RefusedInput << QString::fromStdU16String(character);
    }
    // A whole insertion is a step of the history apart from the typing around it.
    session_.EndTyping();
    cursor.insertText(QString::fromStdU16String(mended.Text));
    session_.EndTyping();
    // After the insertion this cursor stands behind the new text, so the caret goes there.
    valueEdit->setTextCursor(cursor);
}

// The menu and the items added to it are gone when this method returns, so PopupMenu has to last
// until the user is done with the menu.
void TMainForm::ValueEditContextMenu(const QPoint& pos) {
    std::unique_ptr<QMenu> menu(valueEdit->createStandardContextMenu());
    menu->setObjectName(QStringLiteral("ValueEditMenu"));
    // Qt's own editing items leave these two without an access key; the shortcut after the
    // tab stays.
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        // The tab is kept with the shortcut: "Delete", tab, "Del" gives tab and "Del", ready to
        // follow the new label.
        const QString shortcut = text.contains(QLatin1Char('\t'))
                                     ? text.mid(text.indexOf(QLatin1Char('\t')))
                                     : QString();
        // Recognised by object name, since the text varies with the language of Qt's translation.
        if (action->objectName() == QLatin1String("edit-delete")) {
            action->setText(tr("&Delete") + shortcut);
        } else if (action->objectName() == QLatin1String("select-all")) {
            action->setText(tr("Select &All") + shortcut);
        }
    }
    if (Speller && session_.CurrentWord() && !valueEdit->isReadOnly()) {
        const QTextCursor at = valueEdit->cursorForPosition(pos);
        const QTextBlock block = at.block();
        const QString text = block.text();
        const QString english = englishValueEdit->toPlainText();
        const auto column = static_cast<std::size_t>(at.positionInBlock());
        for (const Spelling::TMisspelling& m :
             Spelling::Misspellings(*Speller, View(text), View(english))) {
            // Both ends count as in the word: with Start 5 and Length 4, columns 5 to 9 match, so
            // a click just behind the last letter still finds it.
            if (column < m.Start || column > m.Start + m.Length) {
                continue;
            }
            // Misspellings saw only this block's text, so its offsets are moved to the document's:
            // a block at 20 and a Start of 5 give 25.
            const int start = block.position() + static_cast<int>(m.Start);
            const int length = static_cast<int>(m.Length);
            QList<QAction*> items;
            for (const std::u16string& suggestion : Speller->Suggest(m.Word, 8)) {
                auto* item = new QAction(FromU16(suggestion), menu.get());
                const QString replacement = FromU16(suggestion);
                connect(item, &QAction::triggered, this, [this, start, length, replacement] {
                    RunHandler([&] { ReplaceInValueEdit(start, length, replacement); });
                });
                items << item;
            }
            if (items.isEmpty()) {
                auto* none = new QAction(tr("No Suggestions"), menu.get());
                none->setEnabled(false);
                items << none;
            }
            auto* separator = new QAction(menu.get());
            separator->setSeparator(true);
            auto* add = new QAction(tr("Add to Dictio&nary"), menu.get());
            auto* ignore = new QAction(tr("&Ignore"), menu.get());
            // Copied for the slots, which run after the loop and its m are gone.
            const std::u16string word = m.Word;
            connect(add, &QAction::triggered, this, [this, word] {
                RunHandler([&] {
                    // The word goes to both: the stored list serves spellers opened later, as
                    // OpenSpeller reads it only when making one, and Accept serves the one in use.
                    PersonalWords.Add(word);
                    Speller->Accept(word);
                    SpellingChanged();
                });
            });
            connect(ignore, &QAction::triggered, this, [this, word] {
                RunHandler([&] {
                    // For this run only: the dictionary takes it until the program ends.
                    Speller->Accept(word);
                    SpellingChanged();
                });
            });
            auto* after = new QAction(menu.get());
            after->setSeparator(true);
            items << separator << add << ignore << after;
            // The new items go above Qt's own. In an empty menu value(0) is null, and
            // insertActions then appends them.
            menu->insertActions(menu->actions().value(0), items);
            break;
        }
    }
    TDialogs::Current().PopupMenu(*menu, valueEdit->viewport()->mapToGlobal(pos));
}

// Puts the English editor's text in place of the whole value by way of ReplaceInValueEdit, so it
// is mended like typed text and stands as its own step in the history.
void TMainForm::CopyEnglish() {
    if (!session_.CurrentWord() || valueEdit->isReadOnly()) {
        TDialogs::Current().Beep();
        return;
    }
    // characterCount includes the closing paragraph separator that even an empty document has: an
    // empty value gives 1 - 1 = 0, and "abc" gives 3.
    const int length = static_cast<int>(valueEdit->document()->characterCount()) - 1;
    ReplaceInValueEdit(0, length, englishValueEdit->toPlainText());
}
