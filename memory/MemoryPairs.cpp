/*
 * Turns translations into memory pairs in two stages. RawPairsOf walks the loaded sets and gathers
 * undecoded texts with their code page names; PairsOf converts them from that data alone, so it
 * can run later on the feeder's thread. MemoryText and OriginOf give a text and an origin in the
 * form PairsOf stores, while ValueOf and FillFrom serve the way back, from memory to a set.
 */
#include "MemoryPairs.h"

#include "CodePage.h"
#include "LangFiles.h"
#include "Language.h"
#include "MemoryFill.h"
#include "PoExchange.h"
#include "WordPairing.h"

namespace Memory {

using namespace MyParser;

namespace {

std::string Utf8Of(const TCodePage& codePage, std::string_view raw) {
    static const TCodePage Utf8("UTF-8");
    return codePage.IsUtf8() ? std::string(raw) : Utf8.Encode(codePage.Decode(raw));
}

} // namespace

TRawPairs RawPairsOf(const TLangFiles& english, const TLangFiles& local,
                     const std::vector<const TLangFile*>* files) {
    TRawPairs raw;
    raw.EnglishCodePage = english.CodePage().Name();
    raw.LocalCodePage = local.CodePage().Name();
    raw.Folder = local.Folder;
    raw.Language = LanguageOf(local, &english);
    auto take = [&](const TLangFile& file) {
        for (const TVariableItem* variable : file.Variables) {
            TWordPairing pairing(*variable, english.FindVariable(variable->Name));
            for (int i = 0; i < variable->Count(); ++i) {
                // Asked for every word, even one skipped below, because the pairing counts
                // repeated keys by calls. With a key present four times and its third word empty,
                // not asking for the third would give the fourth word the third English one.
                const TWordItem* en = pairing.CounterpartOf(i);
                const TWordItem& word = *(*variable)[i];
                if (en && !word.Value.empty() && !IsLanguageSetting(*variable, word)) {
                    raw.Words.push_back({en->Value.str(), word.Value.str(), file.FileName,
                                         variable->Name + "=>" + word.Key.str()});
                }
            }
        }
    };
    if (files) {
        for (const TLangFile* file : *files) {
            take(*file);
        }
    } else {
        for (const TLangFile* file : local) {
            take(*file);
        }
    }
    return raw;
}

std::vector<TPair> PairsOf(const TRawPairs& raw) {
    const TCodePage englishPage(raw.EnglishCodePage);
    const TCodePage localPage(raw.LocalCodePage);
    const std::string language = NormalLanguage(raw.Language);
    std::vector<TPair> pairs;
    for (const TRawPairs::TWord& word : raw.Words) {
        std::string english = ExportedText(englishPage, word.English);
        std::string translation = ExportedText(localPage, word.Local);
        // Compared after export, so the two sets' differing code pages don't matter: "OK" left as
        // "OK" makes no pair.
        if (translation.empty() || translation == english) {
            continue;
        }
        pairs.push_back(
            {std::move(english),
             std::move(translation),
             language,
             {raw.Folder, Utf8Of(localPage, word.File), Utf8Of(localPage, word.Word)}});
    }
    return pairs;
}

// Must build its fields as RawPairsOf and PairsOf do, e.g. "Menu=>Title" for key Title of variable
// Menu. The word must belong to a variable that has a file, as both pointers are followed
// unchecked.
TOrigin OriginOf(const TLangFiles& local, const TWordItem& word) {
    const TCodePage& codePage = local.CodePage();
    return {local.Folder, Utf8Of(codePage, word.Variable->LangFile->FileName),
            Utf8Of(codePage, word.Variable->Name + "=>" + word.Key.str())};
}

std::string MemoryText(const TCodePage& codePage, std::string_view raw) {
    return ExportedText(codePage, raw);
}

TTakenValue ValueOf(const std::string& translation, const TCodePage& codePage) {
    // Only an encoding error becomes a message beside an empty value; other exceptions reach the
    // caller.
    try {
        return {ImportedValue(codePage, translation), {}};
    } catch (const EEncodingError& e) {
        return {std::nullopt, e.what()};
    }
}

TMemoryFill FillFrom(const TTranslationMemory& memory) {
    TMemoryFill fill;
    // The lookup holds a reference, so memory must outlive the returned fill. It asks for one
    // suggestion and gives nothing if that one isn't exact.
    fill.Lookup = [&memory](const std::string& english,
                            const std::string& language) -> std::optional<std::string> {
        for (const TSuggestion& suggestion : memory.Suggest(english, language, 1)) {
            if (suggestion.Exact) {
                return suggestion.Pair.Translation;
            }
        }
        return std::nullopt;
    };
    return fill;
}

} // namespace Memory
