#pragma once

// An upgrade's fill of the new words: a new word without an old text of its key takes
// the translation of its exact English text, from the old translation under another key
// or from a translation memory, and stays marked as not reviewed until the translator
// looks at it or edits it.

#include "LangFiles.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace MyParser {

// The translation that a memory keeps of english in language, or none; both texts UTF-8
// and unescaped, language as LanguageOf gives it.
using TMemoryLookup = std::function<std::optional<std::string>(const std::string& english,
                                                               const std::string& language)>;

// What the upgrade asks of the fill.
struct TMemoryFill {
    // Where to look after the old translation; without it only the old translation is.
    TMemoryLookup Lookup;
};

// Whether word is one of lang_common's settings (encoding, direction, identifier), which
// say how the set is written, not what it says.
bool IsLanguageSetting(const TVariableItem& variable, const TWordItem& word);

// Fills the words of files, an upgrade before its first save, that took no old text: each
// takes the translation of its English text (in englishPage) that another word of files
// took from the old translation, else the one lookup answers, encoded into files' code
// page and escaped; a translation the code page cannot hold is not taken. A word filled is
// marked, marked as filled in the review marks, and its report line appended to log.
void FillNewWords(TLangFiles& files, const TCodePage& englishPage, const TMemoryFill& fill,
                  const std::string& language, std::vector<std::string>& log);

} // namespace MyParser
