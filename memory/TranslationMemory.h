#pragma once

// The translation memory: pairs of an English text and its translation into one language,
// kept in one SQLite database that every Verbilo process of the user shares, and the
// suggestions it makes for an English text.

#include "Errors.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Memory {

// A database that cannot be opened, read or written; the message names its file.
class EMemoryError : public MyParser::ELangDataError {
public:
    using MyParser::ELangDataError::ELangDataError;
};

// Where a pair came from.
struct TOrigin {
    std::string Folder; // the local folder, e.g. "/home/ana/forum/lang/French"
    std::string File;   // "common.php"
    std::string Word;   // "lang_common=>yes"
    bool operator==(const TOrigin&) const = default;
};

// One English text and its translation, both UTF-8 and unescaped ("it's", not "it\'s").
struct TPair {
    std::string English;
    std::string Translation;
    std::string Language; // as NormalLanguage gives it: "fr", "pt-br"
    TOrigin Origin;
    std::int64_t Time = 0; // when it was added, seconds since 1970 UTC
    bool operator==(const TPair&) const = default;
};

// A pair offered for an English text.
struct TSuggestion {
    TPair Pair;
    int Score = 0;      // the similarity of the English texts in percent; 100 when equal
    bool Exact = false; // the English texts are the same bytes
    // Why a close candidate is worth a look although it is not exact, e.g. "differs only
    // in numbers"; empty otherwise.
    std::string Note;
};

// language as the memory keeps it: ASCII lower case, "_" as "-" ("pt_BR" is "pt-br").
std::string NormalLanguage(std::string_view language);

// Whether pairs of language a are offered for language b: the same language, or one of
// them names the language alone and the other the language in a region ("fr" and
// "fr-ca"); never two regions of one language ("pt-br" and "pt-pt").
bool SameLanguage(std::string_view a, std::string_view b);

// Whether this build keeps a translation memory (it needs SQLite).
bool MemoryAvailable();

// The user's database: $XDG_DATA_HOME/Verbilo/memory.sqlite, ~/.local/share/Verbilo/... when
// XDG_DATA_HOME is unset; %LOCALAPPDATA%\Verbilo\memory.sqlite on Windows.
std::string DefaultMemoryPath();

// One connection to a database. Several may be open on one file, in one process or in
// several, each writing in turn; a writer waits for another one's transaction to end.
// One connection is used by one thread at a time.
class TTranslationMemory {
public:
    // The fewest percent a fuzzy suggestion scores.
    static constexpr int MinScore = 50;

    // How long a connection waits for another one's transaction, in milliseconds: an
    // import of a large pack by another process takes seconds, and waiting is better than
    // failing.
    static constexpr int DefaultBusyTimeoutMs = 30000;

    // Opens the database at path, creating it and its folder when missing. Throws
    // EMemoryError naming path when it cannot be opened or is no such database, and in a
    // build without SQLite. Whatever waits for another connection's transaction longer
    // than busyTimeoutMs throws EMemoryError naming path.
    explicit TTranslationMemory(std::string path, int busyTimeoutMs = DefaultBusyTimeoutMs);
    ~TTranslationMemory();
    TTranslationMemory(const TTranslationMemory&) = delete;
    TTranslationMemory& operator=(const TTranslationMemory&) = delete;

    const std::string& Path() const { return path_; }

    // Adds pairs in one transaction: all or none. A pair with the origin and English text
    // of one already kept replaces its translation and time. Pairs without a time are
    // given the present one. Answers how many pairs were added or changed.
    std::size_t Add(const std::vector<TPair>& pairs);

    // Up to limit suggestions for english in language: the exact ones first, then the
    // fuzzy ones scoring at least MinScore, best first; one for each English text and
    // translation, the latest. A pair from own (the word asked about: its folder and
    // variable=>key) is never offered.
    std::vector<TSuggestion> Suggest(std::string_view english, std::string_view language,
                                     std::size_t limit, const TOrigin* own = nullptr) const;

    // Calls visit for every pair kept, oldest first.
    void ForEachPair(const std::function<void(const TPair&)>& visit) const;
    std::size_t Count() const;

private:
    struct TImpl;
    std::string path_;
    std::unique_ptr<TImpl> impl_;
};

} // namespace Memory
