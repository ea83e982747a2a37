/*
 * Lists the places that the parse recorded in each file as passed over, once as findings for the
 * checks and once as text for the log. Both walk files and places in the same order.
 */
#include "NotRead.h"

namespace MyParser {

std::vector<TFinding> NotReadFindings(const TLangFiles& set) {
    std::vector<TFinding> found;
    for (const TLangFile* file : set) {
        for (const TNotRead& place : file->NotRead) {
            TFinding finding;
            finding.FileName = file->FileName;
            finding.Line = place.LineIndex + 1;
            finding.Check = CheckName::NotRead;
            finding.Detail = place.What;
            found.push_back(std::move(finding));
        }
    }
    return found;
}

std::vector<std::string> NotReadLines(const TLangFiles& set, std::string_view prefix) {
    std::vector<std::string> lines;
    for (const TLangFile* file : set) {
        for (const TNotRead& place : file->NotRead) {
            lines.push_back(std::string(prefix) + file->FileName +
                            " Line:" + std::to_string(place.LineIndex + 1) + " : " + place.What);
        }
    }
    return lines;
}

} // namespace MyParser
