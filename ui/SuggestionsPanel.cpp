/*
 * Turns the look-ups of a background suggester into rows of a list and keeps, for each row, the
 * bytes it would insert. Follow gives every request a number; the answer comes back on the
 * suggester's thread, is queued to the panel's thread and reaches ShowAnswer, which drops it
 * unless it carries the latest number. The rows and values_ are cleared and filled together, so
 * one index serves both. Until UseMemory has run, Follow only empties the list.
 */
#include "SuggestionsPanel.h"

#include "Language.h"
#include "MemoryPairs.h"
#include "ScreenText.h"

#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TSuggestionsPanel::TSuggestionsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("suggestionsPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    suggestionList = new QTreeWidget(this);
    suggestionList->setObjectName(QStringLiteral("suggestionList"));
    suggestionList->setRootIsDecorated(false);
    suggestionList->setHeaderLabels({tr("Score"), tr("Translation"), tr("Origin")});
    suggestionList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The stretch of 1 gives the list the spare height; the notice and the button take only what
    // they need.
    layout->addWidget(suggestionList, 1);
    suggestionNoticeLabel = new QLabel(this);
    suggestionNoticeLabel->setObjectName(QStringLiteral("suggestionNoticeLabel"));
    suggestionNoticeLabel->setWordWrap(true);
    suggestionNoticeLabel->hide();
    layout->addWidget(suggestionNoticeLabel);
    sameEnglishButton = new QToolButton(this);
    sameEnglishButton->setObjectName(QStringLiteral("sameEnglishButton"));
    sameEnglishButton->setText(tr("Same English on the Table"));
    sameEnglishButton->setToolTip(
        tr("Shows on the Table page every word whose English text is this word's"));
    // Its room before the panel is first shown too.
    sameEnglishButton->setMinimumSize(sameEnglishButton->sizeHint());
    layout->addWidget(sameEnglishButton);
    connect(sameEnglishButton, &QToolButton::clicked, this,
            &TSuggestionsPanel::sameEnglishClicked);
    setMinimumWidth(220);
}

TSuggestionsPanel::~TSuggestionsPanel() = default;

void TSuggestionsPanel::UseMemory(const std::string& path, int busyTimeoutMs) {
    // The panel is the context of the queued call, so Qt runs it on the panel's thread and drops
    // it if the panel is destroyed first.
    suggester_ = std::make_unique<Memory::TSuggester>(
        path,
        [this](Memory::TAnswer&& answer) {
            // On the suggester's thread: the panel shows the answer on its own.
            QMetaObject::invokeMethod(
                this, [this, answer = std::move(answer)] { ShowAnswer(answer); },
                Qt::QueuedConnection);
        },
        busyTimeoutMs);
}

void TSuggestionsPanel::Follow(const MyParser::TLangFiles* local,
                               const MyParser::TLangFiles* english,
                               const MyParser::TWordItem* word, const MyParser::TWordItem* en) {
    // Raised before the early return, so that leaving a word also outdates its pending answer:
    // with request 7 under way, following nothing makes this 8, and answer 7 no longer fills the
    // emptied list.
    ++asked_;
    suggestionList->clear();
    values_.clear();
    if (!suggester_ || !local || !english || !word || !en || en->Value.empty()) {
        return;
    }
    // Kept by name for ShowAnswer, which runs later and so needs no pointer to local.
    codePage_ = local->CodePage().Name();
    suggester_->Ask({asked_, Memory::MemoryText(english->CodePage(), en->Value),
                     MyParser::LanguageOf(*local, english), Memory::OriginOf(*local, *word),
                     MaxSuggestions});
}

std::optional<std::string> TSuggestionsPanel::Value(int place) const {
    // With three values, place 2 is the last; -1 and 3 give nothing.
    return place >= 0 && place < static_cast<int>(values_.size()) ? values_[place] : std::nullopt;
}

void TSuggestionsPanel::ShowFailure(const QString& message) {
    if (failureShown_) {
        return;
    }
    failureShown_ = true;
    suggestionNoticeLabel->setText(tr("No suggestions: %1").arg(message));
    suggestionNoticeLabel->show();
}

void TSuggestionsPanel::ShowAnswer(const Memory::TAnswer& answer) {
    if (answer.Id != asked_) {
        return; // the selection has moved on
    }
    if (!answer.Error.empty()) {
        emit failed(Utf8(answer.Error));
        return;
    }
    // The memory answers again: what the notice said is over, and is not said again.
    suggestionNoticeLabel->hide();
    const MyParser::TCodePage codePage(codePage_);
    for (const Memory::TSuggestion& suggestion : answer.Suggestions) {
        const Memory::TTakenValue taken = Memory::ValueOf(suggestion.Pair.Translation, codePage);
        const Memory::TOrigin& origin = suggestion.Pair.Origin;
        auto* item = new QTreeWidgetItem(
            suggestionList,
            {QStringLiteral("%1%").arg(suggestion.Score), Utf8(suggestion.Pair.Translation),
             Utf8(origin.File.empty() ? origin.Folder : origin.File + ":" + origin.Word)});
        // Taken before the push_back below, so it is this row's index: the first row has place 0
        // and the shortcut Ctrl+1.
        const int place = static_cast<int>(values_.size());
        QString tip =
            tr("English: %1\nFrom: %2").arg(Utf8(suggestion.Pair.English), Utf8(origin.Folder));
        if (!suggestion.Note.empty()) {
            tip += QLatin1Char('\n') + Utf8(suggestion.Note);
        }
        if (taken.Value) {
            tip += QLatin1Char('\n') + tr("Ctrl+%1 inserts it").arg(place + 1);
        } else {
            tip += QLatin1Char('\n') + tr("Cannot be inserted: %1").arg(Utf8(taken.Reason));
            item->setDisabled(true);
        }
        for (int column = 0; column < 3; ++column) {
            item->setToolTip(column, tip);
        }
        // Stored even when empty, so that places keep matching rows: if the second of three cannot
        // be inserted, the third is still place 2 and Ctrl+3.
        values_.push_back(taken.Value);
    }
}
