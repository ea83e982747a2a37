#pragma once

// What changed in the English texts since the translation was made, found against the
// English set of the release the translation was made for (the previous English set).

#include "Compare.h"
#include "LangFiles.h"

#include <string>
#include <string_view>

namespace MyParser {

inline constexpr std::string_view ChangedEnglishHeader =
    "--------- Changed English words ---------";
inline constexpr std::string_view CarriedByEnglishHeader =
    "--------- Carried by English text ---------";

// Whether word of local, whose English match is en and whose previous English match is
// previous, says what an older English text said: both matches exist, their values
// differ and word's value is not en's.
bool EnglishChanged(const TWordItem& word, const TWordItem* en, const TWordItem* previous);

// Appends a report line to log for every word of local whose English text changed
// (EnglishChanged with first matches). True when none did.
bool ReportChangedEnglish(const TLangFiles& previousEnglish, const TLangFiles& english,
                          const TLangFiles& local, TLog& log);

// The word of previousVariable that en, a word of englishVariable, was renamed from: the
// first one, in previousVariable's order, whose value is en's byte for byte and whose key
// englishVariable no longer has. None when en's own key was there before.
const TWordItem* RenamedFrom(const TVariableItem* previousVariable,
                             const TVariableItem& englishVariable, const TWordItem& en);

// Gives each word of newFiles that found no match in oldFiles the old value of the key
// its English text was renamed from (RenamedFrom in previousEnglish, against english),
// when oldFiles has that key, marking it; appends a report line to log for each. True
// when none was carried.
bool CarryByEnglishText(TLangFiles& newFiles, const TLangFiles& oldFiles,
                        const TLangFiles& previousEnglish, const TLangFiles& english, TLog& log);

// text cut to about limit bytes with "..." after it, never inside a UTF-8 character.
std::string Shortened(std::string_view text, std::size_t limit = 40);

} // namespace MyParser
