#pragma once

// The installed Hunspell dictionaries, and which of them a translation is written for.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Spelling {

// Every error of spell checking: a dictionary or word list that cannot be read or
// written, or a build without a spell checker. The message names the file and reason.
class ESpellingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One installed dictionary: "fr_FR" with its fr_FR.aff and fr_FR.dic.
struct TDictionary {
    std::string Name;
    std::string AffPath;
    std::string DicPath;
};

// The folders where this platform keeps Hunspell dictionaries, those of the DICPATH
// variable (as the hunspell program reads it) first.
std::vector<std::string> StandardDictionaryFolders();

// The dictionaries of folders, by name; of two of one name, the one of the earlier folder.
// Folders that are missing or cannot be listed give none.
std::vector<TDictionary> FindDictionaries(const std::vector<std::string>& folders);

// The dictionary for language ("fr_FR", "fr-fr", "fr", "pt_BR"): the one of that name,
// else for a bare language the one of its main country (fr_FR, de_DE), else its own
// ("fr"), else the first of that language; none when no dictionary is for it.
const TDictionary* FindDictionary(const std::vector<TDictionary>& dictionaries,
                                  std::string_view language);

} // namespace Spelling
