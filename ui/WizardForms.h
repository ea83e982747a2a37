#pragma once

// The open wizard, which chooses what to work on and loads or upgrades it into the
// main window, and the two folders remembered between runs.

#include "OpenRequest.h"
#include "Settings.h"

#include <QDialog>
#include <QString>

#include <stdexcept>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TAnchorLayout;

// The open wizard: a mode and two folders, then the load or the upgrade into the main
// window. Its creation offers the remembered folders; an error reading them is shown and
// the wizard opens all the same. Shown with exec() (or show(), which needs no modal
// loop); it closes accepted when its procedure has completed and rejected by Cancel,
// Escape or its close box. A failing procedure is shown and leaves it open on its page.
class TWizardForm : public QDialog {
    Q_OBJECT

public:
    // open is what the wizard's procedures hand their request to (the main window's
    // open); the wizard is a dialog of parent.
    TWizardForm(QWidget* parent, TOpener open);

    QTabWidget* pages;
    QWidget* choosePage;
    QWidget* foldersPage;
    QPushButton* nextButton;
    QPushButton* CloseBtn;
    QRadioButton* loadLastRadio;
    QRadioButton* loadFilesRadio;
    QRadioButton* upgradeFilesRadio;
    QLabel* englishFolderLabel;
    QLabel* localFolderLabel;
    QLineEdit* localFolderEdit;
    QPushButton* localFolderBrowseButton;
    QLineEdit* englishFolderEdit;
    QPushButton* englishFolderBrowseButton;
    // In the upgrade mode: where the upgraded pack will be saved.
    QLabel* upgradeTargetLabel;
    QLabel* previousEnglishFolderLabel;
    QLineEdit* previousEnglishFolderEdit;
    QPushButton* previousEnglishFolderBrowseButton;
    // Whether the upgrade fills the new words from the translation memory.
    QCheckBox* fillFromMemoryCheck;
    QPushButton* finishButton;
    QLabel* loadLastLabel;
    QLabel* loadFilesLabel;
    QLabel* upgradeFilesLabel;

    // Next on the Folders page, Finish in its place on the Folders page.
    void UpdateButtons();
    // Loads both folders into the main window and reports the deprecated and new words
    // in its log (the open it was given). Throws what opening throws; the wizard
    // then stays open and the main window is as it was.
    void LoadFiles();
    // Rebuilds the main window's local set from the English folder with the old local
    // texts imported, and reports what was dropped and what is new. Writes nothing to
    // disk. Throws what opening throws; the wizard then stays open and the main window
    // is as it was.
    void UpgradeFiles();

    // Event handlers. They throw; the connections show what they raise.
    void FormCreate();
    void PageChanging(int index);
    void Next();
    void Finish();
    void Cancel();
    void BrowseLocalFolder();
    void BrowseEnglishFolder();
    void BrowsePreviousEnglishFolder();

private:
    void CreateComponents();
    void ShowPage(QWidget* page);
    // The Folders page's captions for the mode chosen: the upgrade names the old
    // translation and where the result goes.
    void ShowFolderCaptions();
    void ShowUpgradeTarget();
    void BrowseFolder(QLineEdit* folderEdit);
    // Opens the two boxes' folders in the main window and closes with OK when they
    // opened; a box that names no folder is shown with the focus in it.
    void OpenFolders(TOpenMode mode);

    TOpener open_;
    TAnchorLayout* anchors_ = nullptr;
    // The page the wizard itself last showed: the only one the tabs may show.
    QWidget* shownPage_ = nullptr;
};
