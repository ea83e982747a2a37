#pragma once

// The open wizard, which chooses what to work on and loads or upgrades it into the
// main window, and the two folders remembered between runs.

#include <QDialog>
#include <QString>

#include <stdexcept>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TAnchorLayout;
class TMainForm;
enum class TOpenMode;

// A remembered folder that could not be read or stored. The message names the value
// or the settings store and the reason.
class ESettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The remembered English folder into orgLangPath, then the local folder into
// lclLangPath; a value that is not stored reads as empty. Each text is assigned as
// soon as it is read, so after a failure the ones read before it are in place. Throws
// ESettingsError for a store that cannot be read or a value that is not a text.
void ReadLangPaths(QString& orgLangPath, QString& lclLangPath);
// Stores the two folders exactly as given; an empty text leaves its stored value as it
// was. Throws ESettingsError naming the value that could not be stored; the English
// folder is stored first.
void WriteLangPaths(const QString& orgLangPath, const QString& lclLangPath);
// The remembered English folder of the release the translation was made for; empty for
// none. Throws as ReadLangPaths does.
QString ReadPreviousLangPath();
// Stores that folder, also when it is empty (none). Throws as WriteLangPaths does.
void WritePreviousLangPath(const QString& prevLangPath);

// A pair of folders opened together.
struct TFolderPair {
    QString EnglishFolder;
    QString LocalFolder;
    bool operator==(const TFolderPair&) const = default;
};

// How many folder pairs File, Recent keeps.
constexpr int RecentFolderCount = 8;
// The folder pairs opened last, the newest first; an entry that is not a pair of texts
// is left out. Throws ESettingsError for a store that cannot be read.
std::vector<TFolderPair> ReadRecentFolders();
// Puts pair first among the recent folder pairs, in place of an equal earlier entry,
// and forgets those past RecentFolderCount. Throws ESettingsError naming the value that
// could not be stored.
void AddRecentFolders(const TFolderPair& pair);

// The open wizard: a mode and two folders, then the load or the upgrade into the main
// window. Its creation offers the remembered folders; an error reading them is shown and
// the wizard opens all the same. Shown with exec() (or show(), which needs no modal
// loop); it closes accepted when its procedure has completed and rejected by Cancel,
// Escape or its close box. A failing procedure is shown and leaves it open on its page.
class TWizardForm : public QDialog {
    Q_OBJECT

public:
    explicit TWizardForm(TMainForm* mainForm);

    QTabWidget* PageControl;
    QWidget* ChooseSheet;
    QWidget* FolderSheet;
    QPushButton* NextBtn;
    QPushButton* CloseBtn;
    QRadioButton* LoadLastChk;
    QRadioButton* LoadFilesChk;
    QRadioButton* UpgradeFilesChk;
    QLabel* OrgLangFolderLbl;
    QLabel* LclLangFolderLbl;
    QLineEdit* LclLangFolderEdit;
    QPushButton* Button1;
    QLineEdit* OrgLangFolderEdit;
    QPushButton* Button2;
    QLabel* PrevLangFolderLbl;
    QLineEdit* PrevLangFolderEdit;
    QPushButton* Button3;
    QPushButton* FinishBtn;
    QLabel* LoadLastLbl;
    QLabel* LoadFilesLbl;
    QLabel* UpgradeFilesLbl;

    // Next on the Folders page, Finish in its place on the Folders page.
    void UpdateButtons();
    // Loads both folders into the main window and reports the deprecated and new words
    // in its log (TMainForm::OpenLangFolders). Throws what opening throws; the wizard
    // then stays open and the main window is as it was.
    void LoadFiles();
    // Rebuilds the main window's local set from the English folder with the old local
    // texts imported, and reports what was dropped and what is new. Writes nothing to
    // disk. Throws what opening throws; the wizard then stays open and the main window
    // is as it was.
    void UpgradeFiles();

    // Event handlers. They throw; the connections show what they raise.
    void FormCreate();
    void PageControlChanging(int index);
    void NextBtnClick();
    void FinishBtnClick();
    void CloseBtnClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    void CreateComponents();
    void ShowPage(QWidget* page);
    void BrowseFolder(QLineEdit* folderEdit);
    // Opens the two boxes' folders in the main window and closes with OK when they
    // opened; a box that names no folder is shown with the focus in it.
    void OpenFolders(TOpenMode mode);

    TMainForm* mainForm_;
    TAnchorLayout* anchors_ = nullptr;
    // The page the wizard itself last showed: the only one the tabs may show.
    QWidget* shownPage_ = nullptr;
};
