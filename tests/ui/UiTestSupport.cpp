/*
 * Puts scripted dialogs in place of the real ones, writes language folders into a temporary folder
 * and opens a main window on them. A TScriptedDialogs shares one TDialogScript with the TScript it
 * installs: the test queues answers in it and reads there what was asked. A dialog that needs an
 * answer and finds its queue empty behaves as if cancelled and is noted as unexpected, which
 * TearDown turns into a failure. A suite therefore calls SetUpFolders, then OpenMainForm, and
 * TearDown at the end. The access key checks stand apart: they gather faults as text, so that a
 * test can report them all at once.
 */
#include "UiTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include <map>

namespace verbilo::test {

namespace {

// The methods that need an answer work alike: they record the request, then take the front of
// their own queue. Recording comes first, so a request without an answer can still be read in the
// script. Messages, errors and beeps need no answer and are never unexpected.
class TScript final : public TDialogs {
public:
    explicit TScript(std::shared_ptr<TDialogScript> script) : script_(std::move(script)) {}

    TAnswer Ask(QWidget*, const QString& text, const QString& caption) override {
        script_->questions << caption + ": " + text;
        if (script_->answers.empty()) {
            script_->unexpected << "Ask " + text;
            return TAnswer::Cancel;
        }
        const TAnswer answer = script_->answers.front();
        script_->answers.pop_front();
        return answer;
    }

    // On entry text holds the preset, which is recorded before an answer replaces it. False comes
    // back in two cases: the queue is empty, which is also unexpected, or the test queued nothing
    // as a deliberate Cancel. In both cases text stays as it was.
    bool InputQuery(const QString& caption, const QString& prompt, QString& text) override {
        script_->queries << caption + ": " + prompt + ": " + text;
        if (script_->inputs.empty()) {
            script_->unexpected << "InputQuery " + caption;
            return false;
        }
        // Copied, not referenced, because pop_front destroys the element.
        const std::optional<QString> input = script_->inputs.front();
        script_->inputs.pop_front();
        if (!input) {
            return false;
        }
        text = *input;
        return true;
    }

    void ShowMessage(const QString& text) override { script_->messages << text; }
    void ShowError(const QString& text) override { script_->errors << text; }

    std::optional<QString> BrowseFolder(QWidget*, const QString& title,
                                        const QString& startFolder) override {
        script_->browsed << title + ": " + startFolder;
        if (script_->folders.empty()) {
            script_->unexpected << "BrowseFolder " + title;
            return std::nullopt;
        }
        const std::optional<QString> folder = script_->folders.front();
        script_->folders.pop_front();
        return folder;
    }

    std::optional<QString> ChooseItem(QWidget*, const QString& caption, const QString& prompt,
                                      const QStringList& items, int current) override {
        // value() gives an empty string for an index outside the list, such as -1, where
        // operator[] would be an error. Items a and b with current 1 are recorded as "caption:
        // prompt: a|b: b".
        script_->offered << caption + ": " + prompt + ": " + items.join('|') + ": " +
                                items.value(current);
        if (script_->choices.empty()) {
            script_->unexpected << "ChooseItem " + caption;
            return std::nullopt;
        }
        const std::optional<QString> choice = script_->choices.front();
        script_->choices.pop_front();
        return choice;
    }

    // Opening and saving take from the same queue, so a test lists its files in the order the
    // dialogs come up. Opening has no suggested file, so its record ends after "title: ".
    std::optional<QString> OpenFileName(QWidget*, const QString& title, const QString&) override {
        return File(title, QString());
    }

    std::optional<QString> SaveFileName(QWidget*, const QString& title, const QString& suggested,
                                        const QString&) override {
        return File(title, suggested);
    }

    bool ConfirmPreview(QWidget*, const QString& caption, const QString& text, const QStringList&,
                        const QList<QStringList>& rows) override {
        // The caption and text make one entry and each row another, so a preview of two rows adds
        // three entries. The column headers are not recorded.
        script_->previews << caption + ": " + text;
        for (const QStringList& row : rows) {
            script_->previews << row.join(" | ");
        }
        if (script_->confirms.empty()) {
            script_->unexpected << "ConfirmPreview " + caption;
            return false;
        }
        const bool confirmed = script_->confirms.front();
        script_->confirms.pop_front();
        return confirmed;
    }

