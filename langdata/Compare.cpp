#include "Compare.h"

#include "EnglishChanges.h"
#include "NotRead.h"
#include "WordPairing.h"

namespace MyParser {

const std::string_view ReadOnlyNote =
    " (not imported: a double-quoted string on the line holds an apostrophe)";

TWordItem* FindMatch(const TLangFiles& otherFiles, const TVariableItem& variable,
                     const TWordItem& word) {
    return FindWord(otherFiles.FindVariable(variable.Name), word.Key);
}

bool ReportMissingWords(const TLangFiles& files, const TLangFiles& otherFiles, TLog& log) {
    bool result = true;
    for (const TLangFile* file : files) {
        for (const TVariableItem* variable : file->Variables) {
            // FindMatch of each word, with the variable looked up once for all of them.
            const TVariableItem* other = otherFiles.FindVariable(variable->Name);
            for (int i = 0; i < variable->Count(); ++i) {
                const TWordItem* word = (*variable)[i];
                if (!FindWord(other, word->Key)) {
                    log.push_back(ReportLine(*file, *variable, *word));
                    result = false;
                }
            }
        }
    }
    return result;
}

bool ImportWords(TLangFiles& newFiles, const TLangFiles& oldFiles, TLog& log) {
    bool result = true;
    for (const TLangFile* file : newFiles) {
        for (const TVariableItem* variable : file->Variables) {
            // The n-th word of a key takes the n-th old word of that key.
            TWordPairing pairing(*variable, oldFiles.FindVariable(variable->Name));
            for (int i = 0; i < variable->Count(); ++i) {
                TWordItem* word = (*variable)[i];
                const TWordItem* match = pairing.CounterpartOf(i);
                if (match && word->ReadOnly) {
                    log.push_back(ReportLine(*file, *variable, *word).append(ReadOnlyNote));
                    result = false;
                } else if (match && match->Value.view() == word->Value.view()) {
                    // Keeps the text as read: a copy of every value of a translation that
                    // is still the English text takes upgrade past 4 bytes a byte (figure 6).
                    word->SetModified();
                } else if (match) {
                    word->SetValue(match->Value.str());
                } else {
                    log.push_back(ReportLine(*file, *variable, *word));
                    result = false;
                }
            }
        }
    }
    return result;
}

TReportResult ReportLoad(const TLangFiles& local, const TLangFiles& english, TLog& log,
                         const TLangFiles* previousEnglish) {
    TReportResult result;
    log.clear();
    log.BeginSection(LogSection::DeprecatedWords);
    result.NoDeprecatedWords = ReportMissingWords(local, english, log);
    log.BeginSection(LogSection::NewWords);
    result.NoNewWords = ReportMissingWords(english, local, log);
    if (previousEnglish) {
        log.BeginSection(LogSection::ChangedEnglish);
        ReportChangedEnglish(*previousEnglish, english, local, log);
    }
    std::vector<std::string> notRead = NotReadLines(local);
    for (std::string& line : NotReadLines(english, "English: ")) {
        notRead.push_back(std::move(line));
    }
    if (!notRead.empty()) {
        log.AddSection(LogSection::NotRead, notRead);
    }
    std::vector<std::string> notes = local.LoadNotes;
    notes.insert(notes.end(), english.LoadNotes.begin(), english.LoadNotes.end());
    if (!notes.empty()) {
        log.AddSection(LogSection::PackNotes, notes);
    }
    return result;
}

} // namespace MyParser
