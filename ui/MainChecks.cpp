// The main window's view of the checks: marks in the key list, the walks to the next
// problem and the next untranslated word, the progress page, and what a changed English
// text said before.

#include "Anchors.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Main.h"
#include "ScreenText.h"
#include "SpellChecks.h"
#include "TranslationModel.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

#include <map>

namespace {

// The columns of the Progress page, the first naming the file.
constexpr int ProgressColumnCount = 6;

// The order here is the order of figures in ShowProgressFigures, and the number of headings must
// equal ProgressColumnCount. Being a function, it calls tr when the page is built, not during
// static initialisation, before a translator could be installed.
QStringList ProgressColumns() {
    return {TMainForm::tr("File"),      TMainForm::tr("Words"),   TMainForm::tr("Translated"),
            TMainForm::tr("Identical"), TMainForm::tr("Missing"), TMainForm::tr("Findings")};
}

// Writes columns 1 to 5 from figures[0] to figures[4] and leaves the name in column 0 alone, so it
// serves both for a new row and for refreshing one in place. A new column needs a heading, a
// figure here and a higher ProgressColumnCount together, or the loop reads past the array.
void ShowProgressFigures(QTreeWidgetItem& item, const MyParser::TFileProgress& progress) {
    const int figures[] = {progress.Words, progress.Translated, progress.Identical,
                           progress.Missing, progress.Findings};
    for (int column = 1; column < ProgressColumnCount; ++column) {
        item.setText(column, QString::number(figures[column - 1]));
    }
}

// The item has no parent yet: the caller owns it until it is added to a tree, which then deletes
// it.
QTreeWidgetItem* ProgressItem(const QString& name, const MyParser::TFileProgress& progress) {
    auto* item = new QTreeWidgetItem(QStringList{name});
    ShowProgressFigures(*item, progress);
    for (int column = 1; column < ProgressColumnCount; ++column) {
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    return item;
}

MyParser::TFileProgress TotalProgress(const std::vector<MyParser::TFileProgress>& files) {
    MyParser::TFileProgress total;
    for (const MyParser::TFileProgress& progress : files) {
        total.Words += progress.Words;
        total.Translated += progress.Translated;
        total.Identical += progress.Identical;
        total.Missing += progress.Missing;
        total.Findings += progress.Findings;
    }
    return total;
}

// How many words of set have findings of each kind, in the order the manual tells the
// kinds, and how many have any.
struct TKindCounts {
    std::vector<std::pair<std::string, int>> Kinds;
    int Words = 0;
};

// Kinds known to CheckKinds come first, in its order; those left over in byKind follow
// alphabetically, so a kind missing from that list is still counted. With known kinds A, B, C and
// counts B=2, X=1, the result is B, X: a kind without an entry in the counts gets none here.
// Without a set the result stays empty, which the combos show as "All (0)".
TKindCounts CountKinds(const MyParser::TLangFiles* set, const MyParser::TCheckResult& checks) {
    TKindCounts counts;
    if (!set) {
        return counts;
    }
    std::map<std::string, int, std::less<>> byKind = checks.WordsByKind();
    counts.Words = checks.WordsWithFindings();
    for (const MyParser::TCheckKind& kind : MyParser::CheckKinds()) {
        if (const auto found = byKind.find(kind.Name); found != byKind.end()) {
            // The pair is copied before the erase below, which makes found invalid.
            counts.Kinds.emplace_back(*found);
            byKind.erase(found);
        }
    }
    counts.Kinds.insert(counts.Kinds.end(), byKind.begin(), byKind.end());
    return counts;
}

// Lists "All (n)" and each kind with its count in combo, the kind chosen staying chosen
// (with no word, if none has it now).
void FillKindCombo(QComboBox& combo, const TKindCounts& counts) {
    // Read before clear() drops it. A combo that was never filled gives an empty string, which is
    // also the data of the "All" entry.
    const QString chosen = combo.currentData().toString();
    // Clearing and refilling would otherwise emit currentIndexChanged, and the problem kind in the
    // session would be overwritten by passing values although the user chose nothing.
    const QSignalBlocker quiet(&combo);
    combo.clear();
    combo.addItem(TMainForm::tr("All (%1)").arg(counts.Words), QString());
    bool listed = chosen.isEmpty();
    for (const auto& [kind, words] : counts.Kinds) {
        const QString name = QString::fromStdString(kind);
        combo.addItem(QStringLiteral("%1 (%2)").arg(name).arg(words), name);
        listed = listed || name == chosen;
    }
    // If the chosen kind has just lost its last finding, it is kept as "kind (0)" at the end, so
    // the choice does not jump to "All" while the user works through that kind.
    if (!listed) {
        combo.addItem(QStringLiteral("%1 (0)").arg(chosen), chosen);
    }
    // The search is by data, not by text, since the text carries a count that changes. If nothing
    // matches, findData gives -1 and the first entry, "All", is taken.
    combo.setCurrentIndex(std::max(0, combo.findData(chosen)));
}

} // namespace

// Needs the Edit menu, markReviewedAction, wordsPage and tableKindCombo to exist already: the
// count at the end fills both combos. The timer must also be created before that count, which
// stops it.
void TMainForm::CreateFindingControls() {
    ignoreFindingAction = new QAction(tr("&Ignore This Finding"), this);
    ignoreFindingAction->setObjectName(QStringLiteral("ignoreFindingAction"));
    ignoreFindingAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    const QList<QAction*> items = editMenu->actions();
    const qsizetype reviewed = items.indexOf(markReviewedAction);
    // Puts the action right after markReviewedAction. If that one is last, say index 4 of 5, there
    // is no item 5, and a null position makes insertAction append.
    editMenu->insertAction(reviewed + 1 < items.size() ? items[reviewed + 1] : nullptr,
                           ignoreFindingAction);
    Bind(ignoreFindingAction, &QAction::triggered, &TMainForm::IgnoreFinding);

    problemKindCombo = new QComboBox(wordsPage);
    problemKindCombo->setObjectName(QStringLiteral("problemKindCombo"));
    problemKindCombo->setToolTip(tr("Problems: what Next Problem (F8) stops at"));
    problemKindCombo->setAccessibleName(tr("Problems"));
    // The list opens as wide as its longest kind.
    problemKindCombo->view()->setMinimumWidth(160);
    // The session gets the bare kind name from the item's data, without the count shown beside it;
    // for "All" it gets an empty string.
    connect(problemKindCombo, &QComboBox::currentIndexChanged, this, [this] {
        session_.SetProblemKind(problemKindCombo->currentData().toString().toStdString());
    });
    // The cast is unchecked, so wordsPage must have been given a TAnchorLayout before this runs.
    static_cast<TAnchorLayout*>(wordsPage->layout())
        ->Place(problemKindCombo, QRect(178, 0, 116, 20));

    // Each start() restarts the 300 ms, so a run of quick edits is counted once, after the last:
    // edits at 0, 100 and 200 ms lead to one count at about 500 ms.
    kindCountTimer = new QTimer(this);
    kindCountTimer->setSingleShot(true);
    kindCountTimer->setInterval(300);
    connect(kindCountTimer, &QTimer::timeout, this,
            [this] { RunHandler([this] { CountFindingKinds(); }); });
    CountFindingKinds();
}

void TMainForm::CountFindingKinds() {
    // A recount still pending would only repeat this one.
    kindCountTimer->stop();
    const TKindCounts counts = CountKinds(session_.Local(), session_.Checks());
    FillKindCombo(*problemKindCombo, counts);
    FillKindCombo(*tableKindCombo, counts);
}

void TMainForm::IgnoreFinding() {
    if (session_.DismissFinding(session_.ProblemKind()).empty()) {
        TDialogs::Current().Beep();
    }
}

void TMainForm::CreateProgressPage() {
    TAnchorLayout* page = NewPage(progressPage, "progressPage");
    progressList = new QTreeWidget(progressPage);
    progressList->setObjectName(QStringLiteral("progressList"));
    progressList->setColumnCount(ProgressColumnCount);
    progressList->setHeaderLabels(ProgressColumns());
    progressList->setRootIsDecorated(false);
    progressList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    progressList->setSelectionMode(QAbstractItemView::SingleSelection);
    progressList->header()->setStretchLastSection(false);
    // The file names take the spare width, while the figure columns stay as wide as their
    // contents. This needs the stretching of the last section switched off above.
    progressList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < ProgressColumnCount; ++column) {
        progressList->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    page->Place(progressList, QRect(QPoint(0, 0), PageSize), FollowAll);
    pages->addTab(progressPage, tr("&Progress"));
}

void TMainForm::CheckLocalFiles() {
    session_.CheckAll();
}

void TMainForm::ChecksRenewed() {
    ShowTranslatedCount();
    // The old figures go at once, even when the refill comes later. ProgressRows still holds its
    // old entries until then, but ShowProgressOf compares the number of items first and so leaves
    // the empty list alone.
    progressList->clear();
    RefreshTable();
    MarkKeys();
    if (bringingIn_) {
        return; // the bring-in's own steps fill them
    }
    CountFindingKinds();
    FillProgressList();
}

// Unlike ChecksRenewed, this leaves the old progress rows and kind counts on show until the
// delayed refills replace them.
void TMainForm::SpellingJoined() {
    RefreshTable();
    MarkKeys();
    if (bringingIn_) {
        return; // the bring-in's own steps fill them
    }
    // Each in a turn of its own after this one, which the join has taken a while already
    // (figure 5, frames during a load's spelling).
    kindCountTimer->start();
    QTimer::singleShot(0, this, [this] { RunHandler([this] { FillProgressList(); }); });
}

// The list and ProgressRows are emptied together, because the map holds row numbers of the list.
// SIZE_MAX is cut down to the number of files.
void TMainForm::FillProgressList() {
    progressList->clear();
    ProgressRows.clear();
    AddProgressRows(0, SIZE_MAX);
}

// Adds the rows from up to, but not including, to, so the page can be filled in slices. The slices
// must come in ascending order from an emptied list, or the numbers kept in ProgressRows would not
// be the items' positions. With 5 files, the slices 0 to 3 and 3 to 6 add rows 0, 1, 2 and then 3,
// 4 and the total.
void TMainForm::AddProgressRows(std::size_t from, std::size_t to) {
    const std::vector<MyParser::TFileProgress>& files = session_.Checks().Progress;
    const MyParser::TLangFiles* local = session_.Local();
    // Rows are paired with files by position, which makes sense only if there are equally many.
    // Otherwise ProgressRows gets no entries and ShowProgressOf changes nothing.
    const bool oneRowAFile = local && static_cast<std::size_t>(local->Count()) == files.size();
    to = std::min(to, files.size());
    QList<QTreeWidgetItem*> items;
    for (std::size_t row = from; row < to; ++row) {
        items << ProgressItem(QFile::decodeName(QByteArray::fromStdString(files[row].FileName)),
                              files[row]);
        if (oneRowAFile) {
            ProgressRows.emplace((*local)[static_cast<int>(row)], static_cast<int>(row));
        }
    }
    progressList->addTopLevelItems(items);
    // Only the slice that reaches the last file adds the total. The second test keeps an empty
    // slice from adding one, so with no files there is no total row either.
    if (to == files.size() && from < to) {
        QTreeWidgetItem* item = ProgressItem(tr("Total"), TotalProgress(files));
        QFont bold = progressList->font();
        bold.setBold(true);
        for (int column = 0; column < ProgressColumnCount; ++column) {
            item->setFont(column, bold);
        }
        progressList->addTopLevelItem(item);
    }
}

// Refreshes the row of the word's file and the total in place, without rebuilding the list.
void TMainForm::ShowProgressOf(const MyParser::TWordItem& word) {
    const MyParser::TLangFile* file = word.Variable ? word.Variable->LangFile : nullptr;
    const auto row = ProgressRows.find(file);
    const std::vector<MyParser::TFileProgress>& files = session_.Checks().Progress;
    // A complete list has one item more than there are files: 5 files make 6 items, with the total
    // at index 5. A list that is cleared or only partly filled fails this test and is left for the
    // fill to bring up to date.
    if (row == ProgressRows.end() || static_cast<std::size_t>(row->second) >= files.size() ||
        progressList->topLevelItemCount() != static_cast<int>(files.size()) + 1) {
        return;
    }
    ShowProgressFigures(*progressList->topLevelItem(row->second),
                        files[static_cast<std::size_t>(row->second)]);
    ShowProgressFigures(*progressList->topLevelItem(static_cast<int>(files.size())),
                        TotalProgress(files));
}

void TMainForm::MarkKeys() {
    if (!KeyListVariable) {
        return;
    }
    // The smaller count bounds the loop, so neither the list nor the variable is indexed past its
    // end if they differ in length.
    const int rows = std::min(keyList->count(), KeyListVariable->Count());
    for (int row = 0; row < rows; ++row) {
        // Each entry shows the first word of its key, as ShowWord looks it up.
        MarkKey(row, KeyListVariable->FindWord((*KeyListVariable)[row]->Key));
    }
}

// A null word gives the row default marks. The marks are set in every case, so those of an earlier
// state do not linger.
void TMainForm::MarkKey(int row, const MyParser::TWordItem* word) {
    TItemMarks marks;
    if (word) {
        marks.Modified = word->Modified;
        marks.Problem = session_.Checks().HasFindings(word);
        if (marks.Problem) {
            QStringList lines;
            for (const MyParser::TFinding* finding : session_.Checks().FindingsOf(word)) {
                // Details quote the word's own bytes, which are in the set's code page.
                lines << QString::fromLatin1(finding->Check) + QStringLiteral(": ") +
                             ToScreen(session_.Local()->CodePage(), finding->Detail);
            }
            // The note has one line per finding, each made of the check's name, a colon and the
            // detail.
            marks.Note = lines.join(QLatin1Char('\n'));
        }
    }
    keyList->SetItemMarks(row, marks);
}

void TMainForm::WordChanged(const MyParser::TWordItem& word) {
    ShowTranslatedCount();
    ShowProgressOf(word);
    // The English text is rebuilt only when its changed state flips for the word on show, for
    // instance once it is marked reviewed. Rebuilding at each edit would reset the cursor and
    // scroll position in that box.
    if (&word == session_.CurrentWord() &&
        session_.IsEnglishChanged(&word) != ShownEnglishChanged) {
        ShowEnglish(word);
    }
    tableModel->WordsChanged();
    kindCountTimer->start();
    // The word may be of another variable than the keys listed (after a click on a
    // variable); then no entry shows it.
    if (KeyListVariable != word.Variable) {
        return;
    }
    const int rows = std::min(keyList->count(), KeyListVariable->Count());
    for (int row = 0; row < rows; ++row) {
        if ((*KeyListVariable)[row]->Key == word.Key) {
            MarkKey(row, &word);
        }
    }
}

void TMainForm::ModifiedChanged() {
    ShowModified();
}

void TMainForm::FilesSaved() {
    // Only the modified marks went: the findings, and so the rest of the lists, stay.
    MarkKeys();
    if (!TableOutdated) {
        tableModel->ModifiedMarksChanged();
    }
}

// Shows the current English text and, if it changed, the previous one below it with the
// differences marked. The box is cleared first, so that nothing of the last word remains when
// there is no English set.
void TMainForm::ShowEnglish(const MyParser::TWordItem& word) {
    englishValueEdit->clear();
    // Stored before any early return, since WordChanged compares against it to decide whether to
    // come back here.
    ShownEnglishChanged = session_.IsEnglishChanged(&word);
    if (!session_.English()) {
        return;
    }
    const MyParser::TCodePage& codePage = session_.English()->CodePage();
    const MyParser::TWordItem* english = MyParser::EnglishCounterpart(*session_.English(), word);
    englishValueEdit->setPlainText(
        ToScreen(codePage, english ? MyParser::EditedText(*english) : ""));
    if (!ShownEnglishChanged) {
        return;
    }
    // Relies on IsEnglishChanged being true only when a previous English set is present, as
    // PreviousEnglish() is dereferenced without a test.
    const MyParser::TEnglishChange change =
        MyParser::EnglishChangeOf(*session_.English(), *session_.PreviousEnglish(), word);
    if (!change.Previous) {
        return;
    }
    QTextCursor cursor(englishValueEdit->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat caption;
    caption.setFontItalic(true);
    caption.setForeground(englishValueEdit->palette().color(QPalette::PlaceholderText));
    // This block is the blank line between the current text and the caption, which gets the next
    // block.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertBlock(QTextBlockFormat(), caption);
    cursor.insertText(change.Renamed ? tr("Previous English, under the key \"%1\" (carried over):")
                                           .arg(ToScreen(session_.PreviousEnglish()->CodePage(),
                                                         change.Previous->Key))
                                     : tr("Previous English:"),
                      caption);
    // Starts the comparison on a new line in plain format, so the caption's italics do not carry
    // over.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextCharFormat removed;
    removed.setFontStrikeOut(true);
    removed.setForeground(QColor(0xB0, 0x00, 0x20));
    QTextCharFormat added;
    added.setBackground(QColor(0xFF, 0xE8, 0x80));
    // The text colour is fixed along with the light background; the light text of a dark palette
    // would be hard to read on it.
    added.setForeground(QColor(Qt::black));
    // The older value goes first: parts found only there are struck out in red, and parts found
    // only in the newer one are highlighted. Swapping the arguments would reverse the marks.
    for (const MyParser::TDiffPart& part :
         MyParser::WordDifference(change.Previous->Value, change.English->Value)) {
        const QTextCharFormat format = part.Kind == MyParser::TDiffPart::Removed ? removed
                                       : part.Kind == MyParser::TDiffPart::Added
                                           ? added
                                           : QTextCharFormat();
        cursor.insertText(ToScreen(codePage, part.Text), format);
    }
    // Returns to the top, where the current English stands, after the older text was added below
    // it.
    englishValueEdit->moveCursor(QTextCursor::Start);
}

void TMainForm::MarkReviewed() {
    if (!session_.MarkReviewed()) {
        TDialogs::Current().Beep();
    }
}

void TMainForm::ShowNextProblem() {
    ShowWalk(Session::TWalk::NextProblem);
}

void TMainForm::ShowNextUntranslated() {
    ShowWalk(Session::TWalk::NextUntranslated);
}
