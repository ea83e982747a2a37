#pragma once

// Checks of a translation against its English reference: what a translator probably
// got wrong, and how far along each file is.

#include "LangFiles.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace MyParser {

// The names of the checks, as reports show them.
namespace CheckName {
inline constexpr const char* Placeholders = "placeholders";
inline constexpr const char* HtmlTags = "html-tags";
inline constexpr const char* Untranslated = "untranslated";
inline constexpr const char* UnsafeValue = "unsafe-value";
inline constexpr const char* Spaces = "spaces";
inline constexpr const char* FileNotInEnglish = "file-not-in-english";
inline constexpr const char* FileNotInLocal = "file-not-in-local";
inline constexpr const char* UnknownEncoding = "unknown-encoding";
} // namespace CheckName

// One thing a check found. A finding about a whole file has no word, line 0 and
// empty Variable and Key.
struct TFinding {
    std::string FileName;
    std::int32_t Line = 0; // 1-based
    std::string Variable;
    std::string Key;
    const char* Check = "";
    std::string Detail;
    const TWordItem* Word = nullptr; // the local word, when there is one
};

// How far the translation of one local file is.
struct TFileProgress {
    std::string FileName;
    int Words = 0;      // words of the local file
    int Translated = 0; // words with an English counterpart and another text
    int Identical = 0;  // words whose text is the English one (letters in it)
    int Missing = 0;    // words of the English file of that name that the local set lacks
    int Findings = 0;   // findings in the file
};

// Everything the checks found in local against english, in set order: the local
// files' findings file by file, then the English files that local lacks.
class TCheckResult {
public:
    std::vector<TFinding> Findings;
    std::vector<TFileProgress> Progress;

    // Whether a check found something about word.
    bool HasFindings(const TWordItem* word) const { return findingsOf_.count(word) != 0; }
    // Whether word still holds the English text, or is empty where English is not.
    bool IsUntranslated(const TWordItem* word) const { return untranslated_.count(word) != 0; }

private:
    friend TCheckResult CheckLangFiles(const TLangFiles&, const TLangFiles&);
    std::unordered_map<const TWordItem*, int> findingsOf_;
    std::unordered_map<const TWordItem*, bool> untranslated_;
};

// Checks every word of local against the English word of the same variable and key
// (the n-th word of a key against the n-th English word of that key).
TCheckResult CheckLangFiles(const TLangFiles& english, const TLangFiles& local);

// What the checks find about one word as it stands now.
struct TWordCheck {
    std::vector<TFinding> Findings;
    bool Untranslated = false; // as TCheckResult::IsUntranslated answers
};

// The findings of word, a word of local, against english, as CheckLangFiles finds them
// for that word; for checking again the one word whose value has just changed.
TWordCheck CheckWord(const TLangFiles& english, const TLangFiles& local, const TWordItem& word);

// The checks of one value against its English value, as (check, detail) pairs.
std::vector<std::pair<const char*, std::string>>
CheckValue(std::string_view english, std::string_view local, const TCodePage& codePage);

// The printf-style placeholders of text in order, e.g. {"%s", "%1$d", "%%"}.
std::vector<std::string> Placeholders(std::string_view text);
// The HTML tags of text in order, by name, e.g. {"<b>", "</b>", "<br>"}.
std::vector<std::string> HtmlTags(std::string_view text);

} // namespace MyParser
