#pragma once

// The whole translation as a table for the Table page: one row per word of the local set
// (and per English word it lacks), narrowed by a filter and sorted by a column. It keeps
// no text of the sets: every cell is read from the words when the view asks.

#include "MyParser.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the Table page keeps of the rows.
struct TTableFilter {
    // Rows whose key, English or local text contains it, letter case ignored as Find
    // compares; with ExactEnglish, rows whose English text, as a cell shows it, is it.
    QString Text;
    bool ExactEnglish = false;
    // Rows that carry one of the states; any row when none.
    MyParser::TWordStates States = 0;
    // Rows whose local word has a finding of this kind; any row when empty.
    std::string Kind;
};

class TTranslationModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn {
        FileColumn,
        VariableColumn,
        KeyColumn,
        EnglishColumn,
        LocalColumn,
        StateColumn
    };
    static constexpr int ColumnCount = 6;

    explicit TTranslationModel(const MyParser::TCheckResult& checks, QObject* parent = nullptr);
    ~TTranslationModel() override;

    // Lists the translation of local against english anew, keeping the filter and the
    // order; without either set it lists nothing.
    void Reset(MyParser::TLangFiles* english, MyParser::TLangFiles* local);
    // Lists nothing, as before the sets are freed.
    void Clear();
    // Shows the words' values and states as they stand now, after an edit.
    void WordsChanged();
    // Shows the words' states after a save took their modified marks, keeping the rows
    // that the filter keeps by that mark up to date.
    void ModifiedMarksChanged();
    // Keeps the rows that pass filter.
    void SetFilter(const TTableFilter& filter);

    // text as a cell shows it: on one line, each line break and tab a visible mark.
    static QString OneLine(QString text);

    // All rows, shown or not.
    int AllRows() const { return rows_.Count(); }
    // The words of the row shown at row.
    const MyParser::TWordItem* LocalWord(int row) const { return rows_.Local(RowAt(row)); }
    const MyParser::TWordItem* EnglishWord(int row) const { return rows_.English(RowAt(row)); }
    MyParser::TWordStates States(int row) const { return StatesOfRow(RowAt(row)); }
    // The bytes the rows, the order and the filter take.
    std::size_t MemoryBytes() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The first column's order is the order of Next.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // A matcher of the filter text for one set; none when the text cannot be written in
    // its code page, so that no text of the set holds it.
    struct TSideMatch {
        std::unique_ptr<MyParser::TCaseTable> Table;
        std::optional<MyParser::TTextMatcher> Match;
    };

    // The row of rows_ shown at row.
    int RowAt(int row) const;
    MyParser::TWordStates StatesOfRow(int row) const;
    bool Passes(int row) const;
    bool HasFindingOfKind(const MyParser::TWordItem* local) const;
    // Fills shown_ from the order; only from the rows shown when narrow.
    void Refilter(bool narrow);
    void Order();
    QString CellText(int row, int column) const;
    QString ToolTip(int row, int column) const;
    const MyParser::TCodePage& CodePageOf(int row) const;

    const MyParser::TCheckResult& checks_;
    MyParser::TLangFiles* english_ = nullptr;
    MyParser::TLangFiles* local_ = nullptr;
    MyParser::TTranslationRows rows_;
    // The rows in the order of the sort, or empty for the order of the rows.
    std::vector<std::uint32_t> order_;
    // The rows that pass the filter, in order; unused while nothing is filtered.
    std::vector<std::uint32_t> shown_;
    bool filtered_ = false;
    TTableFilter filter_;
    TSideMatch localMatch_;
    TSideMatch englishMatch_;
    int sortColumn_ = FileColumn;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
