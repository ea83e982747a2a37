#pragma once

// Helpers for the window tests: dialogs that answer from a script, language folders
// written into a temporary folder, and a main window loaded from two of them.

#include "Dialogs.h"
#include "ErrorHandler.h"
#include "TestFiles.h"
#include "Translations.h"
#include "WindowDriver.h"

#include <QListWidget>
#include <QStringList>
#include <QTest>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QMenuBar;

namespace verbilo::test {

// What the scripted dialogs answer, and what they were asked.
struct TDialogScript {
    std::deque<TDialogs::TAnswer> answers;      // for Ask, in order
    std::deque<std::optional<QString>> inputs;  // for InputQuery; nothing means Cancel
    std::deque<std::optional<QString>> folders; // for BrowseFolder; nothing means Cancel
    std::deque<std::optional<QString>> choices; // for ChooseItem; nothing means Cancel
    QStringList questions;                      // "caption: text" of each Ask
    QStringList queries;                        // "caption: prompt: preset" of each query
    QStringList messages;
    QStringList errors;
    QStringList browsed; // "title: start folder"
    // "caption: prompt: items, separated by |: the preselected item" of each ChooseItem
    QStringList offered;
    std::deque<std::optional<QString>> files; // for OpenFileName and SaveFileName
    QStringList fileDialogs;                  // "title: suggested file" of each
    int beeps = 0;
    std::deque<bool> confirms; // for ConfirmPreview: whether the user goes ahead
    // "caption: text" of each ConfirmPreview, then each of its rows, " | " between cells
    QStringList previews;
    std::deque<QString> menuChoices; // for PopupMenu: the text of the item to choose
    QStringList menus;      // the enabled items' texts of each menu popped up, "|" between
    QStringList unexpected; // dialogs that had no scripted answer
};

// Installs scripted dialogs for as long as it lives; the real ones come back after.
class TScriptedDialogs {
public:
    TScriptedDialogs();
    ~TScriptedDialogs();
    TDialogScript* operator->() const { return script_.get(); }
    TDialogScript& operator*() const { return *script_; }

private:
    std::shared_ptr<TDialogScript> script_;
};

// Writes each {file name, text} into a new folder dir/name; returns its path.
QString WriteLangFolder(const TempDir& dir, const std::string& name,
                        const std::vector<TFileText>& files);
// Keeps the program's settings in the new folder dir/settings, and its translation
// memory in dir/data, from now on, away from the user's own.
void KeepSettingsIn(const TempDir& dir);

// A driver of a main window as a load of the two folders leaves it, shown and active. The open
// wizard does not come up by itself.
std::unique_ptr<TWindowDriver> OpenMainForm(const QString& localFolder,
                                            const QString& englishFolder);

// What a window suite holds from init() to cleanup(): a temporary folder, which also keeps
// the program's settings, the local and English folders written into it, scripted
// dialogs and the main window.
class TWindowSuite {
protected:
    // For init(): a fresh temporary folder keeping the settings, the folder localName
    // holding localFiles, the folder englishName holding englishFiles unless there are
    // none, and scripted dialogs.
    void SetUpFolders(const std::vector<TFileText>& localFiles,
                      const std::vector<TFileText>& englishFiles = {},
                      const std::string& localName = "local",
                      const std::string& englishName = "english");
    // For cleanup(): frees the window, the dialogs and the folder; a dialog that came up
    // without a scripted answer fails the test.
    void TearDown();

    TDialogScript& script() { return **dialogs_; }
    // The path of the file name in the local folder.
    std::string LocalPath(const std::string& name) const;

    std::unique_ptr<TempDir> dir_;
    QString local_;
    QString english_;
    std::unique_ptr<TScriptedDialogs> dialogs_;
    std::unique_ptr<TWindowDriver> form_;
};

// What is wrong with the access keys of bar's menus, one line each ("&Edit > Find: no
// access key", "&File > &Save: s also marks &Save All"): every enabled item of every menu
// and submenu but the exempt ones needs a key of its own within its menu; the bar's titles
// share theirs with windowCaptions (the tabs' captions, whose keys Alt also takes).
QStringList AccessKeyFaults(const QMenuBar& bar, const QStringList& windowCaptions,
                            const QList<QAction*>& exempt = {});
// What is wrong with the access keys of the items of one menu (captions), as above.
QStringList CaptionAccessKeyFaults(const QStringList& captions);
// The items of the Spelling Language menu that name a dictionary, which are data and carry
// no access key.
QList<QAction*> Dictionaries(const TWindowDriver& form);

// The texts of the entries of list.
QStringList Entries(const QListWidget* list);
// Types text into widget key by key, also characters that no key code names.
void TypeText(QWidget* widget, const QString& text);
// A left click on the entry at row, as the user makes it.
void ClickEntry(QListWidget* list, int row);

} // namespace verbilo::test

// The main of a window test: the application object of the program itself, with its
// translations for the user's language.
#define VERBILO_QTEST_MAIN(TestClass)                                                             \
    int main(int argc, char** argv) {                                                             \
        TApplication application(argc, argv);                                                     \
        LoadTranslations(QLocale(), {QStringLiteral(VERBILO_TRANSLATIONS_DIR)});                  \
        TestClass test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                   \
    }
