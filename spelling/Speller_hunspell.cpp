/*
 * Lets callers use a Hunspell dictionary with UTF-16 words. The constructor settles the encoding
 * once: a converter for the dictionary's code page, or none when it is UTF-8. Checking, suggesting
 * and accepting then all go through ToDictionary, whose empty answer stands for a word that the
 * encoding cannot hold: it is misspelled, gets no suggestions and is not added.
 */
#include "Speller.h"

#include "CodePage.h"
#include "Tokenizer.h"

#include <hunspell.hxx>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

namespace Spelling {

namespace {

void RequireReadable(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ESpellingError("Cannot read the dictionary file \"" + path +
                             "\": " + std::strerror(errno));
    }
}

// The name of a dictionary's "SET" encoding as the code pages know it: dictionaries
// write "ISO8859-1" and "microsoft-cp1251".
std::string CodePageName(std::string set) {
    if (set.rfind("ISO8859-", 0) == 0) {
        // "ISO8859-1" becomes "ISO-8859-1".
        set.insert(3, "-");
    } else if (set.rfind("microsoft-cp", 0) == 0) {
        // The prefix has 12 characters, so "microsoft-cp1251" keeps "1251" and becomes
        // "windows-1251".
        set = "windows-" + set.substr(12);
    }
    return set;
}

bool IsUtf8(const std::string& name) {
    return name == "UTF-8" || name == "utf-8";
}

} // namespace

bool SpellingAvailable() {
    return true;
}

struct TSpeller::TImpl {
    std::string name;
    std::unique_ptr<Hunspell> hunspell;
    // None for UTF-8 dictionaries, whose conversion needs no converter.
    std::optional<MyParser::TCodePage> codePage;
};

TSpeller::TSpeller(const TDictionary& dictionary) : impl_(std::make_unique<TImpl>()) {
    // Both files are tried first, so that an unreadable one is reported by its path before
    // Hunspell gets it.
    RequireReadable(dictionary.AffPath);
    RequireReadable(dictionary.DicPath);
    impl_->name = dictionary.Name;
    impl_->hunspell =
        std::make_unique<Hunspell>(dictionary.AffPath.c_str(), dictionary.DicPath.c_str());
    const std::string set = impl_->hunspell->get_dict_encoding();
    if (!IsUtf8(set)) {
        // An empty name is taken as ISO8859-1, Hunspell's default for a dictionary that names no
        // encoding.
        const std::string name = CodePageName(set.empty() ? "ISO8859-1" : set);
        if (!MyParser::TCodePage::IsKnown(name)) {
            throw ESpellingError("The dictionary \"" + dictionary.AffPath +
                                 "\" is in the encoding \"" + set +
                                 "\", which this program does not know");
        }
        impl_->codePage.emplace(name);
    }
}

// Defaulted here, where TImpl is complete: unique_ptr needs the full type to delete it.
TSpeller::~TSpeller() = default;

const std::string& TSpeller::Name() const {
    return impl_->name;
}

std::string TSpeller::ToDictionary(std::u16string_view word) const {
    if (!impl_->codePage) {
        return ToUtf8(word);
    }
    try {
        return impl_->codePage->Encode(word);
    } catch (const MyParser::EEncodingError&) {
        return {};
    }
}

bool TSpeller::IsCorrectEncoded(const std::string& word) const {
    return !word.empty() && impl_->hunspell->spell(word);
}

bool TSpeller::IsCorrect(std::u16string_view word) const {
    return IsCorrectEncoded(ToDictionary(word));
}

std::vector<std::u16string> TSpeller::Suggest(std::u16string_view word, std::size_t max) const {
    const std::string encoded = ToDictionary(word);
    std::vector<std::u16string> suggestions;
    if (encoded.empty()) {
        return suggestions;
    }
    for (const std::string& s : impl_->hunspell->suggest(encoded)) {
        // Tested before the push, so that a max of 0 gives no suggestions.
        if (suggestions.size() == max) {
            break;
        }
        suggestions.push_back(impl_->codePage ? impl_->codePage->Decode(s) : FromUtf8(s));
    }
    return suggestions;
}

void TSpeller::Accept(std::u16string_view word) {
    const std::string encoded = ToDictionary(word);
    if (!encoded.empty()) {
        // Added to this Hunspell object in memory only; the dictionary files stay as they are.
        impl_->hunspell->add(encoded);
    }
}

} // namespace Spelling
