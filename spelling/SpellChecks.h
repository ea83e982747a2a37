#pragma once

// Spelling as a check of the translation: the misspelled words of a local text, and the
// "spelling" findings of a set or a word.

#include "Checks.h"
#include "Speller.h"

#include <string>
#include <string_view>
#include <vector>

namespace Spelling {

// A word of a text that the dictionary lacks, at its place in the text.
struct TMisspelling {
    std::size_t Start = 0; // in UTF-16 units
    std::size_t Length = 0;
    std::u16string Word; // as the dictionary was asked, escapes resolved
};

// The misspelled words of text, in order; a word that english also holds (a name, a
// product) is taken as it stands.
std::vector<TMisspelling> Misspellings(const TSpeller& speller, std::u16string_view text,
                                       std::u16string_view english);

// The "spelling" findings of word, a word of local, against its English word: one for
// each misspelled word of its text, the first time it comes. Each detail quotes the
// word in local's code page, followed by up to suggestions suggestions when asked for
// some ("\"Bonjuor\": Bonjour, Bonjours"); suggestions take the dictionary far longer
// than checks. The words of the language's settings ("lang_direction", ...) are skipped.
std::vector<MyParser::TFinding> CheckWordSpelling(const MyParser::TLangFiles& english,
                                                  const MyParser::TLangFiles& local,
                                                  const MyParser::TWordItem& word,
                                                  const TSpeller& speller, int suggestions);

// The "spelling" findings of the words of file, a file of local, in file order: a set's
// findings a file at a time, for a caller that checks a large set in slices.
std::vector<MyParser::TFinding> CheckFileSpelling(const MyParser::TLangFiles& english,
                                                  const MyParser::TLangFiles& local,
                                                  const MyParser::TLangFile& file,
                                                  const TSpeller& speller, int suggestions);

// The "spelling" findings of every word of local, in set order.
std::vector<MyParser::TFinding> CheckSpelling(const MyParser::TLangFiles& english,
                                              const MyParser::TLangFiles& local,
                                              const TSpeller& speller, int suggestions);

} // namespace Spelling
