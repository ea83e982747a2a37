/*
 * Builds the wizard's two tab pages in code and turns the choice made there into one open request.
 * The constructor creates the widgets, then fills them with the remembered settings. From there
 * Next either opens the remembered folders at once or moves on to the Folders page, where Finish
 * loads or upgrades. Both ways end in OpenFolders, which calls the opener given at construction
 * and closes the dialog only when that answers true. The page shown is governed by shownPage_, so
 * a page change must go through ShowPage, followed by UpdateButtons to match the buttons to it.
 */
#include "WizardForms.h"

#include "Anchors.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "MyParser.h"
#include "ScreenText.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace {

// The client size the window's components are laid out for.
constexpr QSize LaidOutSize(513, 272);
constexpr unsigned ButtonFollows = FollowLeft | FollowBottom;

} // namespace

// The widgets must exist before FormCreate runs, as it writes into them. FormCreate goes through
// RunHandler, so that an error in reading the settings does not stop the construction.
TWizardForm::TWizardForm(QWidget* parent, TOpener open) : QDialog(parent), open_(std::move(open)) {
    CreateComponents();
    RunHandler([this] { FormCreate(); });
}

void TWizardForm::CreateComponents() {
    setWindowTitle(tr("Wizard"));
    // A window does not inherit its owner's font; its texts are measured for it, so it
    // is in place before any of them.
    if (parentWidget()) {
        setFont(parentWidget()->font());
    }
    resize(LaidOutSize);
    anchors_ = new TAnchorLayout(this, LaidOutSize);

    // Hands back the pointer with its own type, so that a widget can be created, named and stored
    // in one expression.
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    // Takes only the left edge, as the buttons share one row and size: at 7, 87 and 166 with a
    // width of 75, they stand 4 or 5 pixels apart.
    auto button = [this, &named](const char* name, const QString& text, int left) {
        auto* button = named(new QPushButton(text, this), name);
        anchors_->Place(button, QRect(left, 247, 75, 21), ButtonFollows);
        return button;
    };
    auto wrappedLabel = [&named](const char* name, QWidget* page, const QString& text, int left,
                                 int top) {
        auto* label = named(new QLabel(text, page), name);
        label->setWordWrap(true);
        // The text starts at the label's top, just under its radio button.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(left, top, 402, 28);
        return label;
    };

    pages = named(new QTabWidget(this), "pages");
    anchors_->Place(pages, QRect(2, 4, 508, 238), FollowAll);
    pages->setFocusPolicy(Qt::NoFocus);
    pages->tabBar()->setFocusPolicy(Qt::NoFocus);

    // Created without a parent: addTab gives the page to the tab widget, which then owns it and
    // the widgets placed on it.
    choosePage = named(new QWidget, "choosePage");
    pages->addTab(choosePage, tr("Choose"));
    loadLastRadio = named(new QRadioButton(tr("Load last files"), choosePage), "loadLastRadio");
    loadLastRadio->setGeometry(25, 16, 200, 17);
    // Radio buttons with the same parent exclude each other, so checking one later unchecks this
    // one. FormCreate makes the final choice once the remembered folders are known.
    loadLastRadio->setChecked(true);
    loadLastLabel =
        wrappedLabel("loadLastLabel", choosePage, tr("Load last files you worked on it."), 48, 37);
    loadFilesRadio = named(new QRadioButton(tr("Load files"), choosePage), "loadFilesRadio");
    loadFilesRadio->setGeometry(25, 70, 200, 17);
    loadFilesLabel =
        wrappedLabel("loadFilesLabel", choosePage,
                     tr("Choose folder of language and load files without losing your extra "
                        "code or comments, it is safe for changing or updating your words."),
                     45, 91);
    upgradeFilesRadio = named(new QRadioButton(tr("Upgrading old language files"), choosePage),
                              "upgradeFilesRadio");
    upgradeFilesRadio->setGeometry(25, 125, 200, 17);
    upgradeFilesLabel =
        wrappedLabel("upgradeFilesLabel", choosePage,
                     tr("It is like create new language folder but importing old words to the "
                        "new language, you will lose any extra code found in old local "
                        "language."),
                     45, 150);

    foldersPage = named(new QWidget, "foldersPage");
    pages->addTab(foldersPage, tr("Folders"));
    // A folder's row: its caption, its box at top, and its Select button.
    auto folderRow = [&named, this](QLabel*& label, const char* labelName, const QString& caption,
                                    QLineEdit*& edit, const char* editName, QPushButton*& browse,
                                    const char* browseName, int top) {
        // The caption and the button are set off from top to line up with the box: for top 21 the
        // caption starts at 24, the box at 21 and the button at 22. The references set the form's
        // own members.
        label = named(new QLabel(caption, foldersPage), labelName);
        label->move(8, top + 3);
        label->adjustSize();
        edit = named(new QLineEdit(foldersPage), editName);
        edit->setGeometry(107, top, 313, 21);
        browse = named(new QPushButton(tr("Select"), foldersPage), browseName);
        browse->setGeometry(423, top + 1, 74, 19);
    };
    folderRow(englishFolderLabel, "englishFolderLabel", tr("English Lang Folder"),
              englishFolderEdit, "englishFolderEdit", englishFolderBrowseButton,
              "englishFolderBrowseButton", 21);
    folderRow(localFolderLabel, "localFolderLabel", tr("Local Lang Folder"), localFolderEdit,
              "localFolderEdit", localFolderBrowseButton, "localFolderBrowseButton", 48);
    // Optional: the English folder of the release the translation was made for. Its
    // caption is longer than the others, so it wraps beside its box.
    folderRow(previousEnglishFolderLabel, "previousEnglishFolderLabel",
              tr("Previous English Folder"), previousEnglishFolderEdit,
              "previousEnglishFolderEdit", previousEnglishFolderBrowseButton,
              "previousEnglishFolderBrowseButton", 75);
    // A caption starts at 8 and the boxes at 107, so 97 pixels, ending at 105, is the widest that
    // stays clear of the box. A wider one gets a height of 30 to wrap in, starting 3 above its
    // row.
    if (previousEnglishFolderLabel->width() > 97) {
        previousEnglishFolderLabel->setWordWrap(true);
        previousEnglishFolderLabel->setGeometry(8, 72, 97, 30);
    }
    // The placeholder is only drawn while the box is empty; text() still answers an empty string,
    // which is what goes into the request.
    previousEnglishFolderEdit->setPlaceholderText(QStringLiteral("none"));
    upgradeTargetLabel = named(new QLabel(foldersPage), "upgradeTargetLabel");
    // The text will contain a folder name as typed; with format detection left on, one that looks
    // like markup would be rendered instead of shown.
    upgradeTargetLabel->setTextFormat(Qt::PlainText);
    upgradeTargetLabel->setWordWrap(true);
    upgradeTargetLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    upgradeTargetLabel->setGeometry(8, 108, 489, 56);
    upgradeTargetLabel->hide();
    // textChanged also comes from setText, so the label follows typing, browsing and the folder
    // that FormCreate fills in.
    connect(localFolderEdit, &QLineEdit::textChanged, this, [this] { ShowUpgradeTarget(); });
    fillFromMemoryCheck =
        named(new QCheckBox(tr("Fill new words from the translation memory"), foldersPage),
              "fillFromMemoryCheck");
    fillFromMemoryCheck->setToolTip(
        tr("A new word whose English text is exactly one that the old translation has under "
           "another key, or one the translation memory keeps, takes its translation, marked "
           "as not reviewed"));
    fillFromMemoryCheck->setGeometry(8, 168, 489, 17);
    // Only an upgrade has new words to fill.
    connect(upgradeFilesRadio, &QRadioButton::toggled, fillFromMemoryCheck,
            &QCheckBox::setVisible);
    // toggled comes only when the state changes, and the upgrade button starts unchecked, so the
    // first hiding has to be done here.
    fillFromMemoryCheck->hide();

    nextButton = button("nextButton", tr("Next"), 7);
    CloseBtn = button("CloseBtn", tr("Cancel"), 87);
    finishButton = button("finishButton", tr("Finish"), 166);
    finishButton->hide();
    // A dialog has one default button at a time; UpdateButtons hands the part to
    // whichever of Next and Finish is shown. Escape always cancels a dialog.
    nextButton->setDefault(true);

    QWidget* const tabOrder[] = {loadLastRadio,
                                 loadFilesRadio,
                                 upgradeFilesRadio,
                                 englishFolderEdit,
                                 englishFolderBrowseButton,
                                 localFolderEdit,
                                 localFolderBrowseButton,
                                 previousEnglishFolderEdit,
                                 previousEnglishFolderBrowseButton,
                                 fillFromMemoryCheck,
                                 nextButton,
                                 CloseBtn,
                                 finishButton};
    // Each step links a widget to the one before it, so the pairs must be set from first to last
    // for the chain to hold.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    // The first tab added is already the current one, so this matches what the tabs show. It is
    // set before currentChanged is connected, since PageChanging compares against it and would
    // otherwise meet a null page.
    shownPage_ = choosePage;
    connect(pages, &QTabWidget::currentChanged, this,
            [this](int index) { RunHandler([this, index] { PageChanging(index); }); });
    // Connects a click to a member function through RunHandler, so that what the handler throws is
    // dealt with there and does not escape into Qt's event loop.
    auto handle = [this](QPushButton* button, void (TWizardForm::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    handle(nextButton, &TWizardForm::Next);
    handle(finishButton, &TWizardForm::Finish);
    handle(CloseBtn, &TWizardForm::Cancel);
    handle(localFolderBrowseButton, &TWizardForm::BrowseLocalFolder);
    handle(englishFolderBrowseButton, &TWizardForm::BrowseEnglishFolder);
    handle(previousEnglishFolderBrowseButton, &TWizardForm::BrowsePreviousEnglishFolder);
}

void TWizardForm::FormCreate() {
    QString orgLangPath;
    QString lclLangPath;
    try {
        ReadLangPaths(orgLangPath, lclLangPath);
    } catch (...) {
        // What was read before the failure is shown all the same.
        englishFolderEdit->setText(orgLangPath);
        // The steps below are skipped then. The local box stays empty, so Next leads to the
        // Folders page even with "Load last files" still checked.
        throw;
    }
    englishFolderEdit->setText(orgLangPath);
    localFolderEdit->setText(lclLangPath);
    ShowPage(choosePage);
    UpdateButtons();
    // Finish was laid out at 166 and now takes the place of Next, which works because
    // UpdateButtons shows only one of the two. It leaves the layout first, so that it is not held
    // there with two places.
    anchors_->removeWidget(finishButton);
    anchors_->Place(finishButton, nextButton->geometry(), ButtonFollows);
    // Without a pair of folders to load again, the first start chooses its folders.
    QRadioButton* first =
        orgLangPath.isEmpty() || lclLangPath.isEmpty() ? loadFilesRadio : loadLastRadio;
    first->setChecked(true);
    first->setFocus();
    fillFromMemoryCheck->setChecked(ReadFillFromMemory());
    // Last, as it is optional: a value that cannot be read leaves the rest in place.
    previousEnglishFolderEdit->setText(ReadPreviousLangPath());
}

// shownPage_ must be set first: setCurrentWidget emits currentChanged before it returns, and
// PageChanging would otherwise take the wizard's own change for the user's and turn it back.
void TWizardForm::ShowPage(QWidget* page) {
    shownPage_ = page;
    pages->setCurrentWidget(page);
}

void TWizardForm::PageChanging(int index) {
    // The tab widget cannot refuse a change before it happens, so a change that the user
    // asked for (a tab click, Ctrl+Tab, the mouse wheel) is undone at once.
    if (pages->widget(index) != shownPage_) {
        // This emits currentChanged again, and the nested call ends the matter. With Choose shown,
        // a click on Folders arrives as index 1 and is turned back; the second call, with index 0,
        // finds the pages equal and does nothing.
        pages->setCurrentWidget(shownPage_);
    }
}

// Goes by the tab widget's current page, so it has to be called after ShowPage, not before.
void TWizardForm::UpdateButtons() {
    const bool onChoosePage = pages->currentWidget() == choosePage;
    nextButton->setVisible(onChoosePage);
    finishButton->setVisible(!onChoosePage);
    (onChoosePage ? nextButton : finishButton)->setDefault(true);
}

// Skips the Folders page only when the last files are wanted and both boxes are filled. If
// LoadFiles throws, the last line is not reached; for a folder error OpenFolders has by then
// updated the buttons itself.
void TWizardForm::Next() {
    if (loadLastRadio->isChecked() && !englishFolderEdit->text().isEmpty() &&
        !localFolderEdit->text().isEmpty()) {
        LoadFiles();
    } else {
        ShowFolderCaptions();
        ShowPage(foldersPage);
    }
    UpdateButtons();
}

void TWizardForm::ShowFolderCaptions() {
    const bool upgrade = upgradeFilesRadio->isChecked();
    auto caption = [](QLabel* label, const QString& text, int top) {
        label->setText(text);
        // Wrapping goes off before the label is measured, as adjustSize would otherwise give the
        // size of the wrapped text, not the width of the caption on one line.
        label->setWordWrap(false);
        label->move(8, top + 3);
        label->adjustSize();
        // A longer caption wraps beside its box.
        if (label->width() > 97) {
            label->setWordWrap(true);
            label->setGeometry(8, top, 97, 30);
        }
    };
    caption(englishFolderLabel, upgrade ? tr("New English folder") : tr("English Lang Folder"),
            21);
    caption(localFolderLabel, upgrade ? tr("Old translation folder") : tr("Local Lang Folder"),
            48);
    upgradeTargetLabel->setVisible(upgrade);
    ShowUpgradeTarget();
}

void TWizardForm::ShowUpgradeTarget() {
    const QString folder = localFolderEdit->text();
    // cleanPath drops a trailing slash, so that "lang/xx/" gives "lang/xx-before-upgrade" beside
    // the folder and not a name inside it. Passing both names to one arg call fills them in a
    // single pass, so a "%2" within the folder's own name is left alone.
    upgradeTargetLabel->setText(
        folder.isEmpty()
            ? tr("The upgraded pack is saved into the old translation folder, once you save; "
                 "the files it replaces are first copied into a folder beside it.")
            : tr("The upgraded pack is saved into \"%1\", once you save; the files it replaces "
                 "are first copied into \"%2\".")
                  .arg(folder, QDir::cleanPath(folder) + QStringLiteral("-before-upgrade")));
}

// Both load choices end in LoadFiles: "Load last files" also gets here when a remembered folder
// was missing or could not be opened.
void TWizardForm::Finish() {
    if (upgradeFilesRadio->isChecked()) {
        UpgradeFiles();
    } else {
        LoadFiles();
    }
}

void TWizardForm::Cancel() {
    reject();
}

void TWizardForm::BrowseLocalFolder() {
    BrowseFolder(localFolderEdit);
}

void TWizardForm::BrowseEnglishFolder() {
    BrowseFolder(englishFolderEdit);
}

void TWizardForm::BrowsePreviousEnglishFolder() {
    BrowseFolder(previousEnglishFolderEdit);
}

void TWizardForm::BrowseFolder(QLineEdit* folderEdit) {
    // Without an answer from the dialog the box keeps its text. A new folder in the local box also
    // refreshes the upgrade target, through textChanged.
    if (const std::optional<QString> folder = TDialogs::Current().BrowseFolder(
            this, tr("Select your lang folder"), folderEdit->text())) {
        folderEdit->setText(*folder);
    }
}

void TWizardForm::LoadFiles() {
    OpenFolders(TOpenMode::Load);
}

void TWizardForm::UpgradeFiles() {
    OpenFolders(TOpenMode::Upgrade);
}

// Building the request and opening it both stand inside the try, so a folder error from either
// leads to the box at fault. Other exceptions pass straight through and leave the page as it is.
void TWizardForm::OpenFolders(TOpenMode mode) {
    bool opened = false;
    try {
        TOpenRequest request(mode, englishFolderEdit->text(), localFolderEdit->text(),
                             previousEnglishFolderEdit->text());
        if (mode == TOpenMode::Upgrade) {
            request.FillFromMemory = fillFromMemoryCheck->isChecked();
            // Has a RunHandler of its own, so that a failure to store the choice does not keep the
            // upgrade from starting. It is stored before opening and so is kept even when the
            // opening fails.
            RunHandler([this] { WriteFillFromMemory(fillFromMemoryCheck->isChecked()); });
        }
        opened = open_(request);
    } catch (const EFolderError& error) {
        // The box to mend, shown and ready for typing.
        ShowPage(foldersPage);
        // The error may come from the Choose page, where Next loads directly, so the buttons have
        // to follow the change of page.
        UpdateButtons();
        (error.PreviousEnglish ? previousEnglishFolderEdit
         : error.English       ? englishFolderEdit
                               : localFolderEdit)
            ->setFocus();
        // Passed on for the RunHandler around the click to show; the focus is already in the box
        // by then.
        throw;
    }
    // A false answer without an exception leaves the wizard open on its page, to be tried again or
    // cancelled.
    if (opened) {
        accept();
    }
}
