#include "EnglishChanges.h"

namespace MyParser {

bool EnglishChanged(const TWordItem& word, const TWordItem* en, const TWordItem* previous) {
    return en && previous && en->Value != previous->Value && word.Value != en->Value;
}

bool ReportChangedEnglish(const TLangFiles& previousEnglish, const TLangFiles& english,
                          const TLangFiles& local, TLog& log) {
    bool result = true;
    for (const TLangFile* file : local) {
        for (const TVariableItem* variable : file->Variables) {
            const TVariableItem* en = english.FindVariable(variable->Name);
            const TVariableItem* previous = previousEnglish.FindVariable(variable->Name);
            if (!en || !previous) {
                continue;
            }
            for (const TWordItem* word : *variable) {
                if (EnglishChanged(*word, en->FindWord(*word), previous->FindWord(*word))) {
                    log.push_back(ReportLine(*file, *variable, *word));
                    result = false;
                }
            }
        }
    }
    return result;
}

const TWordItem* RenamedFrom(const TVariableItem* previousVariable,
                             const TVariableItem& englishVariable, const TWordItem& en) {
    if (!previousVariable || previousVariable->FindWord(en)) {
        return nullptr;
    }
    for (const TWordItem* previous : *previousVariable) {
        if (previous->Value == en.Value && !englishVariable.FindWord(*previous)) {
            return previous;
        }
    }
    return nullptr;
}

bool CarryByEnglishText(TLangFiles& newFiles, const TLangFiles& oldFiles,
                        const TLangFiles& previousEnglish, const TLangFiles& english, TLog& log) {
    bool result = true;
    for (const TLangFile* file : newFiles) {
        for (const TVariableItem* variable : file->Variables) {
            const TVariableItem* old = oldFiles.FindVariable(variable->Name);
            const TVariableItem* en = english.FindVariable(variable->Name);
            const TVariableItem* previous = previousEnglish.FindVariable(variable->Name);
            if (!old || !en || !previous) {
                continue;
            }
            for (TWordItem* word : *variable) {
                const TWordItem* enWord = en->FindWord(*word);
                if (old->FindWord(*word) || !enWord) {
                    continue;
                }
                const TWordItem* from = RenamedFrom(previous, *en, *enWord);
                const TWordItem* oldWord = from ? old->FindWord(*from) : nullptr;
                if (oldWord) {
                    word->SetValue(oldWord->Value);
                    log.push_back(ReportLine(*file, *variable, *word));
                    result = false;
                }
            }
        }
    }
    return result;
}

std::string Shortened(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    std::size_t end = limit;
    // A UTF-8 continuation byte cannot start a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(text.substr(0, end)) + "...";
}

} // namespace MyParser
