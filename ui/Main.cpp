#include "Main.h"

#include "AboutForms.h"
#include "Anchors.h"
#include "AppIcon.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "MemoryFeeder.h"
#include "ScreenText.h"
#include "SpellHighlighter.h"
#include "SuggestionsPanel.h"
#include "TranslationModel.h"
#include "ValueInput.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

TMainForm* MainForm = nullptr;

namespace {

constexpr QSize ClientSize(601, 315);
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
    // Must follow setReadOnly, which sets interaction flags of its own and would replace these.
    if (readOnly) {
        // Read-only text can still be selected with the keyboard and copied.
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    return memo;
}

// Fixes a memo's paragraphs to direction, whatever its content's own direction.
void SetTextDirection(QPlainTextEdit* memo, Qt::LayoutDirection direction) {
    // Working on a copy of the present option keeps its other settings, such as the wrap mode,
    // when it is set back.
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
        offer_ = Named(new QToolButton(this), "valueNoticeOffer");
        // A link of the notice, in the notice's own font.
        offer_->setAutoRaise(true);
        offer_->setCursor(Qt::PointingHandCursor);
        QFont underlined = font();
        underlined.setUnderline(true);
        offer_->setFont(underlined);
        QPalette link = offer_->palette();
        link.setColor(QPalette::ButtonText, link.color(QPalette::Link));
        offer_->setPalette(link);
        offer_->hide();
    }
    // notice, and beside it offer as a link, none when empty.
    void SetNotice(const QString& notice, const QString& offer = QString()) {
        notice_ = notice;
        setToolTip(notice);
        offer_->setText(offer);
        offer_->setVisible(!offer.isEmpty());
        Elide();
    }
    QToolButton* Offer() const { return offer_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Elide();
    }

private:
    void Elide() {
        int room = width();
        if (!offer_->isHidden()) {
            const int offerWidth = std::min(offer_->sizeHint().width(), width() / 2);
            offer_->setGeometry(width() - offerWidth, 0, offerWidth, height());
            room -= offerWidth + 4;
        }
        setText(fontMetrics().elidedText(notice_, Qt::ElideRight, std::max(room, 0)));
    }
    QString notice_;
    QToolButton* offer_;
};

} // namespace

TMainForm::TMainForm(Session::TEditSession& session, QWidget* parent)
    : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("MainForm"));
    MainForm = this;
    setWindowTitle(QStringLiteral("Verbilo[*]"));
    setWindowIcon(AppIcon());
    setFont(WindowFont());
    session_.SetListener(this);
    CreateComponents();
    CreateMenu();
    CreateSuggestionsPanel();
    CreateFindingControls();
    CreateStatusBar();
    CreateLoadProgress();
    move(WindowPosition);
    resize(ClientSize.width(),
           ClientSize.height() + mainMenu->sizeHint().height() + statusLine->sizeHint().height());
    AcceptFolderDrops();
    FormCreate();
}

TMainForm::~TMainForm() {
    // The open under way stops before anything it would hand over goes.
    CancelOpen();
    // The lists and editors go before the session; it has nothing more to tell them,
    // and the sets stay its owner's.
    session_.SetListener(nullptr);
    // Hiding the panel as the window goes would call back into a window half destroyed.
    suggestionsDock->toggleViewAction()->disconnect(this);
    // Likewise the drop-downs of kinds, which the session and the table follow.
    for (QObject* sender : std::initializer_list<QObject*>{problemKindCombo, tableKindCombo,
                                                           tableExactButton, kindCountTimer}) {
        sender->disconnect(this);
    }
    if (MainForm == this) {
        MainForm = nullptr;
    }
}

