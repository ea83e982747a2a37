#pragma once

// The whole translation as one list: every local word with the English word it is
// checked against, then every English word that the local set lacks, each with its states.

#include "LangFiles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MyParser {

// The states of a word of the translation, as bits; a word may carry several.
using TWordStates = std::uint8_t;
namespace WordState {
inline constexpr TWordStates Missing = 1;      // an English word that the local set lacks
inline constexpr TWordStates Deprecated = 2;   // a local word without an English counterpart
inline constexpr TWordStates Untranslated = 4; // identical to English, as the checks have it
inline constexpr TWordStates Translated = 8;   // paired with English and not untranslated
inline constexpr TWordStates Problem = 16;     // a check found something about it
inline constexpr TWordStates Modified = 32;    // changed since the load or the last save
inline constexpr TWordStates All = 63;
} // namespace WordState

// The name of one state ("Missing", "Deprecated", "Untranslated", "Translated", "Problem",
// "Modified"); empty for anything else.
std::string_view WordStateName(TWordStates state);
// The names of the states in states, in the order of their bits, joined by separator.
std::string WordStateNames(TWordStates states, std::string_view separator);

// The states of a row: local is none for a missing word, english none for a deprecated
// one; untranslated and problem are what the checks answer about local.
TWordStates StatesOf(const TWordItem* local, const TWordItem* english, bool untranslated,
                     bool problem);

// The rows of the translation of local against english: first every local word in set
// order (the order of the word index and of Next), each with the English word that the
// checks pair it with; then every English word whose variable and key local lacks, in
// English set order. Keeps no text: it refers to the words of both word indexes, which
// must not change while it lives.
class TTranslationRows {
public:
    TTranslationRows() = default;
    // Builds the word indexes of both sets first.
    TTranslationRows(TLangFiles& english, TLangFiles& local);

    int Count() const { return static_cast<int>(englishOf_.size() + missing_.size()); }
    // The local words come first, one row each.
    int LocalCount() const { return static_cast<int>(englishOf_.size()); }
    // The local word of row; none for a missing word.
    const TWordItem* Local(int row) const;
    // The English word of row; none for a deprecated word.
    const TWordItem* English(int row) const;
    // The bytes the rows take besides the sets and their word indexes.
    std::size_t MemoryBytes() const;

private:
    static constexpr std::uint32_t None = UINT32_MAX;
    const TWordList* local_ = nullptr;
    const TWordList* english_ = nullptr;
    // By local word: the place of its English word in english_, or None.
    std::vector<std::uint32_t> englishOf_;
    // The places in english_ of the English words local lacks.
    std::vector<std::uint32_t> missing_;
};

} // namespace MyParser
