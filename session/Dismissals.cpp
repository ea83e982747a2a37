// Ignore This Finding: a finding dismissed for one word, kept among the set's review marks
// and taken back by Undo like a review mark.

#include "EditSession.h"
#include "MarkChange.h"

#include <algorithm>

namespace Session {

namespace {

using TDismissal = std::optional<std::pair<std::uint64_t, std::uint64_t>>;

bool HasFinding(const MyParser::TCheckResult& checks, const MyParser::TWordItem& word,
                std::string_view kind) {
    const std::vector<const MyParser::TFinding*> findings = checks.FindingsOf(&word);
    return std::any_of(findings.begin(), findings.end(),
                       [kind](const MyParser::TFinding* f) { return kind == f->Check; });
}

} // namespace

std::string TEditSession::DismissFinding(std::string_view kind) {
    if (!currentWord_ || !english_) {
        return {};
    }
    MyParser::TWordItem& word = *currentWord_;
    std::vector<std::string> kinds;
    for (const MyParser::TFinding* finding : Checks().FindingsOf(&word)) {
        if ((kind.empty() || kind == finding->Check) &&
            std::find(kinds.begin(), kinds.end(), finding->Check) == kinds.end()) {
            kinds.emplace_back(finding->Check);
        }
    }
    const MyParser::TWordItem* en = MyParser::EnglishCounterpart(*english_, word);
    MyParser::TReviewMarks& marks = local_->ReviewMarks;
    const bool modifiedBefore = local_->Modified;
    for (const std::string& candidate : kinds) {
        const TDismissal before = marks.DismissalOf(word, candidate);
        marks.Dismiss(word, candidate, en ? en->Value.view() : std::string_view(), word.Value);
        WordEdited(word);
        if (HasFinding(Checks(), word, candidate)) {
            // Found whatever is dismissed: a kind that its own checker makes.
            marks.RestoreDismissal(word, candidate, before);
            continue;
        }
        // The dismissal is stored with the set, so the set has something to save.
        local_->SetModified();
        Tell([](TSessionListener& listener) { listener.ModifiedChanged(); });
        Push(std::make_unique<TMarkChange<TDismissal>>(
            *this, word, before, marks.DismissalOf(word, candidate), modifiedBefore,
            [candidate](MyParser::TReviewMarks& stored, MyParser::TWordItem& marked,
                        const TDismissal& dismissal) {
                stored.RestoreDismissal(marked, candidate, dismissal);
            }));
        return candidate;
    }
    if (!kinds.empty()) {
        WordEdited(word); // the findings as they were
    }
    return {};
}

} // namespace Session
