/*
 * Maps the rows a view sees to the rows of rows_ through two index lists, and decodes the text of
 * a cell only when it is needed. Order fills order_ from the sort column, Refilter walks it to
 * fill shown_, and RowAt turns a view's row into a row of rows_. An empty order_ stands for the
 * natural order, and shown_ counts only while filtered_ is set. A new order must therefore be
 * followed by Refilter, and both run inside a model reset.
 */
#include "TranslationModel.h"

#include "ScreenText.h"

#include <QFile>

#include <algorithm>
#include <numeric>

QString TTranslationModel::OneLine(QString text) {
    // The pair goes first, so that "a\r\nb" gets one mark; replacing the single characters first
    // would give it two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\u21B5"));
    text.replace(QLatin1Char('\r'), QChar(0x21B5));
    text.replace(QLatin1Char('\n'), QChar(0x21B5));
    text.replace(QLatin1Char('\t'), QChar(0x2192));
    return text;
}

namespace {

// Whether each row that next keeps was kept by previous, side by side: every text that
// holds the next text then holds the previous one.
bool Narrows(const std::optional<MyParser::TTextMatcher>& previous,
             const std::optional<MyParser::TTextMatcher>& next) {
    if (!next) {
        return true; // matches nothing
    }
    // Going from "ca" to "cat" narrows, from "cat" to "cut" does not. Without a previous matcher
    // this side kept nothing, so a new one may add rows.
    return previous && next->Wanted().find(previous->Wanted()) != std::u16string::npos;
}

} // namespace

// checks is held by reference and must outlive the model.
TTranslationModel::TTranslationModel(const MyParser::TCheckResult& checks, QObject* parent)
    : QAbstractTableModel(parent), checks_(checks) {}

TTranslationModel::~TTranslationModel() = default;

void TTranslationModel::Reset(MyParser::TLangFiles* english, MyParser::TLangFiles* local) {
    beginResetModel();
    localMatch_ = TSideMatch();
    englishMatch_ = TSideMatch();
    order_.clear();
    shown_.clear();
    // Both pointers are set or neither is, so the code below tests local_ alone.
    english_ = english && local ? english : nullptr;
    local_ = english && local ? local : nullptr;
    rows_ = local_ ? MyParser::TTranslationRows(*english_, *local_) : MyParser::TTranslationRows();
    if (local_) {
        localMatch_.Table = std::make_unique<MyParser::TCaseTable>(local_->CodePage());
        englishMatch_.Table = std::make_unique<MyParser::TCaseTable>(english_->CodePage());
    }
    // The filter and the order stay as the user set them, applied to the new rows from
    // the start: the matchers of the text are made anew for the new sets.
    const TTableFilter filter = filter_;
    // With the filter emptied, the model is consistent at endResetModel: shown_ is empty and
    // unused, and rowCount gives all the new rows.
    filter_ = TTableFilter();
    filtered_ = false;
    endResetModel();
    // The sort comes first because SetFilter collects rows in the order of order_. As filtered_ is
    // false by then, SetFilter goes through all the rows instead of narrowing an empty shown_.
    sort(sortColumn_, sortOrder_);
    SetFilter(filter);
}

void TTranslationModel::Clear() {
    Reset(nullptr, nullptr);
}

void TTranslationModel::WordsChanged() {
    // Rows are neither moved nor filtered again here: an edited row keeps its place until the next
    // sort or filter, even if it no longer passes. The test avoids an index for row -1 in an empty
    // table.
    if (rowCount() > 0) {
        emit dataChanged(index(0, LocalColumn), index(rowCount() - 1, StateColumn));
    }
}

void TTranslationModel::ModifiedMarksChanged() {
    // Without Modified in the filter, a lost mark cannot change which rows pass, so repainting is
    // enough.
    if ((filter_.States & MyParser::WordState::Modified) == 0) {
        WordsChanged();
        return;
    }
    beginResetModel();
    Refilter(false);
    endResetModel();
}

