/*
 * Keeps a list whose entries hold their bytes and mark flags in item data roles of their own,
 * apart from the text shown. Selection changes arrive at one lambda, which raises Click unless
 * programChange_ is set; AddItem, Clear, SetItemIndex and focusInEvent set it around their calls
 * into Qt. A caller that selects by program must therefore do itself what a Click would have led
 * to.
 */
#include "ListBox.h"

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QFont>

namespace {

constexpr int ItemHeight = 13;
constexpr int BytesRole = Qt::UserRole;
constexpr int ModifiedRole = Qt::UserRole + 1;
constexpr int ProblemRole = Qt::UserRole + 2;

} // namespace

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!programChange_) {
            emit Click();
        }
    });
}

void TListBox::AddItem(const std::string& bytes, const QString& text) {
    auto* item = new QListWidgetItem(text);
    item->setData(BytesRole, QByteArray::fromStdString(bytes));
    item->setSizeHint(QSize(0, ItemHeight));
    // The former value is put back rather than false, so that a call made within another guarded
    // one does not lift the guard early.
    const bool was = std::exchange(programChange_, true);
    addItem(item);
    programChange_ = was;
}

void TListBox::Clear() {
    const bool was = std::exchange(programChange_, true);
    clear();
    programChange_ = was;
}

int TListBox::ItemIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    // The selection counts, not the current row, since Qt can have a current entry that is not
    // selected.
    return selected.isEmpty() ? -1 : row(selected.first());
}

void TListBox::SetItemIndex(int row) {
    const bool was = std::exchange(programChange_, true);
    if (row >= 0 && row < count()) {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        // Row -1 with Clear drops both the current entry and the selection.
        setCurrentRow(-1, QItemSelectionModel::Clear);
    }
    programChange_ = was;
}

std::string TListBox::ItemBytes(int row) const {
    // For a row outside the list, -1 included, item gives null and the result is an empty string.
    const QListWidgetItem* entry = item(row);
    return entry ? entry->data(BytesRole).toByteArray().toStdString() : std::string();
}

int TListBox::IndexOf(const QString& text) const {
    for (int row = 0; row < count(); ++row) {
        if (item(row)->text().compare(text, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

void TListBox::SetItemMarks(int row, const TItemMarks& marks) {
    QListWidgetItem* entry = item(row);
    if (!entry) {
        return;
    }
    const TItemMarks now = ItemMarks(row);
    if (now.Modified == marks.Modified && now.Problem == marks.Problem && now.Note == marks.Note) {
        // Most entries have no mark; a long list is filled without touching them.
        return;
    }
    // The flags are stored besides the font and colour so that ItemMarks can read them back for
    // the comparison above.
    entry->setData(ModifiedRole, marks.Modified);
    entry->setData(ProblemRole, marks.Problem);
    // An entry without a mark goes by the list's own font and colour.
    QFont bold = font();
    bold.setBold(true);
    // An invalid QVariant removes what an earlier mark set.
    entry->setData(Qt::FontRole, marks.Modified ? QVariant(bold) : QVariant());
    entry->setData(Qt::ForegroundRole,
                   marks.Problem ? QVariant(QBrush(QColor(176, 0, 0))) : QVariant());
    entry->setToolTip(marks.Note);
}

TItemMarks TListBox::ItemMarks(int row) const {
    const QListWidgetItem* entry = item(row);
    if (!entry) {
        return {};
    }
    return {entry->data(ModifiedRole).toBool(), entry->data(ProblemRole).toBool(),
            entry->toolTip()};
}

void TListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Qt makes the first entry current on focus without selecting it; a list without a
    // selection keeps no current entry, so that the first arrow key selects the first.
    if (ItemIndex() < 0 && currentItem()) {
        const bool was = std::exchange(programChange_, true);
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        programChange_ = was;
    }
}
