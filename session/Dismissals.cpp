// Ignore This Finding: a finding dismissed for one word, kept among the set's review marks
// and taken back by Undo like a review mark.

#include "EditSession.h"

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

// A finding dismissed for a word, and the set marked modified with it.
class TDismissalChange : public TEditCommand {
public:
    TDismissalChange(TEditSession& session, MyParser::TWordItem& word, std::string kind,
                     TDismissal before, bool setModifiedBefore)
        : session_(session), word_(word), kind_(std::move(kind)), before_(before),
          after_(session.Local()->ReviewMarks.DismissalOf(word, kind_)),
          setModifiedBefore_(setModifiedBefore) {}

    void Undo() override {
        session_.Local()->ReviewMarks.RestoreDismissal(word_, kind_, before_);
        session_.Local()->Modified = setModifiedBefore_;
        session_.WordEdited(word_);
    }
    void Redo() override {
        session_.Local()->ReviewMarks.RestoreDismissal(word_, kind_, after_);
        session_.Local()->SetModified();
        session_.WordEdited(word_);
    }
    MyParser::TWordItem* Word() const override { return &word_; }

private:
    TEditSession& session_;
    MyParser::TWordItem& word_;
    std::string kind_;
    TDismissal before_;
    TDismissal after_;
    bool setModifiedBefore_;
};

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
        Push(std::make_unique<TDismissalChange>(*this, word, candidate, before, modifiedBefore));
        return candidate;
    }
    if (!kinds.empty()) {
        WordEdited(word); // the findings as they were
    }
    return {};
}

} // namespace Session
