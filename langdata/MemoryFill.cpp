/*
 * Fills untranslated words in two passes over the files. The first gathers pairs of English text
 * and translation from the modified words; the second looks up the English of the words still
 * unmodified, first in those pairs and then through the lookup. Both leave out whole-text files
 * and language settings. It has to run before a save, while the lines still hold the English that
 * the first pass reads.
 */
#include "MemoryFill.h"

#include "CodePage.h"
#include "Compare.h"
#include "PoExchange.h"

#include <unordered_map>

namespace MyParser {

namespace {

// The English text that word was loaded with: its line still holds it until the save.
std::string_view LoadedText(const TLangFile& file, const TWordItem& word) {
    // ValueStart counts from 1, substr from 0.
    return std::string_view(file.Lines[static_cast<std::size_t>(word.LineIndex)])
        .substr(static_cast<std::size_t>(word.ValueStart - 1),
                static_cast<std::size_t>(word.ValueLength));
}

template <class Visit> void ForEachWord(TLangFiles& files, Visit&& visit) {
    for (TLangFile* file : files) {
        // A mail template is a whole text, no phrase a memory holds.
        if (file->IsWholeText()) {
            continue;
        }
        for (TVariableItem* variable : file->Variables) {
            for (TWordItem* word : *variable) {
                if (!IsLanguageSetting(*variable, *word)) {
                    visit(*file, *variable, *word);
                }
            }
        }
    }
}

} // namespace

bool IsLanguageSetting(const TVariableItem& variable, const TWordItem& word) {
    return variable.Name == CommonVariable &&
           (word.Key == EncodingKey || word.Key == DirectionKey || word.Key == IdentifierKey);
}

void FillNewWords(TLangFiles& files, const TCodePage& englishPage, const TMemoryFill& fill,
                  const std::string& language, std::vector<std::string>& log) {
    const TCodePage& codePage = files.CodePage();
    // The old translation's texts by their English text, the first word's winning.
    std::unordered_map<std::string, std::string> translated;
    ForEachWord(files, [&](const TLangFile& file, const TVariableItem&, const TWordItem& word) {
        // A modified word holds its translation in Value, while its line still has the English, so
        // together they give a pair.
        if (!word.Modified) {
            return;
        }
        std::string english = ExportedText(englishPage, LoadedText(file, word));
        std::string translation = ExportedText(codePage, word.Value);
        // An empty text or one equal to the English is no translation, and storing it would keep a
        // later word's real one out.
        if (!translation.empty() && translation != english) {
            translated.emplace(std::move(english), std::move(translation));
        }
    });
    ForEachWord(files, [&](const TLangFile& file, const TVariableItem& variable, TWordItem& word) {
        if (word.Modified || word.ReadOnly || word.Value.empty()) {
            return;
        }
        // Unmodified, so Value is still the English. It is exported with the same page as the keys
        // of the map, or equal texts might not match.
        const std::string english = ExportedText(englishPage, word.Value);
        std::optional<std::string> translation;
        // If "Yes" became "Ja" under one key, a "Yes" under another key takes "Ja" here and the
        // lookup is not asked.
        if (const auto known = translated.find(english); known != translated.end()) {
            translation = known->second;
        } else if (fill.Lookup && !language.empty()) {
            translation = fill.Lookup(english, language);
        }
        if (!translation || translation->empty() || *translation == english) {
            return;
        }
        std::string value;
        try {
            value = ImportedValue(codePage, *translation);
        } catch (const EEncodingError&) {
            // The word keeps its English and gets neither a mark nor a log line.
            return;
        }
        word.SetValue(std::move(value));
        files.ReviewMarks.MarkFilled(word);
        log.push_back(ReportLine(file, variable, word));
    });
}

} // namespace MyParser
