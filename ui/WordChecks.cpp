/*
 * Answers come from two layers: an index built by a full check, and a map of words checked singly
 * since, which is looked up first. The index holds pointers into the two stored finding lists, so
 * those lists must stay unchanged until the next clear. Words are keyed by address, so the local
 * set must outlive the results.
 */
#include "WordChecks.h"

#include "SpellChecks.h"

void TWordChecks::CheckAll(const MyParser::TLangFiles& english, const MyParser::TLangFiles& local,
                           const MyParser::TLangFiles* previousEnglish) {
    // Clearing first also drops the single-word answers, which would otherwise hide the new
    // results.
    Clear();
    all_ = MyParser::CheckLangFiles(english, local, previousEnglish);
    progress_ = all_.Progress;
    if (speller_) {
        // Without suggestions: they cost the dictionary far more than the checks, and the
        // value editor's menu offers them for the word at hand.
        spelling_ = Spelling::CheckSpelling(english, local, *speller_, 0);
    }
    findingsOf_.reserve(all_.Findings.size() + spelling_.size());
    for (const MyParser::TFinding& finding : all_.Findings) {
        if (finding.Word) {
            findingsOf_[finding.Word].push_back(&finding);
        }
    }
    // Spelling findings follow the others for a word and raise only the copied figures: a file
    // with 3 findings and 2 misspellings shows 5 in progress_ and stays at 3 in all_.
    for (const MyParser::TFinding& finding : spelling_) {
        findingsOf_[finding.Word].push_back(&finding);
        for (MyParser::TFileProgress& progress : progress_) {
            if (progress.FileName == finding.FileName) {
                ++progress.Findings;
                break;
            }
        }
    }
}

void TWordChecks::CheckWord(const MyParser::TLangFiles& english, const MyParser::TLangFiles& local,
                            const MyParser::TWordItem& word,
                            const MyParser::TLangFiles* previousEnglish) {
    MyParser::TWordCheck check = MyParser::CheckWord(english, local, word, previousEnglish);
    if (speller_) {
        for (MyParser::TFinding& finding :
             Spelling::CheckWordSpelling(english, local, word, *speller_, 0)) {
            check.Findings.push_back(std::move(finding));
        }
    }
    // Replaces the word's earlier answer, even with an empty one, so a corrected word stops
    // showing old findings. Progress figures stay as the full check left them.
    since_[&word] = std::move(check);
}

void TWordChecks::Clear() {
    since_.clear();
    findingsOf_.clear();
    spelling_.clear();
    progress_.clear();
    all_ = MyParser::TCheckResult();
}

bool TWordChecks::HasFindings(const MyParser::TWordItem* word) const {
    const auto again = since_.find(word);
    if (again != since_.end()) {
        return !again->second.Findings.empty();
    }
    // all_ knows nothing of spelling, so the index is asked too.
    return all_.HasFindings(word) || (!spelling_.empty() && findingsOf_.count(word));
}

bool TWordChecks::IsUntranslated(const MyParser::TWordItem* word) const {
    const auto again = since_.find(word);
    return again != since_.end() ? again->second.Untranslated : all_.IsUntranslated(word);
}

// The pointers last until the word is checked again or everything is cleared.
std::vector<const MyParser::TFinding*>
TWordChecks::FindingsOf(const MyParser::TWordItem* word) const {
    std::vector<const MyParser::TFinding*> found;
    if (const auto again = since_.find(word); again != since_.end()) {
        for (const MyParser::TFinding& finding : again->second.Findings) {
            found.push_back(&finding);
        }
    } else if (const auto first = findingsOf_.find(word); first != findingsOf_.end()) {
        found = first->second;
    }
    return found;
}
