#pragma once

// Makes large language folders that look like a forum's: many arrays, short and long
// values, lists of several values on one line, comments, and an English side whose keys
// differ from the local side's by a few percent. The same options always give the same
// bytes.

#include "LangFiles.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace verbilo::bench {

// A generated file: its name and its bytes.
using TFileText = MyParser::TFileBytes;

struct TGenOptions {
    std::uint64_t Seed = 1;
    // Entries (key lines) of each side before the differences; a list line is one entry.
    std::size_t Entries = 1000;
    // Entries of one array and arrays of one file: {Entries, 1} puts everything into one
    // array of one file.
    std::size_t EntriesPerVariable = 60;
    std::size_t VariablesPerFile = 3;
    // Share of entries that only one side has, in thousandths.
    int OnlyEnglishPerMille = 20;
    int OnlyLocalPerMille = 20;
};

struct TLanguagePair {
    std::vector<TFileText> English;
    std::vector<TFileText> Local;
    std::size_t EnglishWords = 0; // the words the parser will find
    std::size_t LocalWords = 0;
    std::size_t OnlyEnglishWords = 0; // of those, the words whose key the other side lacks
    std::size_t OnlyLocalWords = 0;
    std::size_t LocalBytes() const;
    std::size_t EnglishBytes() const;
};

TLanguagePair GenerateLanguagePair(const TGenOptions& options);

// Entries that give about bytes of local files with the default spread.
std::size_t EntriesForBytes(std::size_t bytes);

// Writes the files into folder, which is created when missing.
void WriteFolder(const std::string& folder, const std::vector<TFileText>& files);

} // namespace verbilo::bench
