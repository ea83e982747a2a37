#pragma once

// What the checks found in the local set, kept in step with the user's edits: the last
// check of the whole set, and the words checked again one by one since, whose answers
// win over it. It holds no check of its own; langdata finds everything.

#include "MyParser.h"

#include <unordered_map>
#include <vector>

namespace Spelling {
class TSpeller;
}

class TWordChecks {
public:
    // The spell checker whose "spelling" findings join the others from the next check
    // on; none for no spell checking. It must outlive its use here.
    void SetSpeller(const Spelling::TSpeller* speller) { speller_ = speller; }
    // Checks every word of local against english and forgets the words checked since.
    // previousEnglish, when given, is the English set the translation was made for.
    void CheckAll(const MyParser::TLangFiles& english, const MyParser::TLangFiles& local,
                  const MyParser::TLangFiles* previousEnglish = nullptr);
    // Checks word of local again, whose value has changed.
    void CheckWord(const MyParser::TLangFiles& english, const MyParser::TLangFiles& local,
                   const MyParser::TWordItem& word,
                   const MyParser::TLangFiles* previousEnglish = nullptr);
    // Forgets everything, as when the local set is about to be freed.
    void Clear();

    // Whether a check finds something about word as it stands.
    bool HasFindings(const MyParser::TWordItem* word) const;
    // Whether word still holds the English text, or is empty where English is not.
    bool IsUntranslated(const MyParser::TWordItem* word) const;
    // The findings of word as it stands, in the order found.
    std::vector<const MyParser::TFinding*> FindingsOf(const MyParser::TWordItem* word) const;
    // How far each local file was at the last check of the whole set.
    const std::vector<MyParser::TFileProgress>& Progress() const { return progress_; }

private:
    const Spelling::TSpeller* speller_ = nullptr;
    MyParser::TCheckResult all_;
    // The spelling findings of the last check of the whole set.
    std::vector<MyParser::TFinding> spelling_;
    // all_'s figures, the spelling findings counted in.
    std::vector<MyParser::TFileProgress> progress_;
    // The findings of all_ by word, for the words that have some.
    std::unordered_map<const MyParser::TWordItem*, std::vector<const MyParser::TFinding*>>
        findingsOf_;
    std::unordered_map<const MyParser::TWordItem*, MyParser::TWordCheck> since_;
};
