#pragma once

// The case and the classes of the ASCII characters alone: for what is ASCII by rule
// whatever the code page around it (keys, file name endings, code page and language names,
// markup, addresses, placeholders), and the same on every system and in every locale,
// unlike std::tolower and std::isalpha.

#include <algorithm>
#include <concepts>
#include <string>
#include <string_view>

namespace MyParser {

constexpr bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

template <std::integral Char> constexpr Char AsciiLower(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <std::integral Char> constexpr Char AsciiUpper(Char c) {
    return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

inline std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), AsciiLower<char>);
    return lower;
}

// Whether every byte of text is ASCII (below 0x80).
inline bool IsAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return (c & 0x80) == 0; });
}

// Whether a and b are the same but for the case of ASCII letters.
inline bool EqualAsciiNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Whether text starts with prefix but for the case of ASCII letters.
template <std::integral Char>
bool StartsWithAsciiNoCase(std::basic_string_view<Char> text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, Char t) {
               return static_cast<Char>(AsciiLower(p)) == AsciiLower(t);
           });
}

} // namespace MyParser
