// The Table page: every word of the translation in one table, narrowed by a text and by
// the words' states, each row leading to its word on the Words page.

#include "Anchors.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Main.h"
#include "TranslationModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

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

// A row of the filter's controls, packed tight.
QHBoxLayout* NewControlRow(QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return layout;
}

} // namespace

void TMainForm::CreateTablePage() {
    TAnchorLayout* page = NewPage(tablePage, "tablePage");

    auto* filterRow = new QWidget(tablePage);
    QHBoxLayout* row = NewControlRow(filterRow);
    tableFilterEdit = new QLineEdit(filterRow);
    tableFilterEdit->setObjectName(QStringLiteral("tableFilterEdit"));
    tableFilterEdit->setPlaceholderText(tr("Filter"));
    tableFilterEdit->setClearButtonEnabled(true);
    row->addWidget(tableFilterEdit, 1);
    const std::pair<const char*, MyParser::TWordStates> states[] = {
        {"tableUntranslatedButton", MyParser::WordState::Untranslated},
        {"tableProblemButton", MyParser::WordState::Problem},
        {"tableModifiedButton", MyParser::WordState::Modified},
        {"tableTranslatedButton", MyParser::WordState::Translated},
        {"tableDeprecatedButton", MyParser::WordState::Deprecated},
        {"tableMissingButton", MyParser::WordState::Missing},
    };
    for (const auto& [name, state] : states) {
        QToolButton* button = MakeStateButton(name, state, filterRow);
        tableStateButtons.push_back(button);
        row->addWidget(button);
        connect(button, &QToolButton::toggled, this,
                [this] { RunHandler([this] { FilterTable(); }); });
    }
    // The narrowing beyond the text and the states, on a row of its own: the first one
    // is full at the window's first size.
    auto* kindRow = new QWidget(tablePage);
    QHBoxLayout* second = NewControlRow(kindRow);
    tableExactButton = new QToolButton(kindRow);
    tableExactButton->setObjectName(QStringLiteral("tableExactButton"));
    tableExactButton->setText(tr("Exact English"));
    tableExactButton->setToolTip(
        tr("Only the words whose English text is exactly the filter's text"));
    tableExactButton->setCheckable(true);
    second->addWidget(tableExactButton);
    connect(tableExactButton, &QToolButton::toggled, this,
            [this] { RunHandler([this] { FilterTable(); }); });
    tableKindCombo = new QComboBox(kindRow);
    tableKindCombo->setObjectName(QStringLiteral("tableKindCombo"));
    tableKindCombo->setToolTip(tr("Only the words with a finding of this kind"));
    tableKindCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    second->addWidget(tableKindCombo);
    second->addStretch(1);
    connect(tableKindCombo, &QComboBox::currentIndexChanged, this,
            [this] { RunHandler([this] { FilterTable(); }); });
    tableCountLabel = new QLabel(filterRow);
    tableCountLabel->setObjectName(QStringLiteral("tableCountLabel"));
    tableCountLabel->setTextFormat(Qt::PlainText);
    tableCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(tableCountLabel);

    tableModel = new TTranslationModel(session_.Checks(), this);
    tableModel->setObjectName(QStringLiteral("tableModel"));
    tableView = new QTableView(tablePage);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setModel(tableModel);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->setWordWrap(false);
    tableView->setTextElideMode(Qt::ElideRight);
    tableView->verticalHeader()->hide();
    // The headers take the application's font for their class, not the window's.
    tableView->horizontalHeader()->setFont(font());
    tableView->verticalHeader()->setFont(font());
    // Rows of one height: a view of a million rows measures none of them.
    tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableView->verticalHeader()->setDefaultSectionSize(tableView->fontMetrics().height() + 4);
    // The two texts share the room the others leave; no column is measured from its
    // cells, which would read every row.
    QHeaderView* header = tableView->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(TTranslationModel::EnglishColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(TTranslationModel::LocalColumn, QHeaderView::Stretch);
    tableView->setColumnWidth(TTranslationModel::FileColumn, 75);
    tableView->setColumnWidth(TTranslationModel::VariableColumn, 85);
    tableView->setColumnWidth(TTranslationModel::KeyColumn, 95);
    tableView->setColumnWidth(TTranslationModel::StateColumn, 125);
    tableView->setSortingEnabled(true);
    tableView->sortByColumn(TTranslationModel::FileColumn, Qt::AscendingOrder);

    page->Place(filterRow, QRect(0, 0, PageSize.width(), 22), FollowLeftTop | FollowRight);
    page->Place(kindRow, QRect(0, 25, PageSize.width(), 22), FollowLeftTop | FollowRight);
    page->Place(tableView, QRect(0, 50, PageSize.width(), PageSize.height() - 50), FollowAll);
    pages->addTab(tablePage, tr("&Table"));

    connect(tableFilterEdit, &QLineEdit::textChanged, this,
            [this] { RunHandler([this] { FilterTable(); }); });
    connect(tableFilterEdit, &QLineEdit::returnPressed, this,
            [this] { RunHandler([this] { ShowFirstTableRow(); }); });
    connect(tableView, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        RunHandler([this, index] { ShowTableRow(index); });
    });
    for (QWidget* widget : std::initializer_list<QWidget*>{tableFilterEdit, tableView}) {
        widget->installEventFilter(this);
    }
    ShowTableCount();
    connect(pages, &QTabWidget::currentChanged, this, [this] {
        if (pages->currentWidget() == tablePage) {
            RunHandler([this] { BringTableUpToDate(); });
        }
    });
}

void TMainForm::RefreshTable() {
    // The rows of new sets are made when the page is first shown: on a large pack they
    // cost more than the rest of an open together, which would hold up the window's
    // frames (figure 5). Once made, they follow every change at once.
    if (TableOutdated && pages->currentWidget() != tablePage) {
        return;
    }
    TableOutdated = false;
    tableModel->Reset(session_.English(), session_.Local());
    ShowTableCount();
}

void TMainForm::BringTableUpToDate() {
    if (TableOutdated) {
        TableOutdated = false;
        tableModel->Reset(session_.English(), session_.Local());
        ShowTableCount();
    }
}

void TMainForm::ShowTableCount() {
    tableCountLabel->setText(
        tr("%1 of %2").arg(tableModel->rowCount()).arg(tableModel->AllRows()));
}

void TMainForm::ShowTable() {
    pages->setCurrentWidget(tablePage);
    tableFilterEdit->setFocus();
    tableFilterEdit->selectAll();
}

void TMainForm::FilterTable() {
    MyParser::TWordStates states = 0;
    for (const QToolButton* button : tableStateButtons) {
        if (button->isChecked()) {
            states |= static_cast<MyParser::TWordStates>(button->property("state").toUInt());
        }
    }
    tableModel->SetFilter({tableFilterEdit->text(), tableExactButton->isChecked(), states,
                           tableKindCombo->currentData().toString().toStdString()});
    ShowTableCount();
}

void TMainForm::ShowFirstTableRow() {
    if (tableModel->rowCount() > 0) {
        ShowTableRow(tableModel->index(0, 0));
    }
}

void TMainForm::ShowTableRow(const QModelIndex& index) {
    const MyParser::TWordItem* word =
        index.isValid() ? tableModel->LocalWord(index.row()) : nullptr;
    if (!word) {
        // A missing word has no local word to show; the log lists it.
        TDialogs::Current().Beep();
        return;
    }
    // Found first: showing the word may reset the table, which then lets go of the row.
    const Session::TWordPlace place = session_.PlaceOf(*word);
    pages->setCurrentWidget(wordsPage);
    ShowPlace(place);
    valueEdit->setFocus();
}