    void Beep() override { ++script_->beeps; }

    // Only enabled items are recorded, so a test can also check what the menu does not offer.
    QAction* PopupMenu(QMenu& menu, const QPoint&) override {
        QStringList items;
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator() && action->isEnabled()) {
                items << action->text();
            }
        }
        script_->menus << items.join(QLatin1Char('|'));
        if (script_->menuChoices.empty()) {
            script_->unexpected << "PopupMenu " + items.join(QLatin1Char('|'));
            return nullptr;
        }
        const QString choice = script_->menuChoices.front();
        script_->menuChoices.pop_front();
        for (QAction* action : menu.actions()) {
            // The choice must equal the item's text exactly, including any "&". One that is not
            // there or is disabled is used up and triggers nothing.
            if (action->text() == choice && action->isEnabled()) {
                // A real popup triggers the chosen action as well as returning it, so the script
                // does both.
                action->trigger();
                return action;
            }
        }
        return nullptr; // the menu closed without a choice
    }

private:
    std::optional<QString> File(const QString& title, const QString& suggested) {
        script_->fileDialogs << title + ": " + suggested;
        if (script_->files.empty()) {
            script_->unexpected << "File dialog " + title;
            return std::nullopt;
        }
        const std::optional<QString> file = script_->files.front();
        script_->files.pop_front();
        return file;
    }

    // Shared with TScriptedDialogs, so the script lives until both of them are gone.
    std::shared_ptr<TDialogScript> script_;
};

} // namespace

TScriptedDialogs::TScriptedDialogs() : script_(std::make_shared<TDialogScript>()) {
    TDialogs::Install(std::make_unique<TScript>(script_));
}

TScriptedDialogs::~TScriptedDialogs() {
    TDialogs::Install(nullptr);
}

QString WriteLangFolder(const TempDir& dir, const std::string& name,
                        const std::vector<TFileText>& files) {
    // TempDir works with byte strings; decodeName turns the path into a QString by the rules for
    // file names.
    return QFile::decodeName(QByteArray::fromStdString(dir.WriteFolder(name, files)));
}

// Call this before the window is made: setPath does not affect QSettings objects that already
// exist. Both settings hold for the whole process, until the next call replaces them.
void KeepSettingsIn(const TempDir& dir) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QFile::decodeName(QByteArray::fromStdString(dir.MakeDir("settings"))));
    // The translation memory too.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir.MakeDir("data")));
}

std::unique_ptr<TWindowDriver> OpenMainForm(const QString& localFolder,
                                            const QString& englishFolder) {
    auto form = std::make_unique<TWindowDriver>();
    // Comes before the loads and show(), so the wizard cannot get in the way of the test.
    form->SkipStartWizard();
    form->LoadLocal(localFolder);
    form->LoadEnglish(englishFolder);
    form->Refresh();
    form->Window().show();
    // Keyboard focus is only given in an active window, so tests that check the focus widget
    // depend on this wait. A failure only warns, as other tests can do without it.
    if (!QTest::qWaitForWindowActive(&form->Window())) {
        qWarning("the main window did not become active");
    }
    return form;
}

void TWindowSuite::SetUpFolders(const std::vector<TFileText>& localFiles,
                                const std::vector<TFileText>& englishFiles,
                                const std::string& localName, const std::string& englishName) {
    dir_ = std::make_unique<TempDir>();
    KeepSettingsIn(*dir_);
    local_ = WriteLangFolder(*dir_, localName, localFiles);
    // Without English files no folder is written and english_ keeps the value it had.
    if (!englishFiles.empty()) {
        english_ = WriteLangFolder(*dir_, englishName, englishFiles);
    }
    // The former object must be gone by now, as TearDown sees to: its destructor, run after this
    // one's constructor, would remove the dialogs just installed.
    dialogs_ = std::make_unique<TScriptedDialogs>();
}

