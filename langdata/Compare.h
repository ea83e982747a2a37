#pragma once

#include "LangFiles.h"

#include <string>
#include <string_view>
#include <vector>

namespace MyParser {

// The titles of the log's sections.
namespace LogSection {
inline constexpr std::string_view DeprecatedWords = "deprecated words";
inline constexpr std::string_view NewWords = "New words";
inline constexpr std::string_view ChangedEnglish = "Changed English words";
inline constexpr std::string_view CarriedByEnglish = "Carried by English text";
inline constexpr std::string_view NotConverted = "Not converted";
} // namespace LogSection

// The lines of the log, as the load, the upgrade and the imports fill it, in sections
// under their headers: a report appends its lines to the section begun last.
class TLog : public std::vector<std::string> {
public:
    using std::vector<std::string>::vector;

    // Begins the section titled title: an empty line below any lines before it, the
    // header "--------- title ---------" and an empty line.
    void BeginSection(std::string_view title);
    // Begins the section titled title and appends lines to it.
    void AddSection(std::string_view title, const std::vector<std::string>& lines);
    // The place of the header of the first section titled title; size() without one.
    std::size_t SectionHeader(std::string_view title) const;
    // Forgets the lines and the sections.
    void clear();

private:
    std::vector<std::size_t> headers_; // the places of the section headers
};

// What the report line of a word that the import skipped as read-only ends with.
extern const std::string_view ReadOnlyNote;

// The line that reports word of variable in file, e.g. "common.php Line:12 : lang_common=>yes".
std::string ReportLine(const TLangFile& file, const TVariableItem& variable,
                       const TWordItem& word);

// The word of otherFiles with word's variable name and key, or none.
TWordItem* FindMatch(const TLangFiles& otherFiles, const TVariableItem& variable,
                     const TWordItem& word);

// Appends a report line to log for every word of files that otherFiles has no match for.
// True when every word has one.
bool ReportMissingWords(const TLangFiles& files, const TLangFiles& otherFiles,
                        std::vector<std::string>& log);

// Gives every word of newFiles its match's value from oldFiles, marking it, and appends a
// report line to log for every word without a match. The n-th word of a key matches the
// n-th old word of that key. A ReadOnly word keeps its text, and its report line says
// why (ReadOnlyNote). True when every word took a value.
bool ImportWords(TLangFiles& newFiles, const TLangFiles& oldFiles, std::vector<std::string>& log);

// What the two reports of a load or an upgrade found.
struct TReportResult {
    bool NoDeprecatedWords = true; // the first report found every word
    bool NoNewWords = true;        // the second report, or the import, found every word
    bool AllFound() const { return NoDeprecatedWords && NoNewWords; }
};

// Replaces log with the report of a load: the deprecated words of local, then the new
// words of english, each in its section; with the English set of the release the
// translation was made for, previousEnglish, then the words whose English changed since.
TReportResult ReportLoad(const TLangFiles& local, const TLangFiles& english, TLog& log,
                         const TLangFiles* previousEnglish = nullptr);

} // namespace MyParser
