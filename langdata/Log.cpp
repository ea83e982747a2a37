/*
 * Numbers log lines as they come, and either keeps them or hands them to a writer; section headers
 * are remembered by their place, which works in both cases.
 */
#include "Log.h"

namespace MyParser {

std::string ReportLine(const TLangFile& file, const TVariableItem& variable,
                       const TWordItem& word) {
    return file.FileName + " Line:" + std::to_string(std::int64_t(word.LineIndex) + 1) + " : " +
           variable.Name + "=>" + word.Key.str();
}

void TLog::push_back(std::string line) {
    // Raised before the writer runs, which finds the line's place as size() - 1.
    ++size_;
    if (write_) {
        write_(*this, line);
    } else {
        lines_.push_back(std::move(line));
    }
}

void TLog::BeginSection(std::string_view title) {
    if (!empty()) {
        emplace_back();
    }
    // Recorded after the spacer and before the header is added, so size() is the header's place:
    // after three lines the spacer is 3 and the header 4.
    sections_.emplace_back(size(), title);
    push_back(std::string("--------- ").append(title).append(" ---------"));
    emplace_back();
}

void TLog::AddSection(std::string_view title, const std::vector<std::string>& lines) {
    BeginSection(title);
    for (const std::string& line : lines) {
        push_back(line);
    }
}

std::size_t TLog::SectionHeader(std::string_view title) const {
    for (const auto& [header, headerTitle] : sections_) {
        if (headerTitle == title) {
            return header;
        }
    }
    return size();
}

void TLog::clear() {
    lines_.clear();
    size_ = 0;
    sections_.clear();
}

std::string Counted(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n).append(" ").append(n == 1 ? one : many);
}

} // namespace MyParser
