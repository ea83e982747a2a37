/*
 * Finds the installed dictionaries and settles which language a translation is in.
 * StandardDictionaryFolders supplies folders in order of preference, FindDictionaries turns them
 * into a list sorted by name, and FindDictionary searches that list from the exact name to looser
 * matches. DetectLanguage prefers the translation's own identifier and otherwise goes from folder
 * name to language code to dictionary. Dictionary names are compared without regard to ASCII case,
 * with '-' and '_' taken as the same.
 */
#include "Dictionaries.h"

#include "AsciiCase.h"
#include "LangFiles.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace Spelling {

namespace {

// "pt-br" and "PT_br" as "pt_BR"; "fr" as "fr".
std::string Normalised(std::string_view language) {
    std::string out;
    // Set at the first separator and not cleared again, so everything after it is upper-cased:
    // "zh-Hant" becomes "zh_HANT", which SameNoCase still matches with "zh_Hant".
    bool region = false;
    for (char c : language) {
        if (c == '-' || c == '_') {
            region = true;
            out += '_';
        } else {
            out += region ? MyParser::AsciiUpper(c) : MyParser::AsciiLower(c);
        }
    }
    return out;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return MyParser::AsciiLower(x == '-' ? '_' : x) ==
                      MyParser::AsciiLower(y == '-' ? '_' : y);
           });
}

std::string_view LanguagePart(std::string_view name) {
    // find gives npos, the largest value, for an absent separator, so min picks the earlier of the
    // two and a name without either stays whole.
    return name.substr(0, std::min(name.find('_'), name.find('-')));
}

// Language names in English and in the language itself, without accents, as folders
// of forum language packs are named.
struct TLanguageName {
    std::string_view Name;
    std::string_view Code;
};
// Names are lower-case ASCII letters alone, since LanguageOfFolderName compares them with just
// such a string; a name with a space or a capital would never match. The count in the type has to
// grow with the list.
constexpr std::array<TLanguageName, 72> LanguageNames = {{
    {"afrikaans", "af"},    {"albanian", "sq"},   {"arabic", "ar"},     {"armenian", "hy"},
    {"basque", "eu"},       {"belarusian", "be"}, {"bengali", "bn"},    {"bosnian", "bs"},
    {"brazilian", "pt_BR"}, {"bulgarian", "bg"},  {"catala", "ca"},     {"catalan", "ca"},
    {"cestina", "cs"},      {"chinese", "zh"},    {"croatian", "hr"},   {"czech", "cs"},
    {"dansk", "da"},        {"danish", "da"},     {"deutsch", "de"},    {"dutch", "nl"},
    {"english", "en"},      {"espanol", "es"},    {"esperanto", "eo"},  {"estonian", "et"},
    {"finnish", "fi"},      {"francais", "fr"},   {"french", "fr"},     {"galician", "gl"},
    {"georgian", "ka"},     {"german", "de"},     {"greek", "el"},      {"hebrew", "he"},
    {"hindi", "hi"},        {"hungarian", "hu"},  {"icelandic", "is"},  {"indonesian", "id"},
    {"irish", "ga"},        {"italian", "it"},    {"italiano", "it"},   {"japanese", "ja"},
    {"kazakh", "kk"},       {"korean", "ko"},     {"latvian", "lv"},    {"lithuanian", "lt"},
    {"macedonian", "mk"},   {"magyar", "hu"},     {"malay", "ms"},      {"nederlands", "nl"},
    {"norsk", "nb"},        {"norwegian", "nb"},  {"persian", "fa"},    {"polish", "pl"},
    {"polski", "pl"},       {"portugues", "pt"},  {"portuguese", "pt"}, {"romanian", "ro"},
    {"russian", "ru"},      {"serbian", "sr"},    {"slovak", "sk"},     {"slovenian", "sl"},
    {"spanish", "es"},      {"suomi", "fi"},      {"svenska", "sv"},    {"swedish", "sv"},
    {"thai", "th"},         {"turkce", "tr"},     {"turkish", "tr"},    {"ukrainian", "uk"},
    {"urdu", "ur"},         {"vietnamese", "vi"}, {"welsh", "cy"},      {"farsi", "fa"},
}};

