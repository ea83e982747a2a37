#include "WizardForms.h"

#include "Anchors.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "MyParser.h"
#include "ScreenText.h"

#include <QCoreApplication>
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

    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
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

    PageControl = named(new QTabWidget(this), "PageControl");
    anchors_->Place(PageControl, QRect(2, 4, 508, 238), FollowAll);
    PageControl->setFocusPolicy(Qt::NoFocus);
    PageControl->tabBar()->setFocusPolicy(Qt::NoFocus);

    ChooseSheet = named(new QWidget, "ChooseSheet");
    PageControl->addTab(ChooseSheet, tr("Choose"));
    LoadLastChk = named(new QRadioButton(tr("Load last files"), ChooseSheet), "LoadLastChk");
    LoadLastChk->setGeometry(25, 16, 200, 17);
    LoadLastChk->setChecked(true);
    LoadLastLbl =
        wrappedLabel("LoadLastLbl", ChooseSheet, tr("Load last files you worked on it."), 48, 37);
    LoadFilesChk = named(new QRadioButton(tr("Load files"), ChooseSheet), "LoadFilesChk");
    LoadFilesChk->setGeometry(25, 70, 200, 17);
    LoadFilesLbl =
        wrappedLabel("LoadFilesLbl", ChooseSheet,
                     tr("Choose folder of language and load files without losing your extra "
                        "code or comments, it is safe for changing or updating your words."),
                     45, 91);
    UpgradeFilesChk = named(new QRadioButton(tr("Upgrading old language files"), ChooseSheet),
                            "UpgradeFilesChk");
    UpgradeFilesChk->setGeometry(25, 125, 200, 17);
    UpgradeFilesLbl =
        wrappedLabel("UpgradeFilesLbl", ChooseSheet,
                     tr("It is like create new language folder but importing old words to the "
                        "new language, you will lose any extra code found in old local "
                        "language."),
                     45, 150);

    FolderSheet = named(new QWidget, "FolderSheet");
    PageControl->addTab(FolderSheet, tr("Folders"));
    OrgLangFolderLbl =
        named(new QLabel(tr("English Lang Folder"), FolderSheet), "OrgLangFolderLbl");
    OrgLangFolderLbl->move(8, 24);
    OrgLangFolderLbl->adjustSize();
    OrgLangFolderEdit = named(new QLineEdit(FolderSheet), "OrgLangFolderEdit");
    OrgLangFolderEdit->setGeometry(107, 21, 313, 21);
    Button2 = named(new QPushButton(tr("Select"), FolderSheet), "Button2");
    Button2->setGeometry(423, 22, 74, 19);
    LclLangFolderLbl = named(new QLabel(tr("Local Lang Folder"), FolderSheet), "LclLangFolderLbl");
    LclLangFolderLbl->move(8, 51);
    LclLangFolderLbl->adjustSize();
    LclLangFolderEdit = named(new QLineEdit(FolderSheet), "LclLangFolderEdit");
    LclLangFolderEdit->setGeometry(107, 48, 313, 21);
    Button1 = named(new QPushButton(tr("Select"), FolderSheet), "Button1");
    Button1->setGeometry(423, 49, 74, 19);
    // Optional: the English folder of the release the translation was made for. Its
    // caption is longer than the others, so it wraps beside its box.
    PrevLangFolderLbl =
        named(new QLabel(tr("Previous English Folder"), FolderSheet), "PrevLangFolderLbl");
    PrevLangFolderLbl->move(8, 78);
    PrevLangFolderLbl->adjustSize();
    if (PrevLangFolderLbl->width() > 97) {
        PrevLangFolderLbl->setWordWrap(true);
        PrevLangFolderLbl->setGeometry(8, 72, 97, 30);
    }
    PrevLangFolderEdit = named(new QLineEdit(FolderSheet), "PrevLangFolderEdit");
    PrevLangFolderEdit->setGeometry(107, 75, 313, 21);
    PrevLangFolderEdit->setPlaceholderText(QStringLiteral("none"));
    Button3 = named(new QPushButton(tr("Select"), FolderSheet), "Button3");
    Button3->setGeometry(423, 76, 74, 19);

    NextBtn = button("NextBtn", tr("Next"), 7);
    CloseBtn = button("CloseBtn", tr("Cancel"), 87);
    FinishBtn = button("FinishBtn", tr("Finish"), 166);
    FinishBtn->hide();
    // A dialog has one default button at a time; UpdateButtons hands the part to
    // whichever of Next and Finish is shown. Escape always cancels a dialog.
    NextBtn->setDefault(true);

    QWidget* const tabOrder[] = {
        LoadLastChk, LoadFilesChk,      UpgradeFilesChk, OrgLangFolderEdit,
        Button2,     LclLangFolderEdit, Button1,         PrevLangFolderEdit,
        Button3,     NextBtn,           CloseBtn,        FinishBtn};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    shownPage_ = ChooseSheet;
    connect(PageControl, &QTabWidget::currentChanged, this,
            [this](int index) { RunHandler([this, index] { PageControlChanging(index); }); });
    auto handle = [this](QPushButton* button, void (TWizardForm::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    handle(NextBtn, &TWizardForm::NextBtnClick);
    handle(FinishBtn, &TWizardForm::FinishBtnClick);
    handle(CloseBtn, &TWizardForm::CloseBtnClick);
    handle(Button1, &TWizardForm::Button1Click);
    handle(Button2, &TWizardForm::Button2Click);
    handle(Button3, &TWizardForm::Button3Click);
}

void TWizardForm::FormCreate() {
    QString orgLangPath;
    QString lclLangPath;
    try {
        ReadLangPaths(orgLangPath, lclLangPath);
    } catch (...) {
        // What was read before the failure is shown all the same.
        OrgLangFolderEdit->setText(orgLangPath);
        throw;
    }
    OrgLangFolderEdit->setText(orgLangPath);
    LclLangFolderEdit->setText(lclLangPath);
    ShowPage(ChooseSheet);
    UpdateButtons();
    anchors_->removeWidget(FinishBtn);
    anchors_->Place(FinishBtn, NextBtn->geometry(), ButtonFollows);
    LoadLastChk->setFocus();
    // Last, as it is optional: a value that cannot be read leaves the rest in place.
    PrevLangFolderEdit->setText(ReadPreviousLangPath());
}

void TWizardForm::ShowPage(QWidget* page) {
    shownPage_ = page;
    PageControl->setCurrentWidget(page);
}

void TWizardForm::PageControlChanging(int index) {
    // The tab widget cannot refuse a change before it happens, so a change that the user
    // asked for (a tab click, Ctrl+Tab, the mouse wheel) is undone at once.
    if (PageControl->widget(index) != shownPage_) {
        PageControl->setCurrentWidget(shownPage_);
    }
}

void TWizardForm::UpdateButtons() {
    const bool onChoosePage = PageControl->currentWidget() == ChooseSheet;
    NextBtn->setVisible(onChoosePage);
    FinishBtn->setVisible(!onChoosePage);
    (onChoosePage ? NextBtn : FinishBtn)->setDefault(true);
}

void TWizardForm::NextBtnClick() {
    if (LoadLastChk->isChecked() && !OrgLangFolderEdit->text().isEmpty() &&
        !LclLangFolderEdit->text().isEmpty()) {
        LoadFiles();
    } else {
        ShowPage(FolderSheet);
    }
    UpdateButtons();
}

void TWizardForm::FinishBtnClick() {
    if (UpgradeFilesChk->isChecked()) {
        UpgradeFiles();
    } else {
        LoadFiles();
    }
}

void TWizardForm::CloseBtnClick() {
    reject();
}

void TWizardForm::Button1Click() {
    BrowseFolder(LclLangFolderEdit);
}

void TWizardForm::Button2Click() {
    BrowseFolder(OrgLangFolderEdit);
}

void TWizardForm::Button3Click() {
    BrowseFolder(PrevLangFolderEdit);
}

void TWizardForm::BrowseFolder(QLineEdit* folderEdit) {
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

void TWizardForm::OpenFolders(TOpenMode mode) {
    bool opened = false;
    try {
        opened = open_({mode, OrgLangFolderEdit->text(), LclLangFolderEdit->text(),
                        PrevLangFolderEdit->text()});
    } catch (const EFolderError& error) {
        // The box to mend, shown and ready for typing.
        ShowPage(FolderSheet);
        UpdateButtons();
        (error.PreviousEnglish ? PrevLangFolderEdit
         : error.English       ? OrgLangFolderEdit
                               : LclLangFolderEdit)
            ->setFocus();
        throw;
    }
    if (opened) {
        accept();
    }
}
