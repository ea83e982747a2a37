#include "ListBox.h"

#include <QByteArray>

namespace {

constexpr int ItemHeight = 13;
constexpr int BytesRole = Qt::UserRole;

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
    return selected.isEmpty() ? -1 : row(selected.first());
}

void TListBox::SetItemIndex(int row) {
    const bool was = std::exchange(programChange_, true);
    if (row >= 0 && row < count()) {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        setCurrentRow(-1, QItemSelectionModel::Clear);
    }
    programChange_ = was;
}

std::string TListBox::ItemBytes(int row) const {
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
