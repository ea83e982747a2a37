#include "Main.h"

#include "AboutForms.h"
#include "Anchors.h"
#include "AppIcon.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "ScreenText.h"
#include "SpellHighlighter.h"
#include "TranslationModel.h"
#include "ValueInput.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextOption>
#include <QTreeWidget>

TMainForm* MainForm = nullptr;

namespace {

constexpr QSize ClientSize(601, 315);
constexpr QSize PageSize(591, 233);
constexpr QPoint WindowPosition(140, 142);

// The window's font, MS Sans Serif of 11 pixels, or the nearest installed one. Its
// outline twin Microsoft Sans Serif comes first: the bitmaps of MS Sans Serif have a few
// fixed sizes, none for 11 pixels at 150% or 200%.
QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

// The log's font, Courier New of 15 pixels, or the nearest installed one.
QFont LogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("Cousine"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(15);
    return font;
}

template <class T> T* Named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = Named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A label as wide as its text needs, at least as wide as width.
QRect LabelRect(QLabel* label, int left, int top, int width, int height) {
    return QRect(left, top, std::max(width, label->sizeHint().width()), height);
}

QLineEdit* MakeFolderEdit(const char* name, QWidget* parent) {
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    // Reachable by mouse, passed over by the Tab key.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

template <class Memo = QPlainTextEdit>
Memo* MakeMemo(const char* name, QWidget* parent, bool readOnly) {
    auto* memo = Named(new Memo(parent), name);
    memo->setReadOnly(readOnly);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTabChangesFocus(true);
    if (readOnly) {
        // Read-only text can still be selected with the keyboard and copied.
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    return memo;
}

// Fixes a memo's paragraphs to direction, whatever its content's own direction.
void SetTextDirection(QPlainTextEdit* memo, Qt::LayoutDirection direction) {
    QTextOption option = memo->document()->defaultTextOption();
    option.setTextDirection(direction);
    option.setAlignment(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    memo->document()->setDefaultTextOption(option);
}

// A one-line notice that shows as much of its text as fits and the whole as tool tip.
class TNoticeLabel : public QLabel {
public:
    explicit TNoticeLabel(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, QColor(176, 0, 0));
        setPalette(colours);
    }
    void SetNotice(const QString& notice) {
        notice_ = notice;
        setToolTip(notice);
        Elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Elide();
    }

private:
    void Elide() { setText(fontMetrics().elidedText(notice_, Qt::ElideRight, width())); }
    QString notice_;
};

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    MainForm = this;
    setWindowTitle(QStringLiteral("Verbilo[*]"));
    setWindowIcon(AppIcon());
    setFont(WindowFont());
    CreateComponents();
    CreateMenu();
    move(WindowPosition);
    resize(ClientSize.width(), ClientSize.height() + MainMenu->sizeHint().height());
    AcceptFolderDrops();
    FormCreate();
}

TMainForm::~TMainForm() {
    // The lists and editors go with the window; nothing may refer to the sets after.
    CurrentWord = nullptr;
    if (MainForm == this) {
        MainForm = nullptr;
    }
}

void TMainForm::CreateComponents() {
    ClientArea = Named(new QWidget(this), "ClientArea");
    setCentralWidget(ClientArea);
    auto* client = new TAnchorLayout(ClientArea, ClientSize);

    Label10 = MakeLabel("Label10", tr("English Lang Folder"), ClientArea);
    OrgLangFolderEdit = MakeFolderEdit("OrgLangFolderEdit", ClientArea);
    Label1 = MakeLabel("Label1", tr("Local Lang Folder"), ClientArea);
    LclLangFolderEdit = MakeFolderEdit("LclLangFolderEdit", ClientArea);
    PageControl = Named(new QTabWidget(ClientArea), "PageControl");
    client->Place(Label10, LabelRect(Label10, 12, 3, 93, 13));
    client->Place(OrgLangFolderEdit, QRect(111, 0, 313, 21));
    client->Place(Label1, LabelRect(Label1, 12, 27, 85, 13));
    client->Place(LclLangFolderEdit, QRect(111, 24, 313, 21));
    client->Place(PageControl, QRect(1, 52, 599, 261), FollowAll);

    TabSheet1 = Named(new QWidget, "TabSheet1");
    auto* words = new TAnchorLayout(TabSheet1, PageSize);
    Label2 = MakeLabel("Label2", tr("Variable"), TabSheet1);
    Label3 = MakeLabel("Label3", tr("Key"), TabSheet1);
    KeyLbl = Named(new QLineEdit(TabSheet1), "KeyLbl");
    KeyLbl->setReadOnly(true);
    KeyLbl->setFrame(false);
    KeyLbl->setFixedHeight(17);
    QPalette cream = KeyLbl->palette();
    cream.setColor(QPalette::Base, QColor(255, 251, 240));
    KeyLbl->setPalette(cream);
    VariableList = Named(new TListBox(TabSheet1), "VariableList");
    KeyList = Named(new TListBox(TabSheet1), "KeyList");
    Label5 = MakeLabel("Label5", tr("English word(s)"), TabSheet1);
    EnValueEdit = MakeMemo("EnValueEdit", TabSheet1, true);
    // The English text reads left to right whatever the window's or the value
    // editor's direction.
    EnValueEdit->setLayoutDirection(Qt::LeftToRight);
    SetTextDirection(EnValueEdit, Qt::LeftToRight);
    Label6 = MakeLabel("Label6", tr("Local word(s)"), TabSheet1);
    ValueNoticeLbl = Named(new TNoticeLabel(TabSheet1), "ValueNoticeLbl");
    auto* valueEdit = MakeMemo<TValueEdit>("ValueEdit", TabSheet1, false);
    valueEdit->SetMender([this](const QString& text, int backslashesBefore) {
        if (!CurrentWord) {
            return text;
        }
        TMendedText mended = MendValueText(text, backslashesBefore, LocalFiles->CodePage());
        RefusedInput << mended.Refused;
        if (mended.Text.isEmpty() && !mended.Refused.isEmpty()) {
            // Nothing goes in, so no change will report what was refused.
            ShowValueNotice(TakeRefusedNotice());
        }
        return mended.Text;
    });
    ValueEdit = valueEdit;
    SetValueEditDirection(Qt::LeftToRight);
    words->Place(Label2, LabelRect(Label2, 5, 2, 38, 13));
    words->Place(Label3, LabelRect(Label3, 153, 2, 18, 13));
    words->Place(KeyLbl, QRect(299, 1, 289, 17), FollowLeftTop | FollowRight);
    words->Place(VariableList, QRect(0, 22, 141, 210), FollowLeftTop | FollowBottom);
    words->Place(KeyList, QRect(145, 22, 149, 210), FollowLeftTop | FollowBottom);
    words->Place(Label5, LabelRect(Label5, 303, 22, 71, 13));
    words->Place(EnValueEdit, QRect(298, 38, 292, 84), FollowLeftTop | FollowRight);
    words->Place(Label6, LabelRect(Label6, 300, 124, 63, 13));
    const int noticeLeft = Label6->geometry().right() + 8;
    words->Place(ValueNoticeLbl, QRect(noticeLeft, 124, 590 - noticeLeft, 13),
                 FollowLeftTop | FollowRight);
    words->Place(ValueEdit, QRect(298, 141, 292, 91), FollowAll);
    PageControl->addTab(TabSheet1, tr("&Words"));

    TabSheet2 = Named(new QWidget, "TabSheet2");
    auto* log = new TAnchorLayout(TabSheet2, PageSize);
    LogEdit = MakeMemo("LogEdit", TabSheet2, false);
    LogEdit->setFont(LogFont());
    log->Place(LogEdit, QRect(QPoint(0, 0), PageSize), FollowAll);
    PageControl->addTab(TabSheet2, tr("&Log"));
    CreateProgressPage();
    ValueHighlighter = new TSpellHighlighter(ValueEdit->document());
    EnValueHighlighter = new TSpellHighlighter(EnValueEdit->document());
    ValueEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ValueEdit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { RunHandler([this, pos] { ValueEditContextMenu(pos); }); });
    CreateTablePage();

    // Tab order: the page control, then the page's controls in their order; the two
    // folder boxes take no Tab stop.
    setTabOrder(PageControl, VariableList);
    setTabOrder(VariableList, KeyList);
    setTabOrder(KeyList, EnValueEdit);
    setTabOrder(EnValueEdit, ValueEdit);
    setTabOrder(ValueEdit, KeyLbl);

    for (QWidget* edit : std::initializer_list<QWidget*>{
             OrgLangFolderEdit, LclLangFolderEdit, KeyLbl, VariableList, KeyList, EnValueEdit,
             ValueEdit, LogEdit, ProgressList}) {
        edit->installEventFilter(this);
    }

    Bind(VariableList, &TListBox::Click, &TMainForm::VariableListClick);
    Bind(KeyList, &TListBox::Click, &TMainForm::KeyListClick);
    // Where the text changed, reported just before textChanged.
    connect(ValueEdit->document(), &QTextDocument::contentsChange, this,
            [this](int from, int /*removed*/, int added) {
                if (!MendingValue) {
                    ValueInsertedFrom = from;
                    ValueInsertedCount = added;
                }
            });
    // textChanged follows every change, typed or set by the program.
    Bind(ValueEdit, &QPlainTextEdit::textChanged, &TMainForm::ValueEditChange);
}

void TMainForm::CreateMenu() {
    MainMenu = Named(menuBar(), "MainMenu");
    auto item = [this](QMenu* menu, const char* name, const QString& caption,
                       const QKeySequence& shortcut = QKeySequence()) {
        QAction* action = Named(menu->addAction(caption), name);
        action->setShortcut(shortcut);
        return action;
    };

    Files1 = Named(MainMenu->addMenu(tr("File")), "Files1");
    Wizard1 = item(Files1, "Wizard1", tr("Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    CreateRecentMenu();
    Save1 = item(Files1, "Save1", tr("Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAll1 =
        item(Files1, "SaveAll1", tr("Save All"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Convert1 = item(Files1, "Convert1", tr("Convert..."));
    ExportPo1 = item(Files1, "ExportPo1", tr("Export PO..."));
    ImportPo1 = item(Files1, "ImportPo1", tr("Import PO..."));
    N1 = Named(Files1->addSeparator(), "N1");
    Exit1 = item(Files1, "Exit1", tr("Exit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    Edit1 = Named(MainMenu->addMenu(tr("Edit")), "Edit1");
    FindInLocalMnu = item(Edit1, "FindInLocalMnu", tr("Find in Local"));
    FindinOriginal1 = item(Edit1, "FindinOriginal1", tr("Find in Original"));
    // A click on the marked item unmarks it, leaving neither marked.
    FindTargetGroup = Named(new QActionGroup(this), "FindTargetGroup");
    FindTargetGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* radio : {FindInLocalMnu, FindinOriginal1}) {
        radio->setCheckable(true);
        FindTargetGroup->addAction(radio);
    }
    FindInLocalMnu->setChecked(true);
    N2 = Named(Edit1->addSeparator(), "N2");
    Find1 = item(Edit1, "Find1", tr("Find Key"), QKeySequence(Qt::CTRL | Qt::Key_K));
    Next1 = item(Edit1, "Next1", tr("Next"), QKeySequence(Qt::CTRL | Qt::Key_N));
    Previous1 =
        item(Edit1, "Previous1", tr("Previous"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_N));
    RevertWord1 = item(Edit1, "RevertWord1", tr("Revert Word"));
    FindinValues1 = item(Edit1, "FindinValues1", tr("Find"), QKeySequence(Qt::CTRL | Qt::Key_F));
    FindNext1 = item(Edit1, "FindNext1", tr("Find Next"), QKeySequence(Qt::Key_F3));
    N3 = Named(Edit1->addSeparator(), "N3");
    NextProblem1 = item(Edit1, "NextProblem1", tr("Next Problem"), QKeySequence(Qt::Key_F8));
    NextUntranslated1 =
        item(Edit1, "NextUntranslated1", tr("Next Untranslated"), QKeySequence(Qt::Key_F9));
    MarkReviewed1 =
        item(Edit1, "MarkReviewed1", tr("Mark Reviewed"), QKeySequence(Qt::CTRL | Qt::Key_M));
    N4 = Named(Edit1->addSeparator(), "N4");
    Table1 = item(Edit1, "Table1", tr("Table"), QKeySequence(Qt::CTRL | Qt::Key_T));
    N5 = Named(Edit1->addSeparator(), "N5");
    CopyEnglish1 =
        item(Edit1, "CopyEnglish1", tr("Copy English"), QKeySequence(Qt::CTRL | Qt::Key_B));
    CreateSpellingMenu();

    Help1 = Named(MainMenu->addMenu(tr("Help")), "Help1");
    About1 = item(Help1, "About1", tr("About"));

    Bind(Wizard1, &QAction::triggered, &TMainForm::Wizard1Click);
    Bind(Save1, &QAction::triggered, &TMainForm::Save1Click);
    Bind(SaveAll1, &QAction::triggered, &TMainForm::SaveAll1Click);
    Bind(Convert1, &QAction::triggered, &TMainForm::Convert1Click);
    Bind(ExportPo1, &QAction::triggered, &TMainForm::ExportPo1Click);
    Bind(ImportPo1, &QAction::triggered, &TMainForm::ImportPo1Click);
    Bind(Exit1, &QAction::triggered, &TMainForm::Exit1Click);
    Bind(Find1, &QAction::triggered, &TMainForm::Find1Click);
    Bind(Next1, &QAction::triggered, &TMainForm::Next1Click);
    Bind(Previous1, &QAction::triggered, &TMainForm::Previous1Click);
    Bind(RevertWord1, &QAction::triggered, &TMainForm::RevertWord1Click);
    // F10 opens the menu bar, as in other desktop programs.
    auto* menuKey = Named(new QAction(this), "MenuKey");
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(menuKey);
    connect(menuKey, &QAction::triggered, this,
            [this] { MainMenu->setActiveAction(Files1->menuAction()); });
    Bind(FindinValues1, &QAction::triggered, &TMainForm::FindinValues1Click);
    Bind(FindNext1, &QAction::triggered, &TMainForm::FindNext1Click);
    Bind(NextProblem1, &QAction::triggered, &TMainForm::NextProblem1Click);
    Bind(NextUntranslated1, &QAction::triggered, &TMainForm::NextUntranslated1Click);
    Bind(MarkReviewed1, &QAction::triggered, &TMainForm::MarkReviewed1Click);
    Bind(CopyEnglish1, &QAction::triggered, &TMainForm::CopyEnglish1Click);
    Bind(Table1, &QAction::triggered, &TMainForm::Table1Click);
    Bind(About1, &QAction::triggered, &TMainForm::About1Click);
}

template <class Sender, class Signal>
void TMainForm::Bind(Sender* sender, Signal signal, void (TMainForm::*handler)()) {
    connect(sender, signal, this,
            [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The edits claim keys such as Ctrl+K for their own editing; the menu's
        // shortcuts win wherever the focus is.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* action : findChildren<QAction*>()) {
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    } else if (event->type() == QEvent::KeyPress) {
        // Alt with a character is a command that found no taker, never text; AltGr
        // arrives as Ctrl+Alt on some systems and types.
        const auto* press = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = press->modifiers();
        if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
            !press->text().isEmpty() && press->text()[0].isPrint()) {
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == ValueEdit) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormCreate() {
    PageControl->setCurrentIndex(0);
}

void TMainForm::LoadLangFiles(std::unique_ptr<MyParser::TLangFiles>& slot, const QString& folder) {
    if (&slot == &LocalFiles) {
        ForgetLocalFiles();
    } else {
        // The table pairs the local words with those of the English set being replaced.
        TableModel->Clear();
        ShowTableCount();
    }
    MyParser::LoadLangFiles(slot, QFile::encodeName(folder).toStdString());
}

MyParser::TReportResult TMainForm::UpgradeLangFiles(MyParser::TLog& log) {
    ForgetLocalFiles();
    return MyParser::UpgradeLangFiles(QFile::encodeName(OrgLangFolderEdit->text()).toStdString(),
                                      QFile::encodeName(LclLangFolderEdit->text()).toStdString(),
                                      LocalFiles, &OrgFiles, log);
}

void TMainForm::ForgetLocalFiles() {
    // Also when the load that follows fails before a RefreshView brings the window up
    // to date, nothing may go on referring to the freed set.
    CurrentWord = nullptr;
    RevertValues.clear();
    KeyList->Clear();
    KeyListVariable = nullptr;
    VariableList->Clear();
    Checks = MyParser::TCheckResult();
    ProgressList->clear();
    TableModel->Clear();
    ShowTableCount();
}

void TMainForm::FillVariables() {
    VariableList->Clear();
    if (!LocalFiles) {
        return;
    }
    const MyParser::TCodePage& codePage = LocalFiles->CodePage();
    for (const MyParser::TLangFile* file : *LocalFiles) {
        for (const MyParser::TVariableItem* variable : file->Variables) {
            // The mail templates are one variable of many files: one row lists them all.
            const QString name = ToScreen(codePage, variable->Name);
            if (!file->IsWholeText() || VariableList->IndexOf(name) < 0) {
                VariableList->AddItem(variable->Name, name);
            }
        }
    }
}

void TMainForm::FillKeys() {
    KeyList->Clear();
    KeyListVariable = nullptr;
    const int selected = VariableList->ItemIndex();
    if (selected < 0 || !LocalFiles) {
        return;
    }
    const MyParser::TVariableItem* variable =
        LocalFiles->FindVariable(VariableList->ItemBytes(selected));
    if (!variable) {
        return;
    }
    const MyParser::TCodePage& codePage = LocalFiles->CodePage();
    for (const MyParser::TWordItem* word : *variable) {
        KeyList->AddItem(word->Key, ToScreen(codePage, word->Key));
    }
    KeyListVariable = variable;
    MarkKeys();
}

void TMainForm::ShowWord() {
    const int variableRow = VariableList->ItemIndex();
    const int keyRow = KeyList->ItemIndex();
    CurrentWord = nullptr;
    if (variableRow < 0 || keyRow < 0 || !LocalFiles) {
        ValueEdit->setReadOnly(false);
        ShowValueNotice(QString());
        ValueEdit->clear();
        EnValueEdit->clear();
        return;
    }
    const std::string name = VariableList->ItemBytes(variableRow);
    const std::string key = KeyList->ItemBytes(keyRow);
    MyParser::TWordItem* word = MyParser::FindWord(LocalFiles->FindVariable(name), key);
    if (!word) {
        return;
    }
    const MyParser::TCodePage& codePage = LocalFiles->CodePage();
    // Bytes that do not come back unchanged from the screen are shown but not
    // offered for editing, so that an edit cannot damage them; nor is a word whose
    // line the scan of apostrophe strings reads wrongly.
    const bool editable = !word->ReadOnly && codePage.RoundTrips(word->Value);
    ValueEdit->setReadOnly(!editable);
    const MyParser::TLangFile* file = word->Variable->LangFile;
    ShowValueNotice(
        editable ? QString()
        : word->ReadOnly && file->IsWholeText()
            ? tr("Read-only: %1").arg(QString::fromStdString(file->ReadOnlyReason))
        : word->ReadOnly
            ? tr("Read-only: its line holds a double-quoted string with an "
                 "apostrophe, which an edit would break")
            : tr("Read-only: not valid %1 text").arg(QString::fromStdString(codePage.Name())));
    // CurrentWord is none here, so the change this raises stores nothing.
    ValueEdit->setPlainText(ToScreen(codePage, MyParser::EditedText(*word)));
    ShowEnglish(*word);
    // The English text alone, without what English said before.
    ValueHighlighter->SetEnglish(
        OrgFiles ? ToScreen(OrgFiles->CodePage(),
                            MyParser::GetValue(OrgFiles->FindVariable(name), word->Key))
                 : QString());
    KeyLbl->setText(ToScreen(codePage, name) + QLatin1Char('\\') + ToScreen(codePage, word->Key));
    CurrentWord = word;
}

void TMainForm::SelectWord(const std::string& variableName, const std::string& key) {
    const MyParser::TCodePage* codePage = LocalFiles ? &LocalFiles->CodePage() : nullptr;
    auto screen = [codePage](const std::string& bytes) {
        return codePage ? ToScreen(*codePage, bytes) : QString::fromStdString(bytes);
    };
    VariableList->SetItemIndex(VariableList->IndexOf(screen(variableName)));
    if (VariableList->ItemIndex() < 0) {
        return;
    }
    FillKeys();
    KeyList->SetItemIndex(KeyList->IndexOf(screen(key)));
    ShowWord();
}

void TMainForm::RefreshView() {
    CurrentWord = nullptr;
    ChooseSpellingLanguage();
    // Before the lists are filled, so that the keys are marked as they are listed.
    CheckLocalFiles();
    ValueEdit->clear();
    EnValueEdit->clear();
    const std::string direction = LocalFiles ? LocalFiles->Direction() : std::string();
    SetValueEditDirection(direction == "rtl" ? Qt::RightToLeft : Qt::LeftToRight);
    FillVariables();
    VariableList->SetItemIndex(0);
    FillKeys();
    KeyList->SetItemIndex(0);
    ShowWord();
    ShowModified();
}

void TMainForm::VariableListClick() {
    if (VariableList->ItemIndex() >= 0) {
        FillKeys();
    }
}

void TMainForm::KeyListClick() {
    ShowWord();
}

void TMainForm::ValueEditChange() {
    if (!CurrentWord || MendingValue) {
        return;
    }
    const MyParser::TCodePage& codePage = LocalFiles->CodePage();
    {
        // The editor mends what is typed, pasted or dropped as it goes in; what came
        // any other way, such as an input method's text, must still fit the code page.
        const QScopedValueRollback mending(MendingValue, true);
        RefusedInput << MendInsertedRange(*ValueEdit->document(), ValueInsertedFrom,
                                          ValueInsertedCount, codePage);
        ValueInsertedCount = 0;
    }
    QStringList notices;
    if (QString refused = TakeRefusedNotice(); !refused.isEmpty()) {
        notices << refused;
    }
    std::string bytes;
    try {
        bytes = MyParser::StoredText(*CurrentWord, FromScreen(codePage, ValueEditText()));
    } catch (const MyParser::EEncodingError& error) {
        // Not reached through typing; the word keeps its last stored value.
        ShowValueNotice(tr("\"%1\" is not in %2: not stored")
                            .arg(QString::fromStdString(error.character()),
                                 QString::fromStdString(error.codePage())));
        return;
    }
    const std::string unsafe = MyParser::UnsafeValueReason(*CurrentWord, bytes);
    RevertValues.try_emplace(CurrentWord, std::string(CurrentWord->Value));
    CurrentWord->SetValue(std::move(bytes));
    CurrentWordChanged();
    ShowModified();
    if (!unsafe.empty()) {
        notices << tr("Cannot be saved: %1").arg(QString::fromStdString(unsafe));
    }
    ShowValueNotice(notices.join(QStringLiteral("; ")));
}

QString TMainForm::TakeRefusedNotice() {
    QStringList refused;
    for (const QString& character : std::as_const(RefusedInput)) {
        const QString quoted = QLatin1Char('"') + character + QLatin1Char('"');
        if (!refused.contains(quoted)) {
            refused << quoted;
        }
    }
    RefusedInput.clear();
    if (refused.isEmpty() || !LocalFiles) {
        return {};
    }
    return (refused.size() == 1 ? tr("%1 is not in %2: not inserted")
                                : tr("%1 are not in %2: not inserted"))
        .arg(refused.join(QStringLiteral(", ")),
             QString::fromStdString(LocalFiles->CodePage().Name()));
}

void TMainForm::Next1Click() {
    const int key = KeyList->ItemIndex();
    if (key < KeyList->count() - 1) {
        KeyList->SetItemIndex(key + 1);
    } else {
        const int variable = VariableList->ItemIndex();
        if (variable >= VariableList->count() - 1) {
            TDialogs::Current().Beep();
            return;
        }
        VariableList->SetItemIndex(variable + 1);
        FillKeys();
        KeyList->SetItemIndex(0);
    }
    ShowWord();
}

void TMainForm::About1Click() {
    TAboutForm about(this);
    about.exec();
}

void TMainForm::SetValueEditDirection(Qt::LayoutDirection direction) {
    // The widget's direction puts the scroll bar on the left; the text's own
    // direction and alignment follow from the document's option.
    ValueEdit->setLayoutDirection(direction);
    SetTextDirection(ValueEdit, direction);
}

void TMainForm::ShowValueNotice(const QString& notice) {
    static_cast<TNoticeLabel*>(ValueNoticeLbl)->SetNotice(notice);
}

QString TMainForm::ValueEditText() const {
    // toPlainText would turn no-break spaces into spaces; the raw text keeps them.
    QString text = ValueEdit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}
