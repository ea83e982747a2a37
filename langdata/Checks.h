#pragma once

// Checks of a translation against its English reference: what a translator probably
// got wrong, and how far along each file is.

#include "LangFiles.h"
#include "WordParts.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace MyParser {

class TConsistencyIndex;

// The names of the checks, as reports show them.
namespace CheckName {
inline constexpr const char* Placeholders = "placeholders"; // other printf placeholders
inline constexpr const char* HtmlTags = "html-tags";        // other HTML tags
inline constexpr const char* Untranslated = "untranslated"; // the English text, letters in it
inline constexpr const char* UnsafeValue = "unsafe-value";  // would not read back as written
inline constexpr const char* Spaces = "spaces";             // other leading or trailing spaces
inline constexpr const char* FileNotInEnglish = "file-not-in-english";
inline constexpr const char* FileNotInLocal = "file-not-in-local";
inline constexpr const char* UnknownEncoding = "unknown-encoding";    // lang_encoding unknown
inline constexpr const char* Spelling = "spelling";                   // found by spelling/
inline constexpr const char* EnglishChanged = "english-changed";      // since the translation
inline constexpr const char* DoubleQuotedLine = "double-quoted-line"; // a line never written
inline constexpr const char* RepeatedKey = "repeated-key";            // PHP keeps the last
inline constexpr const char* Emptied = "emptied";
inline constexpr const char* EndPunctuation = "end-punctuation";
inline constexpr const char* Whitespace = "whitespace";
inline constexpr const char* Numbers = "numbers";
inline constexpr const char* Brackets = "brackets";
inline constexpr const char* DoubledWord = "doubled-word";
inline constexpr const char* StartCapital = "start-capital";
inline constexpr const char* Addresses = "addresses";
inline constexpr const char* HtmlAttributes = "html-attributes";
inline constexpr const char* Entities = "entities";
inline constexpr const char* UnbalancedTags = "unbalanced-tags";
inline constexpr const char* NamedPlaceholders = "named-placeholders";
inline constexpr const char* UndecodableBytes = "undecodable-bytes"; // once a file
inline constexpr const char* EnglishSettings = "english-settings";
inline constexpr const char* Inconsistent = "inconsistent";
inline constexpr const char* TemplatePlaceholders = "template-placeholders"; // <name> lost
inline constexpr const char* SubjectLine = "subject-line";    // a mail's Subject: line not first
inline constexpr const char* ReadOnlyText = "read-only-text"; // a template that is no text
inline constexpr const char* FromMemory = "from-memory";      // filled by an upgrade, not reviewed
} // namespace CheckName

// A kind of finding, as reports, filters and the manual tell it.
struct TCheckKind {
    const char* Name;
    std::string_view Finds;   // what it finds, in a few words
    std::string_view Example; // an English text and the local one it finds fault with
};

// Every kind of finding there is, in the order the manual tells them.
std::span<const TCheckKind> CheckKinds();
// The kind named name, or none.
const TCheckKind* FindCheckKind(std::string_view name);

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

// What the checks find about one word as it stands now.
struct TWordCheck {
    std::vector<TFinding> Findings;
    bool Untranslated = false; // as TCheckResult::IsUntranslated answers
    bool Translated = false;   // paired with an English word and holding another text
    bool Identical = false;    // holding the English text (letters in it)
};

// How far the translation of one local file is.
struct TFileProgress {
    std::string FileName;
    int Words = 0;      // words of the local file
    int Translated = 0; // words with an English counterpart and another text
    int Identical = 0;  // words whose text is the English one (letters in it)
    int Missing = 0;    // words of the English file of that name that the local set lacks
    int Findings = 0;   // findings in the file
    bool operator==(const TFileProgress&) const = default;
};

// What the checks found in local against english: the findings in set order (the local
// files' findings file by file, then the English files that local lacks), and each
// word's findings as it stands, kept in step with the words checked again since.
class TCheckResult {
public:
    // The findings of the check of the whole set, with the ones joined to them.
    std::vector<TFinding> Findings;
    // How far each local file is, one for each file of local in its order: made by the
    // check of the whole set and kept in step with the words checked again since.
    std::vector<TFileProgress> Progress;

    // Whether a check finds something about word as it stands.
    bool HasFindings(const TWordItem* word) const;
    // Whether word still holds the English text, or is empty where English is not.
    bool IsUntranslated(const TWordItem* word) const;
    // The findings of word as it stands, in the order found.
    std::vector<const TFinding*> FindingsOf(const TWordItem* word) const;
    // The local words, and those of them translated (as TFileProgress counts them), as
    // the words stand: kept in step with the words checked again since.
    int Words() const;
    int TranslatedWords() const;
    // How many local words have findings of each kind (each word once a kind), by kind
    // name, and how many have any, as the words stand: kept in step likewise.
    const std::map<std::string, int, std::less<>>& WordsByKind() const { return wordsByKind_; }
    int WordsWithFindings() const { return wordsWithFindings_; }

