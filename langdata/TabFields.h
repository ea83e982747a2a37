#pragma once

#include <string>
#include <string_view>

namespace MyParser {

// Appends text as one field of a tab-separated line of Verbilo's own files (the save
// journal, the review marks): a backslash, tab, line feed or carriage return goes in as
// "\\", "\t", "\n" or "\r", so that no field breaks its line or its neighbours.
inline void AppendTabField(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

} // namespace MyParser
