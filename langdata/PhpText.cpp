#include "PhpText.h"

namespace MyParser {

std::string UnescapeSingleQuoted(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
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
