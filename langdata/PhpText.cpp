/*
 * Converts between text and the body of a PHP single-quoted string, in one pass over the bytes
 * each way.
 */
#include "PhpText.h"

namespace MyParser {

std::string UnescapeSingleQuoted(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A backslash that is the last byte has nothing to escape and stays.
        if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == '\'' || raw[i + 1] == '\\')) {
            ++i;
        }
        text += raw[i];
    }
    return text;
}

std::string EscapeSingleQuoted(std::string_view text) {
    std::string raw;
    raw.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            raw += '\\';
        } else if (c == '\\' &&
                   (i + 1 == text.size() || text[i + 1] == '\'' || text[i + 1] == '\\')) {
            // Text \' becomes \\\': this line adds one backslash, the branch above another for the
            // apostrophe.
            raw += '\\';
        }
        raw += c;
    }
    return raw;
}

} // namespace MyParser
