#pragma once

// What changed in the English texts since the translation was made, found against the
// English set of the release the translation was made for (the previous English set).

#include "LangFiles.h"
#include "Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace MyParser {

// Whether word of local, whose English match is en and whose previous English match is
// previous, says what an older English text said: both matches exist, their values
// differ and word's value is not en's.
bool EnglishChanged(const TWordItem& word, const TWordItem* en, const TWordItem* previous);

// Appends a report line to log for every word of local whose English text changed
// (EnglishChanged with each word's counterparts, TWordPairing's). True when none did.
bool ReportChangedEnglish(const TLangFiles& previousEnglish, const TLangFiles& english,
                          const TLangFiles& local, TLog& log);

// The word of previousVariable that en, a word of englishVariable, was renamed from: the
// first one, in previousVariable's order, whose value is en's byte for byte and whose key
// englishVariable no longer has. None when en's own key was there before.
const TWordItem* RenamedFrom(const TVariableItem* previousVariable,
                             const TVariableItem& englishVariable, const TWordItem& en);

// Gives each word of newFiles that has no counterpart in oldFiles (TWordPairing's) the old value
// of the key its English text was renamed from (RenamedFrom in previousEnglish, against english),
// when oldFiles has that key, marking it; appends a report line to log for each. True
// when none was carried.
bool CarryByEnglishText(TLangFiles& newFiles, const TLangFiles& oldFiles,
                        const TLangFiles& previousEnglish, const TLangFiles& english,
                        std::vector<std::string>& log);

// The word of english that word, a word of another set, pairs with: the n-th word of its
// variable and key there for the n-th word of the key in its own variable; or none.
const TWordItem* EnglishCounterpart(const TLangFiles& english, const TWordItem& word);

// How the English text of a word changed since the translation was made.
struct TEnglishChange {
    const TWordItem* English = nullptr;  // the word's English counterpart now
    const TWordItem* Previous = nullptr; // what it said before, or the key it was renamed from
    bool Renamed = false;                // Previous is a key that English renamed
};

// The change of word's English text between previousEnglish and english, as the checks
// find it (english-changed); English and Previous are none when there is none.
TEnglishChange EnglishChangeOf(const TLangFiles& english, const TLangFiles& previousEnglish,
                               const TWordItem& word);

// One piece of a word-by-word difference of two texts.
struct TDiffPart {
    enum TKind { Same, Removed, Added };
    TKind Kind = Same;
    std::string Text; // words with the spaces between them
};

// The difference of after against before, word by word (words are separated by spaces
// and TABs, which go with the word before them): the pieces of both in order, the words
// only before Removed, the words only after Added.
std::vector<TDiffPart> WordDifference(std::string_view before, std::string_view after);

// text cut to about limit bytes with "..." after it, never inside a UTF-8 character.
std::string Shortened(std::string_view text, std::size_t limit = 40);

} // namespace MyParser