// The window goes first, while the scripted dialogs can still answer it. The list is copied before
// its script is freed, and the check comes last because a failing QVERIFY2 returns at once and
// would skip the lines after it. dialogs_ is null if the setup did not get that far.
void TWindowSuite::TearDown() {
    form_.reset();
    const QStringList unexpected = dialogs_ ? script().unexpected : QStringList();
    dialogs_.reset();
    dir_.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join("; ")));
}

std::string TWindowSuite::LocalPath(const std::string& name) const {
    return local_.toStdString() + "/" + name;
}

QStringList Entries(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        texts << list->item(row)->text();
    }
    return texts;
}

namespace {

// The character after the first single "&" of caption, in lower case; none without one.
QChar MarkedKey(const QString& caption) {
    // A doubled "&" is a literal one and is stepped over as a pair: "Save && &Exit" gives "e".
    // Stopping one short of the end keeps caption[i + 1] in range when the caption ends in "&".
    for (qsizetype i = 0; i + 1 < caption.size(); i += caption[i] == QLatin1Char('&') ? 2 : 1) {
        if (caption[i] == QLatin1Char('&') && caption[i + 1] != QLatin1Char('&')) {
            return caption[i + 1].toLower();
        }
    }
    return {};
}

// The faults among captions, which share one set of keys, each named under place.
void CaptionFaults(const QString& place, const QStringList& captions, QStringList& faults) {
    // Maps each key to the first caption that uses it. emplace does not replace an entry, so of
    // "&Save", "&Send" and "&Sort" the last two are both reported against "&Save".
    std::map<QChar, QString> owners;
    for (const QString& caption : captions) {
        const QChar key = MarkedKey(caption);
        if (key.isNull()) {
            faults << place + caption + ": no access key";
        } else if (const auto [owner, fresh] = owners.emplace(key, caption); !fresh) {
            faults << place + caption + ": " + key + " also marks " + owner->second;
        }
    }
}

void MenuFaults(const QMenu& menu, const QString& path, const QList<QAction*>& exempt,
                QStringList& faults) {
    QStringList captions;
    for (QAction* action : menu.actions()) {
        // A skipped item takes its submenu with it, and its key counts as free for the others.
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled() ||
            exempt.contains(action)) {
            continue;
        }
        captions << action->text();
        if (const QMenu* sub = action->menu()) {
            // A submenu is checked as a set of its own, so it may use the keys of its parent
            // again. Its faults come before those of the parent.
            MenuFaults(*sub, path + " > " + action->text(), exempt, faults);
        }
    }
    CaptionFaults(path + " > ", captions, faults);
}

} // namespace

QStringList AccessKeyFaults(const QMenuBar& bar, const QStringList& windowCaptions,
                            const QList<QAction*>& exempt) {
    QStringList faults;
    // The window's captions go in first, so when a tab and a menu title clash, the fault is named
    // at the menu title.
    QStringList top = windowCaptions;
    for (const QAction* action : bar.actions()) {
        top << action->text();
        if (const QMenu* menu = action->menu()) {
            MenuFaults(*menu, action->text(), exempt, faults);
        }
    }
    CaptionFaults(QString(), top, faults);
    return faults;
}

QStringList CaptionAccessKeyFaults(const QStringList& captions) {
    QStringList faults;
    CaptionFaults(QString(), captions, faults);
    return faults;
}

QList<QAction*> Dictionaries(const TWindowDriver& form) {
    // The choices after the first, "None".
    QList<QAction*> dictionaries;
    bool none = true;
    for (QAction* action : form.SpellingLanguageMenu()->actions()) {
        // exchange gives true once and false from then on, so the first checkable item is passed
        // over and the rest are taken. Items that cannot be checked stop at the first condition
        // and do not use up that one skip.
        if (action->isCheckable() && !std::exchange(none, false)) {
            dictionaries << action;
        }
    }
    return dictionaries;
}

void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // The character travels as the event's text, which is what an edit inserts, so "é" works
        // although the key code says nothing.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void ClickEntry(QListWidget* list, int row) {
    // The rectangle is in viewport coordinates, so the click below goes to the viewport. The row
    // must exist and be scrolled into view for the click to hit it.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

} // namespace verbilo::test
