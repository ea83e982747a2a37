#include "WordChecks.h"

void TWordChecks::CheckAll(const MyParser::TLangFiles& english,
                           const MyParser::TLangFiles& local,
                           const MyParser::TLangFiles* previousEnglish) {
    Clear();
    all_ = MyParser::CheckLangFiles(english, local, previousEnglish);
    findingsOf_.reserve(all_.Findings.size());
    for (const MyParser::TFinding& finding : all_.Findings) {
        if (finding.Word) {
            findingsOf_[finding.Word].push_back(&finding);
        }
    }
}

void TWordChecks::CheckWord(const MyParser::TLangFiles& english, const MyParser::TLangFiles& local,
                            const MyParser::TWordItem& word,
                            const MyParser::TLangFiles* previousEnglish) {
    since_[&word] = MyParser::CheckWord(english, local, word, previousEnglish);
}

void TWordChecks::Clear() {
    since_.clear();
    findingsOf_.clear();
    all_ = MyParser::TCheckResult();
}

bool TWordChecks::HasFindings(const MyParser::TWordItem* word) const {
    const auto again = since_.find(word);
    return again != since_.end() ? !again->second.Findings.empty() : all_.HasFindings(word);
}

bool TWordChecks::IsUntranslated(const MyParser::TWordItem* word) const {
    const auto again = since_.find(word);
    return again != since_.end() ? again->second.Untranslated : all_.IsUntranslated(word);
}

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
