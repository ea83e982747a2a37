// The Table page: every word of the translation in one table, narrowed by a text and by
// the words' states, each row leading to its word on the Words page.

#include "Anchors.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Main.h"
#include "TranslationModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// The rectangles given to Place are measured in a page of this size, and the Follow flags name the
// sides they keep to as the page grows.
constexpr QSize PageSize(591, 233);

// The state travels with the button as a property, from which TableFilterEditChange reads it back;
// the button needs no other link to its state.
QToolButton* MakeStateButton(const char* name, MyParser::TWordStates state, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromUtf8(MyParser::WordStateName(state)));
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setProperty("state", state);
    return button;
}

} // namespace

// Builds the page from top to bottom: filter row, model, view, then the connections. The handlers
// use the model and the count label, so both exist before a signal can reach them.
void TMainForm::CreateTablePage() {
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    auto* page = new TAnchorLayout(TabSheet4, PageSize);

    auto* filterRow = new QWidget(TabSheet4);
    auto* row = new QHBoxLayout(filterRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    TableFilterEdit = new QLineEdit(filterRow);
    TableFilterEdit->setObjectName(QStringLiteral("TableFilterEdit"));
    TableFilterEdit->setPlaceholderText(tr("Filter"));
    TableFilterEdit->setClearButtonEnabled(true);
    row->addWidget(TableFilterEdit, 1);
    TableUntranslatedBtn =
        MakeStateButton("TableUntranslatedBtn", MyParser::WordState::Untranslated, filterRow);
    TableProblemBtn = MakeStateButton("TableProblemBtn", MyParser::WordState::Problem, filterRow);
    TableModifiedBtn =
        MakeStateButton("TableModifiedBtn", MyParser::WordState::Modified, filterRow);
    TableTranslatedBtn =
        MakeStateButton("TableTranslatedBtn", MyParser::WordState::Translated, filterRow);
    TableDeprecatedBtn =
        MakeStateButton("TableDeprecatedBtn", MyParser::WordState::Deprecated, filterRow);
    TableMissingBtn = MakeStateButton("TableMissingBtn", MyParser::WordState::Missing, filterRow);
    for (QToolButton* button : {TableUntranslatedBtn, TableProblemBtn, TableModifiedBtn,
                                TableTranslatedBtn, TableDeprecatedBtn, TableMissingBtn}) {
        row->addWidget(button);
        // toggled also fires when code changes a button, so the filter follows the buttons whoever
        // sets them.
        connect(button, &QToolButton::toggled, this,
                [this] { RunHandler([this] { TableFilterEditChange(); }); });
    }
    TableCountLbl = new QLabel(filterRow);
    TableCountLbl->setObjectName(QStringLiteral("TableCountLbl"));
    TableCountLbl->setTextFormat(Qt::PlainText);
    TableCountLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(TableCountLbl);

    TableModel = new TTranslationModel(Checks, this);
    TableModel->setObjectName(QStringLiteral("TableModel"));
    TableView = new QTableView(TabSheet4);
    TableView->setObjectName(QStringLiteral("TableView"));
    // Has to come before the header is arranged: the resize modes of single columns need the
    // sections that the model brings.
    TableView->setModel(TableModel);
    // With editing off, a double click or Enter on a row is free to lead to its word through
    // activated.
    TableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableView->setSelectionMode(QAbstractItemView::SingleSelection);
    TableView->setWordWrap(false);
    TableView->setTextElideMode(Qt::ElideRight);
    TableView->verticalHeader()->hide();
    // The headers take the application's font for their class, not the window's.
    TableView->horizontalHeader()->setFont(font());
    TableView->verticalHeader()->setFont(font());
    // Rows of one height: a view of a million rows measures none of them.
    TableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    TableView->verticalHeader()->setDefaultSectionSize(TableView->fontMetrics().height() + 4);
    // The two texts share the room the others leave; no column is measured from its
    // cells, which would read every row.
    QHeaderView* header = TableView->horizontalHeader();
    // Otherwise the State column would be stretched too and take room from the two texts.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(TTranslationModel::EnglishColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(TTranslationModel::LocalColumn, QHeaderView::Stretch);
    // The four fixed widths add up to 380, which leaves about 211 of the page's 591 for the two
    // texts, before the frame and scroll bar.
    TableView->setColumnWidth(TTranslationModel::FileColumn, 75);
    TableView->setColumnWidth(TTranslationModel::VariableColumn, 85);
    TableView->setColumnWidth(TTranslationModel::KeyColumn, 95);
    TableView->setColumnWidth(TTranslationModel::StateColumn, 125);
    // Turning sorting on sorts at once by whatever the header indicates, so the wanted column is
    // set right after it. File ascending is the order of the rows themselves.
    TableView->setSortingEnabled(true);
    TableView->sortByColumn(TTranslationModel::FileColumn, Qt::AscendingOrder);

    page->Place(filterRow, QRect(0, 0, PageSize.width(), 22), FollowLeftTop | FollowRight);
    // The filter row is 22 high and a gap of 3 follows, so the table starts at 25 and takes the
    // remaining 208.
    page->Place(TableView, QRect(0, 25, PageSize.width(), PageSize.height() - 25), FollowAll);
    PageControl->addTab(TabSheet4, tr("&Table"));

    connect(TableFilterEdit, &QLineEdit::textChanged, this,
            [this] { RunHandler([this] { TableFilterEditChange(); }); });
    connect(TableFilterEdit, &QLineEdit::returnPressed, this,
            [this] { RunHandler([this] { TableFilterEditReturn(); }); });
    connect(TableView, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        RunHandler([this, index] { TableViewActivate(index); });
    });
    // The list's type is spelled out because the two pointers have different types and none could
    // be deduced.
    for (QWidget* widget : std::initializer_list<QWidget*>{TableFilterEdit, TableView}) {
        widget->installEventFilter(this);
    }
    ShowTableCount();
}

