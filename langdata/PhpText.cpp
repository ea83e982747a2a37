#include "PhpText.h"

#include <algorithm>

namespace MyParser {

std::string UnescapeSingleQuoted(std::string_view raw) {
    // The runs between backslashes are copied whole: byte by byte, this was a tenth of
    // export-po, which must take at most 3 times the load of both sets (benchmark
    // figure 6).
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        const std::size_t slash = std::min(raw.find('\\', i), raw.size());
        text.append(raw.substr(i, slash - i));
        if (slash == raw.size()) {
            break;
        }
        const bool escape =
            slash + 1 < raw.size() && (raw[slash + 1] == '\'' || raw[slash + 1] == '\\');
        text += raw[slash + (escape ? 1 : 0)];
        i = slash + (escape ? 2 : 1);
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

std::u16string EscapeTypedApostrophes(std::u16string_view text, std::size_t backslashesBefore) {
    std::u16string escaped;
    escaped.reserve(text.size() + 2);
    std::size_t backslashes = backslashesBefore;
    for (const char16_t c : text) {
        if (c == u'\'' && backslashes % 2 == 0) {
            escaped += u'\\';
        }
        escaped += c;
        backslashes = c == u'\\' ? backslashes + 1 : 0;
    }
    return escaped;
}

} // namespace MyParser