void TTranslationModel::SetFilter(const TTableFilter& filter) {
    const QString& text = filter.Text;
    const MyParser::TWordStates states = filter.States;
    // Each side encodes the text in its own code page, so one side may have no matcher while the
    // other still finds rows.
    auto matcher = [&](const TSideMatch& side) -> std::optional<MyParser::TTextMatcher> {
        if (!side.Table || text.isEmpty() || filter.ExactEnglish) {
            return std::nullopt;
        }
        try {
            return MyParser::TTextMatcher(*side.Table, FromScreen(side.Table->CodePage(), text));
        } catch (const MyParser::EEncodingError&) {
            return std::nullopt;
        }
    };
    std::optional<MyParser::TTextMatcher> localMatch = matcher(localMatch_);
    std::optional<MyParser::TTextMatcher> englishMatch = matcher(englishMatch_);

    // A filter that only keeps fewer rows than the one before looks at its rows alone, as
    // when the user types one more letter.
    const bool statesNarrow =
        filter_.States == 0 || (states != 0 && (states & ~filter_.States) == 0);
    // An exact filter narrows only by staying the same; a containing one must narrow on both
    // sides, since a row may pass through either.
    const bool textNarrows =
        filter_.Text.isEmpty() ||
        (filter.ExactEnglish ? filter_.ExactEnglish && text == filter_.Text
                             : !filter_.ExactEnglish && !text.isEmpty() &&
                                   Narrows(localMatch_.Match, localMatch) &&
                                   Narrows(englishMatch_.Match, englishMatch));
    const bool kindNarrows = filter_.Kind.empty() || filter_.Kind == filter.Kind;
    // States narrow when no new bit appears: from 3 to 1, 1 & ~3 is 0; from 1 to 5, 4 remains. No
    // states at all means any row, so going from some to none widens. Without filtered_, shown_ is
    // empty and there is nothing to narrow.
    const bool narrow = filtered_ && statesNarrow && textNarrows && kindNarrows;

    beginResetModel();
    // Replaced only now, because the comparisons above need the old filter and matchers.
    filter_ = filter;
    localMatch_.Match = std::move(localMatch);
    englishMatch_.Match = std::move(englishMatch);
    Refilter(narrow);
    endResetModel();
}

void TTranslationModel::Refilter(bool narrow) {
    filtered_ = !filter_.Text.isEmpty() || filter_.States != 0 || !filter_.Kind.empty();
    if (!filtered_) {
        // Assigning a new vector gives the memory back, where clear would keep the capacity that
        // MemoryBytes counts.
        shown_ = std::vector<std::uint32_t>();
        return;
    }
    if (narrow) {
        // Erasing keeps the remaining rows in their order, so order_ is not needed here.
        std::erase_if(shown_,
                      [this](std::uint32_t row) { return !Passes(static_cast<int>(row)); });
        return;
    }
    shown_.clear();
    shown_.reserve(static_cast<std::size_t>(rows_.Count()));
    for (int i = 0; i < rows_.Count(); ++i) {
        // shown_ holds rows of rows_, not places in order_: with order_ {2, 0, 1} and rows 0 and 2
        // passing, it becomes {2, 0}.
        const int row = order_.empty() ? i : static_cast<int>(order_[static_cast<std::size_t>(i)]);
        if (Passes(row)) {
            shown_.push_back(static_cast<std::uint32_t>(row));
        }
    }
}

bool TTranslationModel::HasFindingOfKind(const MyParser::TWordItem* local) const {
    if (!local) {
        return false;
    }
    for (const MyParser::TFinding* finding : checks_.FindingsOf(local)) {
        if (filter_.Kind == finding->Check) {
            return true;
        }
    }
    return false;
}

// A row must pass the states, the kind and the text. A row without a local word has no findings,
// so any kind filter leaves it out.
bool TTranslationModel::Passes(int row) const {
    if (filter_.States != 0 && !(StatesOfRow(row) & filter_.States)) {
        return false;
    }
    const MyParser::TWordItem* local = rows_.Local(row);
    const MyParser::TWordItem* english = rows_.English(row);
    if (!filter_.Kind.empty() && !HasFindingOfKind(local)) {
        return false;
    }
    if (filter_.Text.isEmpty()) {
        return true;
    }
    if (filter_.ExactEnglish) {
        // Compared in the form of a cell, so the filter's text must have its line breaks and tabs
        // as marks too.
        return english && CellText(row, EnglishColumn) == filter_.Text;
    }
    const auto& lcl = localMatch_.Match;
    const auto& en = englishMatch_.Match;
    // A local word is searched by its own key and value, and its English counterpart only by
    // value; the English key counts only where the local word is lacking.
    if (local) {
        return (lcl && (lcl->Contains(local->Key) || lcl->Contains(local->Value))) ||
               (en && english && en->Contains(english->Value));
    }
    return en && english && (en->Contains(english->Key) || en->Contains(english->Value));
}

MyParser::TWordStates TTranslationModel::StatesOfRow(int row) const {
    const MyParser::TWordItem* local = rows_.Local(row);
    return MyParser::StatesOf(local, rows_.English(row), local && checks_.IsUntranslated(local),
                              local && checks_.HasFindings(local));
}

// The row must be within rowCount, as the lists are indexed unchecked. One look-up is enough,
// since shown_ already carries the sort: with shown_ {2, 0}, row 0 gives 2.
int TTranslationModel::RowAt(int row) const {
    const auto i = static_cast<std::size_t>(row);
    if (filtered_) {
        return static_cast<int>(shown_[i]);
    }
    return order_.empty() ? row : static_cast<int>(order_[i]);
}

void TTranslationModel::sort(int column, Qt::SortOrder order) {
    beginResetModel();
    sortColumn_ = column;
    sortOrder_ = order;
    Order();
    // In full, because shown_ still has the old order.
    Refilter(false);
    endResetModel();
}

