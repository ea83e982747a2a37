#pragma once

// One dictionary's spell checker, on UTF-16 words: the words are converted to the
// dictionary's own encoding on the way in and the suggestions back on the way out.

#include "Dictionaries.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Spelling {

// Whether this build can check spelling; without Hunspell, TSpeller's constructor throws.
bool SpellingAvailable();

class TSpeller {
public:
    // Opens dictionary. Throws ESpellingError naming a file that cannot be read, an
    // encoding this program does not know, or a build without Hunspell.
    explicit TSpeller(const TDictionary& dictionary);
    ~TSpeller();
    TSpeller(const TSpeller&) = delete;
    TSpeller& operator=(const TSpeller&) = delete;

    // The dictionary's name, e.g. "fr_FR".
    const std::string& Name() const;
    // Whether the dictionary, or the words accepted since, hold word.
    bool IsCorrect(std::u16string_view word) const;
    // At most max suggestions for word, best first.
    std::vector<std::u16string> Suggest(std::u16string_view word, std::size_t max) const;
    // Takes word as correct from now on, as a word of the personal list or one the user
    // chose to ignore.
    void Accept(std::u16string_view word);

    // What the checks do around it, for measuring: the word in the dictionary's encoding,
    // and the check of a word already in it. Answers empty when word cannot be written
    // in that encoding, and such a word is misspelled.
    std::string ToDictionary(std::u16string_view word) const;
    bool IsCorrectEncoded(const std::string& word) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

} // namespace Spelling