// Must run whenever OrgFiles or LocalFiles is replaced, since the model is handed bare pointers to
// them. Either may be null, which empties the table; the user's filter and sorting survive.
void TMainForm::RefreshTable() {
    TableModel->Reset(OrgFiles.get(), LocalFiles.get());
    ShowTableCount();
}

// Sets the rows that passed the filter against AllRows, such as "12 of 340"; to be called after
// each reset or change of filter.
void TMainForm::ShowTableCount() {
    TableCountLbl->setText(tr("%1 of %2").arg(TableModel->rowCount()).arg(TableModel->AllRows()));
}

void TMainForm::Table1Click() {
    PageControl->setCurrentWidget(TabSheet4);
    TableFilterEdit->setFocus();
    TableFilterEdit->selectAll();
}

// Gathers the checked buttons into one set of bits. None checked gives 0, which means no limit by
// state; two checked let through rows that have either state.
void TMainForm::TableFilterEditChange() {
    MyParser::TWordStates states = 0;
    for (const QToolButton* button : {TableUntranslatedBtn, TableProblemBtn, TableModifiedBtn,
                                      TableTranslatedBtn, TableDeprecatedBtn, TableMissingBtn}) {
        if (button->isChecked()) {
            states |= static_cast<MyParser::TWordStates>(button->property("state").toUInt());
        }
    }
    TableModel->SetFilter(TableFilterEdit->text(), states);
    ShowTableCount();
}

// Return in the filter field opens the first row shown, so a narrow enough filter leads to a word
// without the mouse.
void TMainForm::TableFilterEditReturn() {
    if (TableModel->rowCount() > 0) {
        TableViewActivate(TableModel->index(0, 0));
    }
}

// Takes a row as the view counts it, after filter and sorting, and leaves it to the model to find
// the word. An invalid index is answered like a row without a local word.
void TMainForm::TableViewActivate(const QModelIndex& index) {
    const MyParser::TWordItem* word =
        index.isValid() ? TableModel->LocalWord(index.row()) : nullptr;
    if (!word) {
        // A missing word has no local word to show; the log lists it.
        TDialogs::Current().Beep();
        return;
    }
    // Copies: showing the word may reset the table, which then lets go of the row.
    const std::string variable = word->Variable->Name;
    const std::string key = word->Key;
    // The Words page comes up before the word is selected, and the focus goes to its value last,
    // so that the user can type at once.
    PageControl->setCurrentWidget(TabSheet1);
    SelectWord(variable, key);
    ValueEdit->setFocus();
}