void TMainForm::CreateComponents() {
    clientArea = Named(new QWidget(this), "clientArea");
    setCentralWidget(clientArea);
    auto* client = new TAnchorLayout(clientArea, ClientSize);

    englishFolderLabel = MakeLabel("englishFolderLabel", tr("English Lang Folder"), clientArea);
    englishFolderEdit = MakeFolderEdit("englishFolderEdit", clientArea);
    localFolderLabel = MakeLabel("localFolderLabel", tr("Local Lang Folder"), clientArea);
    localFolderEdit = MakeFolderEdit("localFolderEdit", clientArea);
    pages = Named(new QTabWidget(clientArea), "pages");
    client->Place(englishFolderLabel, LabelRect(englishFolderLabel, 12, 3, 93, 13));
    client->Place(englishFolderEdit, QRect(111, 0, 313, 21));
    client->Place(localFolderLabel, LabelRect(localFolderLabel, 12, 27, 85, 13));
    client->Place(localFolderEdit, QRect(111, 24, 313, 21));
    client->Place(pages, QRect(1, 52, 599, 261), FollowAll);

    TAnchorLayout* words = NewPage(wordsPage, "wordsPage");
    variableLabel = MakeLabel("variableLabel", tr("Variable"), wordsPage);
    keyLabel = MakeLabel("keyLabel", tr("Key"), wordsPage);
    wordNameEdit = Named(new QLineEdit(wordsPage), "wordNameEdit");
    wordNameEdit->setReadOnly(true);
    wordNameEdit->setFrame(false);
    wordNameEdit->setFixedHeight(17);
    QPalette cream = wordNameEdit->palette();
    cream.setColor(QPalette::Base, QColor(255, 251, 240));
    wordNameEdit->setPalette(cream);
    variableList = Named(new TListBox(wordsPage), "variableList");
    keyList = Named(new TListBox(wordsPage), "keyList");
    englishValueLabel = MakeLabel("englishValueLabel", tr("English word(s)"), wordsPage);
    englishValueEdit = MakeMemo("englishValueEdit", wordsPage, true);
    // The English text reads left to right whatever the window's or the value
    // editor's direction.
    englishValueEdit->setLayoutDirection(Qt::LeftToRight);
    SetTextDirection(englishValueEdit, Qt::LeftToRight);
    localValueLabel = MakeLabel("localValueLabel", tr("Local word(s)"), wordsPage);
    valueNoticeLabel = Named(new TNoticeLabel(wordsPage), "valueNoticeLabel");
    auto* mendingEdit = MakeMemo<TValueEdit>("valueEdit", wordsPage, false);
    mendingEdit->SetMender([this](const QString& text, int backslashesBefore) {
        if (!session_.CurrentWord()) {
            return text;
        }
        const Session::TMendedText mended =
            session_.MendInput(text.toStdU16String(), backslashesBefore);
        for (const std::u16string& character : mended.Refused) {
            RefusedInput << QString::fromStdU16String(character);
        }
        if (mended.Text.empty() && !mended.Refused.empty()) {
            // Nothing goes in, so no change will report what was refused.
            NoteRefusedInput();
            ShowValueNotice(CodePageNote);
        }
        return QString::fromStdU16String(mended.Text);
    });
    valueEdit = mendingEdit;
    // Until a word is shown.
    valueEdit->setReadOnly(true);
    SetValueEditDirection(Qt::LeftToRight);
    words->Place(variableLabel, LabelRect(variableLabel, 5, 2, 38, 13));
    words->Place(keyLabel, LabelRect(keyLabel, 153, 2, 18, 13));
    words->Place(wordNameEdit, QRect(299, 1, 289, 17), FollowLeftTop | FollowRight);
    words->Place(variableList, QRect(0, 22, 141, 210), FollowLeftTop | FollowBottom);
    words->Place(keyList, QRect(145, 22, 149, 210), FollowLeftTop | FollowBottom);
    words->Place(englishValueLabel, LabelRect(englishValueLabel, 303, 22, 71, 13));
    words->Place(englishValueEdit, QRect(298, 38, 292, 84), FollowLeftTop | FollowRight);
    words->Place(localValueLabel, LabelRect(localValueLabel, 300, 124, 63, 13));
    const int noticeLeft = localValueLabel->geometry().right() + 8;
    words->Place(valueNoticeLabel, QRect(noticeLeft, 124, 590 - noticeLeft, 13),
                 FollowLeftTop | FollowRight);
    words->Place(valueEdit, QRect(298, 141, 292, 91), FollowAll);
    pages->addTab(wordsPage, tr("&Words"));

    TAnchorLayout* log = NewPage(logPage, "logPage");
    logEdit = MakeMemo("logEdit", logPage, false);
    logEdit->setFont(LogFont());
    log->Place(logEdit, QRect(QPoint(0, 0), PageSize), FollowAll);
    pages->addTab(logPage, tr("&Log"));
    CreateProgressPage();
    valueHighlighter = new TSpellHighlighter(valueEdit->document());
    englishValueHighlighter = new TSpellHighlighter(englishValueEdit->document());
    valueEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(valueEdit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { RunHandler([this, pos] { ValueEditContextMenu(pos); }); });
    CreateTablePage();

    // Tab order: the page control, then the page's controls in their order; the two
    // folder boxes take no Tab stop.
    setTabOrder(pages, variableList);
    setTabOrder(variableList, keyList);
    setTabOrder(keyList, englishValueEdit);
    setTabOrder(englishValueEdit, valueEdit);
    setTabOrder(valueEdit, wordNameEdit);

    for (QWidget* edit : std::initializer_list<QWidget*>{
             englishFolderEdit, localFolderEdit, wordNameEdit, variableList, keyList,
             englishValueEdit, valueEdit, logEdit, progressList}) {
        edit->installEventFilter(this);
    }

    Bind(variableList, &TListBox::Click, &TMainForm::ListKeysOfVariable);
    Bind(keyList, &TListBox::Click, &TMainForm::ShowWord);
    // Where the text changed, reported just before textChanged.
    connect(valueEdit->document(), &QTextDocument::contentsChange, this,
            [this](int from, int /*removed*/, int added) {
                if (!MendingValue) {
                    ValueInsertedFrom = from;
                    ValueInsertedCount = added;
                }
            });
    // textChanged follows every change, typed or set by the program.
    Bind(valueEdit, &QPlainTextEdit::textChanged, &TMainForm::StoreEditedValue);
    Bind(static_cast<TNoticeLabel*>(valueNoticeLabel)->Offer(), &QToolButton::clicked,
         &TMainForm::InsertNoteReplacement);
}