void TTranslationModel::Order() {
    order_.clear();
    // This is the order of rows_ itself, so order_ stays empty and takes no indexes.
    if (sortColumn_ == FileColumn && sortOrder_ == Qt::AscendingOrder) {
        return;
    }
    order_.resize(static_cast<std::size_t>(rows_.Count()));
    std::iota(order_.begin(), order_.end(), 0u);
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    // File names are not compared: descending is the natural order turned round.
    if (sortColumn_ == FileColumn) {
        std::reverse(order_.begin(), order_.end());
    } else if (sortColumn_ == StateColumn) {
        std::vector<MyParser::TWordStates> keys(order_.size());
        for (std::size_t row = 0; row < keys.size(); ++row) {
            keys[row] = StatesOfRow(static_cast<int>(row));
        }
        // Descending swaps the operands instead of reversing the result, so equal rows keep their
        // natural order both ways: keys {1, 2, 1} give rows 1, 0, 2.
        std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
            return descending ? keys[b] < keys[a] : keys[a] < keys[b];
        });
    } else {
        // The keys are made once: decoding in every comparison would take minutes on a
        // large set.
        std::vector<QString> keys(order_.size());
        for (std::size_t row = 0; row < keys.size(); ++row) {
            // Folding makes the sort ignore letter case; the comparison then goes by character
            // codes, not by a language's alphabet.
            keys[row] = CellText(static_cast<int>(row), sortColumn_).toCaseFolded();
        }
        std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
            return descending ? keys[b] < keys[a] : keys[a] < keys[b];
        });
    }
}

const MyParser::TCodePage& TTranslationModel::CodePageOf(int row) const {
    return rows_.Local(row) ? local_->CodePage() : english_->CodePage();
}

QString TTranslationModel::CellText(int row, int column) const {
    const MyParser::TWordItem* local = rows_.Local(row);
    const MyParser::TWordItem* english = rows_.English(row);
    // Every row has at least one of the two words. Name and key come from the local one if
    // present, and CodePageOf makes the same choice, so the bytes are decoded with their own set's
    // code page.
    const MyParser::TWordItem* word = local ? local : english;
    switch (column) {
    case FileColumn:
        return QFile::decodeName(QByteArray::fromStdString(word->Variable->LangFile->FileName));
    case VariableColumn:
        return ToScreen(CodePageOf(row), word->Variable->Name);
    case KeyColumn:
        return ToScreen(CodePageOf(row), word->Key);
    case EnglishColumn:
        return english ? OneLine(ToScreen(english_->CodePage(), english->Value)) : QString();
    case LocalColumn:
        return local ? OneLine(ToScreen(local_->CodePage(), local->Value)) : QString();
    case StateColumn:
        return QString::fromStdString(MyParser::WordStateNames(StatesOfRow(row), ", "));
    default:
        return QString();
    }
}

// Values appear here with their real line breaks, unlike in the cell; a state is followed by one
// line for each finding.
QString TTranslationModel::ToolTip(int row, int column) const {
    const MyParser::TWordItem* local = rows_.Local(row);
    const MyParser::TWordItem* english = rows_.English(row);
    switch (column) {
    case EnglishColumn:
        return english ? ToScreen(english_->CodePage(), english->Value) : QString();
    case LocalColumn:
        return local ? ToScreen(local_->CodePage(), local->Value) : QString();
    case StateColumn: {
        QStringList lines{CellText(row, column)};
        if (local) {
            for (const MyParser::TFinding* finding : checks_.FindingsOf(local)) {
                // Details quote the word's own bytes, which are in the set's code page.
                lines << QString::fromLatin1(finding->Check) + QStringLiteral(": ") +
                             ToScreen(local_->CodePage(), finding->Detail);
            }
        }
        return lines.join(QLatin1Char('\n'));
    }
    default:
        return CellText(row, column);
    }
}

int TTranslationModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    return filtered_ ? static_cast<int>(shown_.size()) : rows_.Count();
}

int TTranslationModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TTranslationModel::data(const QModelIndex& index, int role) const {
    // RowAt does not check its index, so a stale one is stopped here.
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const int row = RowAt(index.row());
    if (role == Qt::DisplayRole) {
        return CellText(row, index.column());
    }
    if (role == Qt::ToolTipRole) {
        const QString tip = ToolTip(row, index.column());
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    return QVariant();
}

QVariant TTranslationModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole) {
        // A first click on a header sorts up, so that one on File brings back the order
        // of Next whatever the style's habit.
        return static_cast<int>(Qt::AscendingOrder);
    }
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Translated once, on the first call, so the translators must be installed by then. The order
    // must match TColumn.
    static const QStringList Titles = {tr("File"),    tr("Variable"), tr("Key"),
                                       tr("English"), tr("Local"),    tr("State")};
    return section >= 0 && section < Titles.size() ? Titles[section] : QVariant();
}

std::size_t TTranslationModel::MemoryBytes() const {
    return rows_.MemoryBytes() + (order_.capacity() + shown_.capacity()) * sizeof(std::uint32_t);
}