bool LooksLikeCode(std::string_view name) {
    // "fr", "fra", "pt_BR", "zh-Hant": two or three letters, then maybe a region.
    const std::string_view language = LanguagePart(name);
    // Length tells codes from names: "French" has six letters and goes to the name table instead.
    if (language.size() < 2 || language.size() > 3) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
    });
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
            // Without a further separator the entry runs to the end of the list. For "/a::/b"
            // split at ':', end is 2, 0 and 2, and the empty middle entry is skipped.
            const std::size_t end = std::min(list.find(ListSeparator), list.size());
            if (end > 0) {
                folders.emplace_back(list.substr(0, end));
            }
            // The last entry has no separator to step over, and remove_prefix beyond the end is
            // undefined, hence the min.
            list.remove_prefix(std::min(end + 1, list.size()));
        }
    }
#ifndef _WIN32
    // A variable that is set but empty counts as unset, and HOME serves only when XDG_DATA_HOME
    // gives nothing.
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
    // The map sorts by name, and try_emplace keeps an entry that is already there, which lets the
    // earlier folder win.
    std::map<std::string, TDictionary> byName;
    for (const std::string& folder : folders) {
        std::error_code ec;
        fs::directory_iterator it(fs::path(folder), ec);
        // A folder that cannot be opened sets ec and ends the loop at once. increment sets ec
        // anew, so a failed check on one file does not stop the listing.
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

// The result points into dictionaries, so it lasts only while that vector is left unchanged.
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
    const std::string_view code = LanguagePart(language);
    std::string main(code);
    main += '_';
    for (char c : code) {
        main += MyParser::AsciiUpper(c);
    }
    // English has no en_EN; the American dictionary is the one most often installed.
    const std::string preferred[] = {main, SameNoCase(code, "en") ? "en_US" : main,
                                     std::string(code)};
    // Names are the outer loop, so a better name beats an earlier place in the list. "fr_CA"
    // without a dictionary of its own tries "fr_FR", then "fr".
    for (const std::string& name : preferred) {
        for (const TDictionary& d : dictionaries) {
            if (SameNoCase(d.Name, name)) {
                return &d;
            }
        }
    }
    // Serves languages whose country code differs from their own: "da" finds neither "da_DA" nor
    // "da", but "da_DK" matches here.
    for (const TDictionary& d : dictionaries) {
        if (SameNoCase(LanguagePart(d.Name), code)) {
            return &d;
        }
    }
    return nullptr;
}

std::string LanguageOfFolderName(std::string_view name) {
    if (LooksLikeCode(name)) {
        return Normalised(name);
    }
    // "French", "french_utf8", "Francais-1.2": the letters it starts with.
    std::string letters;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            break;
        }
        letters += MyParser::AsciiLower(c);
    }
    for (const TLanguageName& language : LanguageNames) {
        if (language.Name == letters) {
            return std::string(language.Code);
        }
    }
    return {};
}

std::string DetectLanguage(std::string_view identifier, std::string_view folderName,
                           const std::vector<TDictionary>& dictionaries) {
    if (!identifier.empty()) {
        // The identifier wins even when no dictionary is installed for it, so a result does not
        // prove that there is one.
        return Normalised(identifier);
    }
    // An unrecognised folder name gives an empty code, for which FindDictionary answers none.
    const TDictionary* dictionary = FindDictionary(dictionaries, LanguageOfFolderName(folderName));
    return dictionary ? dictionary->Name : std::string();
}

std::string LangIdentifier(const MyParser::TLangFiles& local) {
    const std::string identifier = local.Setting(MyParser::IdentifierKey);
    // Surrounding spaces are a slip of the pen, not part of the code.
    const std::size_t first = identifier.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    // For "  fr " first is 2 and the last non-blank is at 3, so 3 - 2 + 1 = 2 characters are kept.
    return identifier.substr(first, identifier.find_last_not_of(" \t") - first + 1);
}

} // namespace Spelling
