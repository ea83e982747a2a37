#include "Compare.h"

#include "EnglishChanges.h"
#include "NotRead.h"
#include "WordPairing.h"
#include "WordParts.h"

#include <future>
#include <unordered_map>
#include <vector>

namespace MyParser {

const std::string_view ReadOnlyNote =
    " (not imported: a double-quoted string on the line holds an apostrophe)";

// The file's name plays no part, so a word matches even when its variable stands in another file.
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
    return ReportMissingWords(files, otherFiles, log, TWorkSplit());
}

bool ReportMissingWords(const TLangFiles& files, const TLangFiles& otherFiles, TLog& log,
                        const TWorkSplit& split) {
    // The words go in parts, so that one large file is looked up on several threads too
    // (figure 6), each thread with its own guesses of the look-up indexes, built here. As
    // ForEachMissingWord, only otherFiles' indexes are built and looked in.
    const std::vector<TWordPart> parts = WordParts(files, split);
    std::unordered_map<const TVariableItem*, const TVariableItem*> otherOf;
    for (const TLangFile* file : files) {
        for (const TVariableItem* variable : file->Variables) {
            const TVariableItem* other = otherFiles.FindVariable(variable->Name);
            otherOf.emplace(variable, other);
            if (other) {
                other->IndexOfKey({});
            }
        }
    }
    std::vector<std::vector<std::string>> lines(parts.size());
    bool result = true;
    ForEachPartInOrder(
        parts, split,
        [&](std::size_t p) {
            parts[p].ForEachVariable([&](const TVariableItem& variable, int first, int last) {
                const TVariableItem* other = otherOf.at(&variable);
                std::size_t guess = SIZE_MAX;
                for (int i = first; i < last; ++i) {
                    const TWordItem* word = variable[i];
                    if (!other || other->IndexOfKey(word->Key, guess) < 0) {
                        lines[p].push_back(ReportLine(*parts[p].File, variable, *word));
                    }
                }
            });
        },
        [&](std::size_t p) {
            for (std::string& line : lines[p]) {
                log.push_back(std::move(line));
                result = false;
            }
            lines[p] = {};
        });
    return result;
}

bool ImportWords(TLangFiles& newFiles, const TLangFiles& oldFiles, TLog& log) {
    return ImportWords(newFiles, oldFiles, log, TWorkSplit());
}

bool ImportWords(TLangFiles& newFiles, const TLangFiles& oldFiles, TLog& log,
                 const TWorkSplit& split) {
    // The words go in parts, so that one large file is imported on several threads too
    // (figure 6); each part's words are marked at once, their variables after.
    const std::vector<TWordPart> parts = WordParts(newFiles, split);
    // The old variable of each variable, and the look-up indexes, found here, so that the
    // threads only read them.
    std::unordered_map<const TVariableItem*, const TVariableItem*> oldOf;
    for (const TLangFile* file : newFiles) {
        for (const TVariableItem* variable : file->Variables) {
            const TVariableItem* old = oldFiles.FindVariable(variable->Name);
            oldOf.emplace(variable, old);
            variable->IndexOfKey({});
            if (old) {
                old->IndexOfKey({});
            }
        }
    }
    // The pairings of the variables cut between parts, which no part can make alone.
    std::unordered_map<const TVariableItem*, std::vector<int>> cutPairings;
    for (const TWordPart& part : parts) {
        if (part.End.Word > 0) {
            const TVariableItem& variable =
                *part.File->Variables[static_cast<int>(part.End.Variable)];
            if (!cutPairings.count(&variable)) {
                cutPairings.emplace(&variable,
                                    PairedPlacesOnThreads(variable, oldOf.at(&variable), split));
            }
        }
    }
    struct TPartImport {
        std::vector<std::string> Lines;
        std::vector<TVariableItem*> Marked;
    };
    std::vector<TPartImport> imports(parts.size());
    bool result = true;
    ForEachPartInOrder(
        parts, split,
        [&](std::size_t p) {
            TPartImport& import = imports[p];
            parts[p].ForEachVariable([&](TVariableItem& variable, int first, int last) {
                const TVariableItem* old = oldOf.at(&variable);
                const auto cut = cutPairings.find(&variable);
                // The n-th word of a key takes the n-th old word of that key.
                TWordPairing pairing(variable, old);
                bool marked = false;
                for (int i = first; i < last; ++i) {
                    TWordItem* word = variable[i];
                    const int place = cut != cutPairings.end()
                                          ? cut->second[static_cast<std::size_t>(i)]
                                          : pairing.PlaceOf(i);
                    const TWordItem* match = place >= 0 ? (*old)[place] : nullptr;
                    if (match && word->ReadOnly) {
                        import.Lines.push_back(
                            ReportLine(*parts[p].File, variable, *word).append(ReadOnlyNote));
                    } else if (match) {
                        // A value that is still the English text keeps the text as read: a
                        // copy of every value of a translation that is still English takes
                        // upgrade past 4 bytes a byte (figure 6).
                        if (match->Value.view() != word->Value.view()) {
                            word->Value = match->Value.str();
                        }
                        word->Modified = true;
                        marked = true;
                    } else {
                        import.Lines.push_back(ReportLine(*parts[p].File, variable, *word));
                    }
                }
                if (marked) {
                    import.Marked.push_back(&variable);
                }
            });
        },
        [&](std::size_t p) {
            for (std::string& line : imports[p].Lines) {
                log.push_back(std::move(line));
                result = false;
            }
            for (TVariableItem* variable : imports[p].Marked) {
                variable->SetModified();
            }
            imports[p] = {};
        });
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
