#pragma once

// Between language sets and the memory: the pairs a translation gives, and a suggestion
// made into a value the set can take.

#include "MemoryFill.h"
#include "TranslationMemory.h"

#include <optional>
#include <string>
#include <vector>

namespace MyParser {
class TCodePage;
class TLangFile;
class TLangFiles;
class TWordItem;
} // namespace MyParser

namespace Memory {

// A translation's words as their bytes, copied, so that turning them into pairs can be
// done elsewhere while the sets change or go.
struct TRawPairs {
    struct TWord {
        std::string English; // the English word's value, raw
        std::string Local;   // the local word's value, raw
        std::string File;
        std::string Word; // variable=>key, raw
    };
    std::string EnglishCodePage;
    std::string LocalCodePage;
    std::string Folder;
    std::string Language;
    std::vector<TWord> Words;
};

// Every local word of local paired with an English word of english (as the checks pair
// them), the settings of lang_common left out; only the words of files where they are
// given (the files a save wrote, say). The folder is local's, the language the one the
// language data gives local.
TRawPairs RawPairsOf(const MyParser::TLangFiles& english, const MyParser::TLangFiles& local,
                     const std::vector<const MyParser::TLangFile*>* files = nullptr);

// The pairs of raw whose translation is not empty and not the English text, both
// unescaped and in UTF-8.
std::vector<TPair> PairsOf(const TRawPairs& raw);

// Where word of the set local is in the memory: its folder and variable=>key in UTF-8.
TOrigin OriginOf(const MyParser::TLangFiles& local, const MyParser::TWordItem& word);

// The English text of a raw English value as the memory keeps it.
std::string MemoryText(const MyParser::TCodePage& codePage, std::string_view raw);

// A suggestion made into what a word of a set in codePage can take.
struct TTakenValue {
    std::optional<std::string> Value; // the raw bytes between the apostrophes
    std::string Reason;               // why there are none, e.g. the character it lacks
};
TTakenValue ValueOf(const std::string& translation, const MyParser::TCodePage& codePage);

// An upgrade's fill from memory: the translation of the first exact match of an English
// text in its language. The look-up refers to memory, which must outlive its use.
MyParser::TMemoryFill FillFrom(const TTranslationMemory& memory);

} // namespace Memory
