#include "Compare.h"

#include "EnglishChanges.h"
#include "NotRead.h"
#include "WordPairing.h"

#include <future>
#include <vector>

namespace MyParser {

const std::string_view ReadOnlyNote =
    " (not imported: a double-quoted string on the line holds an apostrophe)";

TWordItem* FindMatch(const TLangFiles& otherFiles, const TVariableItem& variable,
                     const TWordItem& word) {
    return FindWord(otherFiles.FindVariable(variable.Name), word.Key);
}

namespace {

// Calls missing(file, variable, word) for each word of files, in set order, that has no
// match in otherFiles. Only otherFiles' indexes are built and looked in.
template <class Missing>
void ForEachMissingWord(const TLangFiles& files, const TLangFiles& otherFiles, Missing&& missing) {
    for (const TLangFile* file : files) {
        for (const TVariableItem* variable : file->Variables) {
            // FindMatch of each word, with the variable looked up once for all of them.
            const TVariableItem* other = otherFiles.FindVariable(variable->Name);
            for (int i = 0; i < variable->Count(); ++i) {
                const TWordItem* word = (*variable)[i];
                if (!FindWord(other, word->Key)) {
                    missing(*file, *variable, *word);
                }
            }
        }
    }
}

} // namespace

bool ReportMissingWords(const TLangFiles& files, const TLangFiles& otherFiles, TLog& log) {
    bool result = true;
    ForEachMissingWord(
        files, otherFiles,
        [&](const TLangFile& file, const TVariableItem& variable, const TWordItem& word) {
            log.push_back(ReportLine(file, variable, word));
            result = false;
        });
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
    // The new words are found on a thread of their own while the deprecated ones are
    // reported here: each walk builds and reads only the indexes of the set it looks in,
    // and the walks and their indexes are most of the report of one large file (benchmark
    // figure 6, within 3 times cat). Their lines follow the deprecated ones, as before.
    struct TMissing {
        const TLangFile* File;
        const TVariableItem* Variable;
        const TWordItem* Word;
    };
    // A set reported against itself has one set of indexes, which two walks would fill at
    // once: its new words are then found after the deprecated ones, on this thread.
    const auto launch = &local == &english ? std::launch::deferred : std::launch::async;
    auto newWords = std::async(launch, [&] {
        std::vector<TMissing> missing;
        ForEachMissingWord(
            english, local,
            [&](const TLangFile& file, const TVariableItem& variable, const TWordItem& word) {
                missing.push_back({&file, &variable, &word});
            });
        return missing;
    });
    result.NoDeprecatedWords = ReportMissingWords(local, english, log);
    log.BeginSection(LogSection::NewWords);
    const std::vector<TMissing> missing = newWords.get();
    for (const TMissing& m : missing) {
        log.push_back(ReportLine(*m.File, *m.Variable, *m.Word));
    }
    result.NoNewWords = missing.empty();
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
