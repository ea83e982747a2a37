#pragma once

#include "LangFile.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace MyParser {

// The titles of the log's sections.
namespace LogSection {
inline constexpr std::string_view DeprecatedWords = "deprecated words";
inline constexpr std::string_view NewWords = "New words";
inline constexpr std::string_view ChangedEnglish = "Changed English words";
inline constexpr std::string_view CarriedByEnglish = "Carried by English text";
inline constexpr std::string_view NotConverted = "Not converted";
inline constexpr std::string_view CopiedFiles = "Files copied from English";
inline constexpr std::string_view PackNotes = "Mail templates not read";
inline constexpr std::string_view FilledFromMemory = "Filled from memory";
} // namespace LogSection

// The lines of the log, as the load, the upgrade and the imports fill it, in sections
// under their headers: a report appends its lines to the section begun last.
class TLog {
public:
    using const_iterator = std::vector<std::string>::const_iterator;

    TLog() = default;
    TLog(std::initializer_list<std::string> lines) : lines_(lines), size_(lines.size()) {}
    // A log that hands each line to write as it comes, the line's place being size() - 1,
    // and keeps none: for a caller that only prints it, as two million report lines kept
    // take a report or an upgrade past 4 bytes a byte (figure 6).
    using TWriter = std::function<void(const TLog& log, std::string_view line)>;
    explicit TLog(TWriter write) : write_(std::move(write)) {}

    void push_back(std::string line);
    void emplace_back() { push_back({}); }
    // Begins the section titled title: an empty line below any lines before it, the
    // header "--------- title ---------" and an empty line.
    void BeginSection(std::string_view title);
    // Begins the section titled title and appends lines to it.
    void AddSection(std::string_view title, const std::vector<std::string>& lines);
    // The place of the header of the first section titled title; size() without one.
    std::size_t SectionHeader(std::string_view title) const;
    // Forgets the lines and the sections.
    void clear();

    // The lines kept, as many as were added unless the log writes them.
    const std::vector<std::string>& Lines() const { return lines_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::string& operator[](std::size_t i) const { return lines_[i]; }
    const std::string& back() const { return lines_.back(); }
    const_iterator begin() const { return lines_.begin(); }
    const_iterator end() const { return lines_.end(); }
    bool operator==(const std::vector<std::string>& lines) const { return lines_ == lines; }

private:
    TWriter write_;
    std::vector<std::string> lines_;
    std::size_t size_ = 0;
    std::vector<std::pair<std::size_t, std::string>> sections_; // header's place, title
};

// The line that reports word of variable in file, e.g. "common.php Line:12 : lang_common=>yes".
std::string ReportLine(const TLangFile& file, const TVariableItem& variable,
                       const TWordItem& word);

// n followed by the noun's form for n: Counted(1, "entry", "entries") is "1 entry",
// Counted(2, "entry", "entries") "2 entries", as are 0 and every count but 1.
std::string Counted(std::size_t n, std::string_view one, std::string_view many);

} // namespace MyParser
