#pragma once

// The user's own words, which no dictionary has: a text file of one word a line, UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace Spelling {

// Where the personal word list lives: the user's configuration folder (XDG_CONFIG_HOME,
// else ~/.config; on Windows %APPDATA%), "Verbilo/personal-words.txt" in it.
std::string DefaultPersonalWordsPath();

class TPersonalWords {
public:
    explicit TPersonalWords(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    // The words of the list, in its order; none when there is no list yet. Throws
    // ESpellingError naming the file when it exists but cannot be read.
    std::vector<std::u16string> Read() const;
    // Adds word at the end of the list, making the list and its folder when missing.
    // The list is replaced whole, so a failure leaves it as it was. Throws ESpellingError
    // naming the file and the reason.
    void Add(std::u16string_view word) const;

private:
    std::string path_;
};

} // namespace Spelling
