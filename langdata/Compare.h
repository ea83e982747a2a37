#pragma once

#include "LangFiles.h"
#include "Log.h"
#include "WordParts.h"

#include <string>
#include <string_view>
#include <vector>

namespace MyParser {

// What the report line of a word that the import skipped as read-only ends with.
extern const std::string_view ReadOnlyNote;

// The word of otherFiles with word's variable name and key, or none.
TWordItem* FindMatch(const TLangFiles& otherFiles, const TVariableItem& variable,
                     const TWordItem& word);

// Appends a report line to log for every word of files that otherFiles has no match for.
// True when every word has one.
bool ReportMissingWords(const TLangFiles& files, const TLangFiles& otherFiles, TLog& log);
// As above, the words spread over threads as split says: the same result however split.
bool ReportMissingWords(const TLangFiles& files, const TLangFiles& otherFiles, TLog& log,
                        const TWorkSplit& split);

// Gives every word of newFiles its match's value from oldFiles, marking it, and appends a
// report line to log for every word without a match. The n-th word of a key matches the
// n-th old word of that key. A ReadOnly word keeps its text, and its report line says
// why (ReadOnlyNote). True when every word took a value.
bool ImportWords(TLangFiles& newFiles, const TLangFiles& oldFiles, TLog& log);
// As above, the words spread over threads as split says: the same result however split.
bool ImportWords(TLangFiles& newFiles, const TLangFiles& oldFiles, TLog& log,
                 const TWorkSplit& split);

// What the two reports of a load or an upgrade found.
struct TReportResult {
    bool NoDeprecatedWords = true; // the first report found every word
    bool NoNewWords = true;        // the second report, or the import, found every word
    bool AllFound() const { return NoDeprecatedWords && NoNewWords; }
};

// Replaces log with the report of a load: the deprecated words of local, then the new
// words of english, each in its section; with the English set of the release the
// translation was made for, previousEnglish, then the words whose English changed since;
// then what either load read past (LoadNotes).
TReportResult ReportLoad(const TLangFiles& local, const TLangFiles& english, TLog& log,
                         const TLangFiles* previousEnglish = nullptr);

} // namespace MyParser
