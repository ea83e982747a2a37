/*
 * Finds dictionaries in three steps that a caller chains: the folders to search, the .dic and .aff
 * pairs in them, and the pair that suits a language. The order of the folders decides which of two
 * equal names wins, and the list found is sorted by name, which in turn decides the last fallback
 * of the language search. Folders that cannot be read are passed over without an error.
 */
#include "Dictionaries.h"

#include "AsciiCase.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace Spelling {

namespace {

// Folds ASCII case and takes '-' for '_', so "pt-br" matches "pt_BR"; other bytes must be equal.
bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return MyParser::AsciiLower(x == '-' ? '_' : x) ==
                      MyParser::AsciiLower(y == '-' ? '_' : y);
           });
}

// With neither separator both searches give npos and the whole name comes back: "fr" stays "fr",
// "pt_BR" gives "pt".
std::string_view LanguagePart(std::string_view name) {
    return name.substr(0, std::min(name.find('_'), name.find('-')));
}

} // namespace

std::vector<std::string> StandardDictionaryFolders() {
    std::vector<std::string> folders;
#ifdef _WIN32
    constexpr char ListSeparator = ';';
#else
    constexpr char ListSeparator = ':';
#endif
    if (const char* dicpath = std::getenv("DICPATH")) {
        std::string_view list = dicpath;
        while (!list.empty()) {
            // Without a further separator the end is the size of the list. Empty entries are
            // dropped: "a::b" gives "a", then an empty piece that is skipped, then "b".
            const std::size_t end = std::min(list.find(ListSeparator), list.size());
            if (end > 0) {
                folders.emplace_back(list.substr(0, end));
            }
            list.remove_prefix(std::min(end + 1, list.size()));
        }
    }
#ifndef _WIN32
    // The home folder is used only when XDG_DATA_HOME is unset or empty.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        folders.push_back(std::string(data) + "/hunspell");
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folders.push_back(std::string(home) + "/.local/share/hunspell");
    }
    for (const char* folder :
         {"/usr/local/share/hunspell", "/usr/share/hunspell", "/usr/local/share/myspell",
          "/usr/share/myspell", "/usr/share/myspell/dicts", "/Library/Spelling"}) {
        folders.emplace_back(folder);
    }
#endif
    return folders;
}

std::vector<TDictionary> FindDictionaries(const std::vector<std::string>& folders) {
    std::map<std::string, TDictionary> byName;
    for (const std::string& folder : folders) {
        std::error_code ec;
        fs::directory_iterator it(fs::path(folder), ec);
        // The increment sets ec anew, so an error left by the file tests below, such as a missing
        // .aff, does not end the scan; a failed open or increment does.
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const fs::path& dic = it->path();
            if (dic.extension() != ".dic" || !it->is_regular_file(ec)) {
                continue;
            }
            fs::path aff = dic;
            aff.replace_extension(".aff");
            if (!fs::is_regular_file(aff, ec)) {
                continue; // hyphenation patterns and the like, no spelling dictionary
            }
            const std::string name = dic.stem().string();
            // Leaves an entry already there as it is, which is how the earlier folder wins.
            byName.try_emplace(name, TDictionary{name, aff.string(), dic.string()});
        }
    }
    std::vector<TDictionary> found;
    found.reserve(byName.size());
    for (auto& [name, dictionary] : byName) {
        found.push_back(std::move(dictionary));
    }
    return found;
}

// The result points into dictionaries, so it holds only while that vector is neither changed nor
// destroyed.
const TDictionary* FindDictionary(const std::vector<TDictionary>& dictionaries,
                                  std::string_view language) {
    if (language.empty()) {
        return nullptr;
    }
    for (const TDictionary& d : dictionaries) {
        if (SameNoCase(d.Name, language)) {
            return &d;
        }
    }
    // From here the country asked for no longer counts: "fr_CA" without a dictionary of its own
    // tries "fr_FR", then "fr", then the first name of that language.
    const std::string_view code = LanguagePart(language);
    std::string main(code);
    main += '_';
    for (char c : code) {
        main += MyParser::AsciiUpper(c);
    }
    // English has no en_EN; the American dictionary is the one most often installed.
    const std::string preferred[] = {main, SameNoCase(code, "en") ? "en_US" : main,
                                     std::string(code)};
    for (const std::string& name : preferred) {
        for (const TDictionary& d : dictionaries) {
            if (SameNoCase(d.Name, name)) {
                return &d;
            }
        }
    }
    for (const TDictionary& d : dictionaries) {
        if (SameNoCase(LanguagePart(d.Name), code)) {
            return &d;
        }
    }
    return nullptr;
}

} // namespace Spelling