    // Takes in the findings of a check that is not made here (spelling), given in set
    // order: each follows the findings of its file and line, and counts in the progress
    // of its file.
    void Join(std::vector<TFinding> found);
    // Checks word, a word of local, again after its value changed: from now on its
    // findings are the ones CheckWord finds, followed by extra, the findings of the
    // checks not made here, and its file's progress counts them.
    void Recheck(const TLangFiles& english, const TLangFiles& local, const TWordItem& word,
                 const TLangFiles* previousEnglish = nullptr, std::vector<TFinding> extra = {});

private:
    friend TCheckResult CheckLangFiles(const TLangFiles&, const TLangFiles&, const TLangFiles*);
    friend TCheckResult CheckLangFiles(const TLangFiles&, const TLangFiles&, const TLangFiles*,
                                       const std::function<void(TFinding&&)>&, const TWorkSplit&);

    void IndexFindings();
    // Join's merge of found into Findings when both are in set order, by their places.
    void MergeInOrder(std::vector<TFinding> found, const std::vector<std::uint64_t>& places);
    const TWordCheck* Rechecked(const TWordItem* word) const;
    // The progress of word's file, or none where the check of the whole set had no such
    // file.
    TFileProgress* ProgressOf(const TLangFiles& local, const TWordItem& word);

    // What the check of the whole set found about the words, as sorted vectors rather than
    // a map of vectors: a copy of English has a finding on every word (figure 6).
    std::vector<const TWordItem*> untranslated_; // sorted
    std::vector<const TWordItem*> empty_;        // sorted: the untranslated ones left empty
    std::vector<const TWordItem*> withFindings_; // sorted, each once
    std::vector<std::uint32_t> byWord_;          // places in Findings, by word, then place
    std::unordered_map<const TWordItem*, TWordCheck> rechecked_;
    // Counts the kinds of findings of one word into the counts, by step (1 or -1).
    void CountKinds(const std::vector<const TFinding*>& findings, int step);
    std::map<std::string, int, std::less<>> wordsByKind_;
    int wordsWithFindings_ = 0;
    // The place in Progress of each local file, once a word was checked again.
    std::unordered_map<const TLangFile*, std::size_t> progressPlaces_;
    // The English texts of the words and their translations, for the inconsistent kind.
    std::shared_ptr<const TConsistencyIndex> consistency_;
};

// Checks every word of local against the English word of the same variable and key
// (the n-th word of a key against the n-th English word of that key). With the English
// set of the release the translation was made for, previousEnglish, a word whose English
// text changed since (or whose key English renamed) is found as english-changed. A word
// that local's review marks accept against its English text is neither english-changed
// nor untranslated.
TCheckResult CheckLangFiles(const TLangFiles& english, const TLangFiles& local,
                            const TLangFiles* previousEnglish = nullptr);
// As above, handing each finding to found in set order instead of keeping it: the result
// has no Findings and FindingsOf answers none, but HasFindings and IsUntranslated answer
// as above. For a caller that only prints the findings or asks about the words.
TCheckResult CheckLangFiles(const TLangFiles& english, const TLangFiles& local,
                            const TLangFiles* previousEnglish,
                            const std::function<void(TFinding&&)>& found);
// As above, the words spread over threads as split says: the same result however split.
TCheckResult CheckLangFiles(const TLangFiles& english, const TLangFiles& local,
                            const TLangFiles* previousEnglish,
                            const std::function<void(TFinding&&)>& found, const TWorkSplit& split);

// The findings of word, a word of local, against english, as CheckLangFiles finds them
// for that word; for checking again the one word whose value has just changed.
TWordCheck CheckWord(const TLangFiles& english, const TLangFiles& local, const TWordItem& word,
                     const TLangFiles* previousEnglish = nullptr);

// The checks of one value against its English value, both in codePage, as (check,
// detail) pairs; language (a locale name, "fr") tells how the local text may differ.
std::vector<std::pair<const char*, std::string>> CheckValue(std::string_view english,
                                                            std::string_view local,
                                                            const TCodePage& codePage,
                                                            std::string_view language = {});

// The checks of the whole text of a file, a mail template, against its English text:
// every "<name>" placeholder of English must stay, and so must a first "Subject:" line.
std::vector<std::pair<const char*, std::string>>
CheckWholeText(std::string_view english, std::string_view local, const TCodePage& codePage);

// The end of the placeholder that starts at text[i] ('%'), or 0 where none starts there.
std::size_t PlaceholderEnd(std::string_view text, std::size_t i);
// The end of the HTML tag that starts at text[i] ('<'), or 0 where none starts there.
std::size_t TagEnd(std::string_view text, std::size_t i);

} // namespace MyParser