TAnchorLayout* TMainForm::NewPage(QWidget*& page, const char* name) {
    page = Named(new QWidget, name);
    return new TAnchorLayout(page, PageSize);
}

void TMainForm::CreateMenu() {
    mainMenu = Named(menuBar(), "mainMenu");
    auto item = [this](QMenu* menu, const char* name, const QString& caption,
                       const QKeySequence& shortcut = QKeySequence()) {
        QAction* action = Named(menu->addAction(caption), name);
        action->setShortcut(shortcut);
        return action;
    };

    fileMenu = Named(mainMenu->addMenu(tr("&File")), "fileMenu");
    openAction = item(fileMenu, "openAction", tr("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    CreateRecentMenu();
    saveAction = item(fileMenu, "saveAction", tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    saveAllAction = item(fileMenu, "saveAllAction", tr("Save A&ll"),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    saveAsAction = item(fileMenu, "saveAsAction", tr("Save &As..."));
    convertAction = item(fileMenu, "convertAction", tr("&Convert..."));
    exportPoAction = item(fileMenu, "exportPoAction", tr("&Export PO..."));
    importPoAction = item(fileMenu, "importPoAction", tr("&Import PO..."));
    fileMenu->addSeparator();
    exitAction = item(fileMenu, "exitAction", tr("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    editMenu = Named(mainMenu->addMenu(tr("&Edit")), "editMenu");
    undoAction = item(editMenu, "undoAction", tr("&Undo"), QKeySequence::Undo);
    redoAction = item(editMenu, "redoAction", tr("R&edo"), QKeySequence::Redo);
    editMenu->addSeparator();
    findInLocalAction = item(editMenu, "findInLocalAction", tr("Find in &Local"));
    findInEnglishAction = item(editMenu, "findInEnglishAction", tr("Find in &Original"));
    // A click on the marked item unmarks it, leaving neither marked.
    findTargetGroup = Named(new QActionGroup(this), "findTargetGroup");
    findTargetGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* radio : {findInLocalAction, findInEnglishAction}) {
        radio->setCheckable(true);
        findTargetGroup->addAction(radio);
    }
    findInLocalAction->setChecked(true);
    editMenu->addSeparator();
    findKeyAction =
        item(editMenu, "findKeyAction", tr("Find &Key"), QKeySequence(Qt::CTRL | Qt::Key_K));
    nextAction = item(editMenu, "nextAction", tr("&Next"), QKeySequence(Qt::CTRL | Qt::Key_N));
    previousAction = item(editMenu, "previousAction", tr("&Previous"),
                          QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_N));
    revertWordAction = item(editMenu, "revertWordAction", tr("Re&vert Word"));
    findAction = item(editMenu, "findAction", tr("&Find"), QKeySequence(Qt::CTRL | Qt::Key_F));
    replaceAction =
        item(editMenu, "replaceAction", tr("&Replace..."), QKeySequence(Qt::CTRL | Qt::Key_H));
    findNextAction = item(editMenu, "findNextAction", tr("Find Ne&xt"), QKeySequence(Qt::Key_F3));
    editMenu->addSeparator();
    nextProblemAction =
        item(editMenu, "nextProblemAction", tr("Next Pro&blem"), QKeySequence(Qt::Key_F8));
    nextUntranslatedAction = item(editMenu, "nextUntranslatedAction", tr("Next Un&translated"),
                                  QKeySequence(Qt::Key_F9));
    markReviewedAction = item(editMenu, "markReviewedAction", tr("&Mark Reviewed"),
                              QKeySequence(Qt::CTRL | Qt::Key_M));
    editMenu->addSeparator();
    tableAction = item(editMenu, "tableAction", tr("T&able"), QKeySequence(Qt::CTRL | Qt::Key_T));
    editMenu->addSeparator();
    copyEnglishAction = item(editMenu, "copyEnglishAction", tr("&Copy English"),
                             QKeySequence(Qt::CTRL | Qt::Key_B));
    CreateSpellingMenu();

    helpMenu = Named(mainMenu->addMenu(tr("&Help")), "helpMenu");
    aboutAction = item(helpMenu, "aboutAction", tr("&About"));

    Bind(openAction, &QAction::triggered, &TMainForm::ShowWizard);
    Bind(saveAction, &QAction::triggered, &TMainForm::SaveModified);
    Bind(saveAllAction, &QAction::triggered, &TMainForm::SaveAll);
    Bind(saveAsAction, &QAction::triggered, &TMainForm::SaveAs);
    Bind(convertAction, &QAction::triggered, &TMainForm::ConvertCodePage);
    Bind(exportPoAction, &QAction::triggered, &TMainForm::ExportPo);
    Bind(importPoAction, &QAction::triggered, &TMainForm::ImportPo);
    Bind(exitAction, &QAction::triggered, &TMainForm::Exit);
    Bind(undoAction, &QAction::triggered, &TMainForm::UndoChange);
    Bind(redoAction, &QAction::triggered, &TMainForm::RedoChange);
    Bind(findKeyAction, &QAction::triggered, &TMainForm::FindKey);
    Bind(nextAction, &QAction::triggered, &TMainForm::ShowNextKey);
    Bind(previousAction, &QAction::triggered, &TMainForm::ShowPreviousKey);
    Bind(revertWordAction, &QAction::triggered, &TMainForm::RevertWord);
    // F10 opens the menu bar, as in other desktop programs.
    auto* menuKey = Named(new QAction(this), "menuKeyAction");
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(menuKey);
    connect(menuKey, &QAction::triggered, this,
            [this] { mainMenu->setActiveAction(fileMenu->menuAction()); });
    // Ctrl+PgDn and Ctrl+PgUp step through the pages, as through the tabs of a browser,
    // from wherever the focus is.
    auto pageKey = [this](const char* name, Qt::Key key, int step) {
        auto* action = Named(new QAction(this), name);
        action->setShortcut(QKeySequence(Qt::CTRL | key));
        addAction(action);
        connect(action, &QAction::triggered, this, [this, step] {
            pages->setCurrentIndex((pages->currentIndex() + step + pages->count()) %
                                   pages->count());
        });
    };
    pageKey("nextPageAction", Qt::Key_PageDown, 1);
    pageKey("previousPageAction", Qt::Key_PageUp, -1);
    Bind(findAction, &QAction::triggered, &TMainForm::FindInValues);
    Bind(findNextAction, &QAction::triggered, &TMainForm::FindNextValue);
    Bind(replaceAction, &QAction::triggered, &TMainForm::ShowReplaceDialog);
    Bind(nextProblemAction, &QAction::triggered, &TMainForm::ShowNextProblem);
    Bind(nextUntranslatedAction, &QAction::triggered, &TMainForm::ShowNextUntranslated);
    Bind(markReviewedAction, &QAction::triggered, &TMainForm::MarkReviewed);
    Bind(copyEnglishAction, &QAction::triggered, &TMainForm::CopyEnglish);
    Bind(tableAction, &QAction::triggered, &TMainForm::ShowTable);
    Bind(aboutAction, &QAction::triggered, &TMainForm::ShowAbout);
}

// The handler runs inside RunHandler, so an exception it throws is shown and does not travel back
// through Qt's signal code. The lambda takes no parameters, so arguments such as the checked state
// of triggered are dropped. With this as the context, Qt ends the connection when the window is
// destroyed.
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
    if (event->type() == QEvent::KeyPress && watched == valueEdit) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !session_.TakesLineBreaks()) {
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormCreate() {
    pages->setCurrentIndex(0);
}

void TMainForm::LocalClosing() {
    // Also when the load that follows fails before a RefreshView brings the window up
    // to date, nothing may go on referring to the freed set.
    keyList->Clear();
    KeyListVariable = nullptr;
    variableList->Clear();
    progressList->clear();
    ProgressRows.clear();
    tableModel->Clear();
    TableOutdated = true;
    ShowTableCount();
    suggestionsPanel->Follow(nullptr, nullptr, nullptr, nullptr);
    wordPlaceLabel->clear();
    translatedCountLabel->clear();
}

void TMainForm::EnglishClosing() {
    // The table pairs the local words with those of the English set being replaced.
    tableModel->Clear();
    TableOutdated = true;
    ShowTableCount();
}

void TMainForm::FillVariables() {
    variableList->Clear();
    if (!session_.Local()) {
        return;
    }
    const std::size_t count = session_.WalkedVariables().size();
    if (!bringingIn_) {
        AddVariableRows(0, count);
        return;
    }
    // While new sets come in, the rows a screen shows go in at once and the others a slice
    // a turn of the event loop, ahead of the bring-in's other steps: a pack of 18 000 files
    // lists some 55 000 variables (figure 5).
    constexpr std::size_t FirstRows = 256;
    constexpr std::size_t Slice = 4096;
    AddVariableRows(0, std::min(FirstRows, count));
    std::vector<std::function<void()>> slices;
    for (std::size_t from = FirstRows; from < count; from += Slice) {
        slices.emplace_back(
            [this, from, count] { AddVariableRows(from, std::min(from + Slice, count)); });
    }
    bringInSteps_.insert(bringInSteps_.begin(), slices.begin(), slices.end());
}

void TMainForm::AddVariableRows(std::size_t from, std::size_t to) {
    const MyParser::TCodePage& codePage = session_.Local()->CodePage();
    const std::vector<const MyParser::TVariableItem*>& variables = session_.WalkedVariables();
    for (std::size_t row = from; row < to && row < variables.size(); ++row) {
        variableList->AddItem(variables[row]->Name, ToScreen(codePage, variables[row]->Name));
    }
}

void TMainForm::FillKeys() {
    keyList->Clear();
    KeyListVariable = nullptr;
    const int selected = variableList->ItemIndex();
    if (selected < 0 || !session_.Local()) {
        return;
    }
    const MyParser::TVariableItem* variable =
        session_.Local()->FindVariable(variableList->ItemBytes(selected));
    if (!variable) {
        return;
    }
    const MyParser::TCodePage& codePage = session_.Local()->CodePage();
    for (const MyParser::TWordItem* word : *variable) {
        keyList->AddItem(word->Key, ToScreen(codePage, word->Key));
    }
    KeyListVariable = variable;
    MarkKeys();
}

void TMainForm::ShowWord() {
    const int variableRow = variableList->ItemIndex();
    const int keyRow = keyList->ItemIndex();
    session_.Select(nullptr);
    // The note of a character the code page lacks was about the word shown before.
    CodePageNote.clear();
    NoteReplacement.clear();
    MyParser::TWordItem* word = session_.WordAt({variableRow, keyRow});
    if (!word) {
        // Nothing to edit is shown, so nothing typed may land in a word.
        SetValueEditReadOnly(true);
        ShowValueNotice(QString());
        valueEdit->clear();
        englishValueEdit->clear();
        suggestionsPanel->Follow(nullptr, nullptr, nullptr, nullptr);
        ShowWordPlace();
        return;
    }
    const std::string& name = word->Variable->Name;
    const MyParser::TCodePage& codePage = session_.Local()->CodePage();
    const Session::TReadOnlyReason readOnly = session_.ReadOnlyReason(*word);
    SetValueEditReadOnly(readOnly != Session::TReadOnlyReason::None);
    ShowValueNotice(
        readOnly == Session::TReadOnlyReason::None ? QString()
        : readOnly == Session::TReadOnlyReason::NotText
            ? tr("Read-only: %1")
                  .arg(QString::fromStdString(word->Variable->LangFile->ReadOnlyReason))
        : readOnly == Session::TReadOnlyReason::DoubleQuotedLine
            ? tr("Read-only: its line holds a double-quoted string with an "
                 "apostrophe, which an edit would break")
            : tr("Read-only: not valid %1 text").arg(QString::fromStdString(codePage.Name())));
    // No word is current here, so the change this raises stores nothing.
    valueEdit->setPlainText(ToScreen(codePage, MyParser::EditedText(*word)));
    ShowEnglish(*word);
    // The English text alone, without what English said before.
    valueHighlighter->SetEnglish(
        session_.English()
            ? ToScreen(session_.English()->CodePage(),
                       MyParser::GetValue(session_.English()->FindVariable(name), word->Key))
            : QString());
    wordNameEdit->setText(ToScreen(codePage, name) + QLatin1Char('\\') +
                          ToScreen(codePage, word->Key));
    session_.Select(word);
    ShowWordPlace();
    const MyParser::TLangFiles* english = session_.English();
    suggestionsPanel->Follow(session_.Local(), english, word,
                             english ? MyParser::FindWord(english->FindVariable(name), word->Key)
                                     : nullptr);
}

void TMainForm::SelectWord(const std::string& variableName, const std::string& key) {
    const MyParser::TCodePage* codePage =
        session_.Local() ? &session_.Local()->CodePage() : nullptr;
    auto screen = [codePage](const std::string& bytes) {
        return codePage ? ToScreen(*codePage, bytes) : QString::fromStdString(bytes);
    };
    variableList->SetItemIndex(variableList->IndexOf(screen(variableName)));
    if (variableList->ItemIndex() < 0) {
        return;
    }
    FillKeys();
    keyList->SetItemIndex(keyList->IndexOf(screen(key)));
    ShowWord();
}

void TMainForm::RefreshView() {
    session_.Select(nullptr);
    ChooseSpellingLanguage();
    // Before the lists are filled, so that the keys are marked as they are listed.
    CheckLocalFiles();
    valueEdit->clear();
    englishValueEdit->clear();
    const std::string direction = session_.Local() ? session_.Local()->Direction() : std::string();
    SetValueEditDirection(direction == "rtl" ? Qt::RightToLeft : Qt::LeftToRight);
    FillVariables();
    variableList->SetItemIndex(0);
    FillKeys();
    keyList->SetItemIndex(0);
    ShowWord();
    ShowModified();
}

void TMainForm::ListKeysOfVariable() {
    if (variableList->ItemIndex() >= 0) {
        FillKeys();
        // No key of it is selected yet.
        ShowWord();
    }
}

void TMainForm::StoreEditedValue() {
    if (!session_.CurrentWord() || MendingValue) {
        return;
    }
    const MyParser::TCodePage& codePage = session_.Local()->CodePage();
    {
        // The editor mends what is typed, pasted or dropped as it goes in; what came
        // any other way, such as an input method's text, must still fit the code page.
        const QScopedValueRollback mending(MendingValue, true);
        RefusedInput << MendInsertedRange(*valueEdit->document(), ValueInsertedFrom,
                                          ValueInsertedCount, codePage);
    }
    const int insertedEnd = ValueInsertedFrom + ValueInsertedCount;
    ValueInsertedCount = 0;
    if (!RefusedInput.isEmpty()) {
        NoteRefusedInput();
    } else if (!NoteReplacement.isEmpty() &&
               ValueEditText().mid(insertedEnd - NoteReplacement.size(), NoteReplacement.size()) ==
                   NoteReplacement) {
        // What stands for the character went in: the note has done its work.
        CodePageNote.clear();
        NoteReplacement.clear();
    }
    QStringList notices;
    if (!CodePageNote.isEmpty()) {
        notices << CodePageNote;
    }
    std::string bytes;
    try {
        bytes =
            MyParser::StoredText(*session_.CurrentWord(), FromScreen(codePage, ValueEditText()));
    } catch (const MyParser::EEncodingError& error) {
        // Not reached through typing; the word keeps its last stored value.
        ShowValueNotice(tr("\"%1\" is not in %2: not stored")
                            .arg(QString::fromStdString(error.character()),
                                 QString::fromStdString(error.codePage())));
        return;
    }
    const std::string unsafe = session_.SetValue(std::move(bytes));
    if (!unsafe.empty()) {
        notices << tr("Cannot be saved: %1").arg(QString::fromStdString(unsafe));
    }
    ShowValueNotice(notices.join(QStringLiteral("; ")));
}

void TMainForm::NoteRefusedInput() {
    const QString refused = RefusedInput.isEmpty() ? QString() : RefusedInput.last();
    CodePageNote = TakeRefusedNotice();
    NoteReplacement.clear();
    if (const MyParser::TLangFiles* local = session_.Local(); local && !refused.isEmpty()) {
        if (const std::optional<std::u16string> replacement =
                local->CodePage().Replacement(refused.toStdU16String())) {
            NoteReplacement = QString::fromStdU16String(*replacement);
        }
    }
}

void TMainForm::InsertNoteReplacement() {
    if (NoteReplacement.isEmpty() || valueEdit->isReadOnly() || !session_.CurrentWord()) {
        return;
    }
    const QTextCursor cursor = valueEdit->textCursor();
    ReplaceInValueEdit(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(),
                       NoteReplacement);
    valueEdit->setFocus();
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
    if (refused.isEmpty() || !session_.Local()) {
        return {};
    }
    return (refused.size() == 1 ? tr("%1 is not in %2: not inserted")
                                : tr("%1 are not in %2: not inserted"))
        .arg(refused.join(QStringLiteral(", ")),
             QString::fromStdString(session_.Local()->CodePage().Name()));
}

void TMainForm::ShowNextKey() {
    ShowWalk(Session::TWalk::Next);
}

void TMainForm::ShowAbout() {
    TAboutForm about(this);
    about.exec();
}

void TMainForm::SetValueEditDirection(Qt::LayoutDirection direction) {
    // The widget's direction puts the scroll bar on the left; the text's own
    // direction and alignment follow from the document's option.
    valueEdit->setLayoutDirection(direction);
    SetTextDirection(valueEdit, direction);
}

void TMainForm::ShowValueNotice(const QString& notice) {
    // The replacement is offered while the note that it answers shows.
    const bool offer = !NoteReplacement.isEmpty() && notice.startsWith(CodePageNote);
    static_cast<TNoticeLabel*>(valueNoticeLabel)
        ->SetNotice(notice, offer ? tr("Insert \"%1\"").arg(NoteReplacement) : QString());
}

QString TMainForm::ValueEditText() const {
    // toPlainText would turn no-break spaces into spaces; the raw text keeps them.
    QString text = valueEdit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}
