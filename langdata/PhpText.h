#pragma once

#include <string>
#include <string_view>

namespace MyParser {

// The text that PHP makes of raw, the bytes between the apostrophes of a single-quoted
// string: "\'" becomes "'" and "\\" becomes "\"; every other backslash stays, so
// "it\'s a\\b \n" reads "it's a\b \n".
std::string UnescapeSingleQuoted(std::string_view raw);

// The bytes to put between apostrophes so that PHP reads text: "'" becomes "\'", and a
// backslash before an apostrophe, before a backslash or at the end is doubled; nothing
// else changes, so "%s <b>a\b</b>" stays as it is. UnescapeSingleQuoted undoes it.
// Works on bytes, as PHP does, which keeps a trailing byte 0x5C of a double-byte
// character from escaping the closing apostrophe.
std::string EscapeSingleQuoted(std::string_view text);

// text as typing puts it into a value after backslashesBefore backslashes: each apostrophe
// that an odd number of backslashes before it does not already escape gets one, so that
// "l'eau" goes in as "l\'eau" and "l\'eau" stays as it is.
std::u16string EscapeTypedApostrophes(std::u16string_view text, std::size_t backslashesBefore = 0);

} // namespace MyParser
