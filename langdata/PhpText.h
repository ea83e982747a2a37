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

} // namespace MyParser
