/*
 * Turns words the dictionary rejects into findings. Misspellings works on plain UTF-16 text and
 * gives each occurrence with its place; CheckPaired decodes a word and its English counterpart,
 * each by the code page of its own set, and makes one finding for each distinct misspelling. The
 * three public checks differ in how much they walk and how they find the counterpart: a single
 * word looks it up, a file pairs the words variable by variable, and a set goes file by file.
 */
#include "SpellChecks.h"

#include "EnglishChanges.h"
#include "LangFile.h"
#include "LangFiles.h"
#include "Tokenizer.h"
#include "WordPairing.h"

#include <algorithm>

namespace Spelling {

namespace {

// Both conditions must hold: a "lang_" key in another variable is still checked as text.
bool IsSetting(const MyParser::TVariableItem& variable, const MyParser::TWordItem& word) {
    return variable.Name == MyParser::CommonVariable && word.Key.view().starts_with("lang_");
}

// text in the set's code page for a detail; what it cannot hold comes as UTF-8.
std::string ForDetail(const MyParser::TCodePage& codePage, std::u16string_view text) {
    try {
        return codePage.Encode(text);
    } catch (const MyParser::EEncodingError&) {
        // One character that the code page lacks makes the whole text UTF-8, not that character
        // alone.
        return ToUtf8(text);
    }
}

} // namespace

std::vector<TMisspelling> Misspellings(const TSpeller& speller, std::u16string_view text,
                                       std::u16string_view english) {
    std::vector<TMisspelling> found;
    std::vector<std::u16string> englishWords;
    bool englishRead = false;
    for (const TToken& token : Tokenize(text)) {
        if (token.Kind != TTokenKind::Word) {
            continue;
        }
        std::u16string word = WordText(text, token);
        if (speller.IsCorrect(word)) {
            continue;
        }
        // The English words are needed only for a word the dictionary lacks.
        if (!englishRead) {
            englishWords = Words(english);
            englishRead = true;
        }
        // The comparison is exact, case included: "Linux" in the English text excuses "Linux" but
        // not "linux".
        if (std::find(englishWords.begin(), englishWords.end(), word) != englishWords.end()) {
            continue;
        }
        // Repeats are kept here, as each has its own place in the text; CheckPaired reduces them
        // to one.
        found.push_back({token.Start, token.Length, std::move(word)});
    }
    return found;
}

namespace {

// The findings of word against en, the English word the checks pair it with.
std::vector<MyParser::TFinding> CheckPaired(const MyParser::TLangFiles& english,
                                            const MyParser::TLangFiles& local,
                                            const MyParser::TWordItem& word,
                                            const MyParser::TWordItem* en, const TSpeller& speller,
                                            int suggestions) {
    std::vector<MyParser::TFinding> findings;
    const MyParser::TVariableItem* variable = word.Variable;
    // The null test has to come first, since IsSetting takes the variable by reference. A word
    // without a variable, or with an empty value, has no findings.
    if (!variable || word.Value.empty() || IsSetting(*variable, word)) {
        return findings;
    }
    const MyParser::TCodePage& codePage = local.CodePage();
    const std::u16string text = codePage.Decode(word.Value);
    // Without a counterpart the English text is empty, so it excuses no word.
    const std::u16string englishText = en ? english.CodePage().Decode(en->Value) : u"";
    std::vector<std::u16string> reported;
    for (TMisspelling& m : Misspellings(speller, text, englishText)) {
        // Skipping a repeat before the suggestions are made means that the slow dictionary search
        // runs once for each distinct word. Case counts, so "Teh" and "teh" are two findings.
        if (std::find(reported.begin(), reported.end(), m.Word) != reported.end()) {
            continue;
        }
        MyParser::TFinding f;
        f.FileName = variable->LangFile ? variable->LangFile->FileName : std::string();
        // The index counts from 0 and the finding from 1.
        f.Line = word.LineIndex + 1;
        f.Variable = variable->Name;
        f.Key = word.Key;
        // The finding refers to the word inside the local set and does not own it, so it must not
        // be used after that word is gone.
        f.Word = &word;
        f.Check = MyParser::CheckName::Spelling;
        f.Detail = "\"" + ForDetail(codePage, m.Word) + "\"";
        // With suggestions at 0 or below, the detail is the quoted word alone and the dictionary
        // is not asked. Otherwise two offers give "Bonjuor": Bonjour, Bonjours and an empty answer
        // gives "Bonjuor": no suggestions.
        if (suggestions > 0) {
            const auto offered = speller.Suggest(m.Word, static_cast<std::size_t>(suggestions));
            f.Detail += offered.empty() ? ": no suggestions" : ": ";
            for (std::size_t i = 0; i < offered.size(); ++i) {
                f.Detail += (i ? ", " : "") + ForDetail(codePage, offered[i]);
            }
        }
        findings.push_back(std::move(f));
        // Moved out last, because the detail above and the suggestions still read m.Word.
        reported.push_back(std::move(m.Word));
    }
    return findings;
}

} // namespace

std::vector<MyParser::TFinding> CheckWordSpelling(const MyParser::TLangFiles& english,
                                                  const MyParser::TLangFiles& local,
                                                  const MyParser::TWordItem& word,
                                                  const TSpeller& speller, int suggestions) {
    return CheckPaired(english, local, word, MyParser::EnglishCounterpart(english, word), speller,
                       suggestions);
}

std::vector<MyParser::TFinding> CheckFileSpelling(const MyParser::TLangFiles& english,
                                                  const MyParser::TLangFiles& local,
                                                  const MyParser::TLangFile& file,
                                                  const TSpeller& speller, int suggestions) {
    std::vector<MyParser::TFinding> findings;
    for (const MyParser::TVariableItem* variable : file.Variables) {
        // One pairing serves all the words of the variable, where CheckWordSpelling looks up the
        // counterpart of its single word.
        MyParser::TWordPairing pairing(*variable, english.FindVariable(variable->Name));
        for (int i = 0; i < variable->Count(); ++i) {
            auto found = CheckPaired(english, local, *(*variable)[i], pairing.CounterpartOf(i),
                                     speller, suggestions);
            std::move(found.begin(), found.end(), std::back_inserter(findings));
        }
    }
    return findings;
}

std::vector<MyParser::TFinding> CheckSpelling(const MyParser::TLangFiles& english,
                                              const MyParser::TLangFiles& local,
                                              const TSpeller& speller, int suggestions) {
    std::vector<MyParser::TFinding> findings;
    for (const MyParser::TLangFile* file : local) {
        // Each file's findings are appended whole, so a caller that runs CheckFileSpelling over
        // the files in set order gets the same list.
        auto found = CheckFileSpelling(english, local, *file, speller, suggestions);
        std::move(found.begin(), found.end(), std::back_inserter(findings));
    }
    return findings;
}

} // namespace Spelling
