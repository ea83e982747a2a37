#pragma once

// The words of a text that a spell checker should see, and the marks around them that
// it should not: placeholders, HTML tags and entities, PHP escapes, addresses.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Spelling {

enum class TTokenKind {
    Word,        // letters to check, e.g. "n\'avez" or "peut-être"
    Placeholder, // "%s", "%1$d", "%%"
    Tag,         // "<b>", "</a>", "<br />"
    Entity,      // "&amp;", "&#8230;"
    Escape,      // "\'" and "\\" of a PHP string
    Url,         // "https://example.org/x", "www.example.org"
    Email,       // "someone@example.org"
};

// A piece of a text, in UTF-16 code units from its start.
struct TToken {
    TTokenKind Kind;
    std::size_t Start;
    std::size_t Length;
    bool operator==(const TToken&) const = default;
};

// The tokens of text in order. What no token covers (spaces, punctuation, numbers) is
// neither checked nor marked; a run of letters that holds a digit ("mp3") is no word.
std::vector<TToken> Tokenize(std::u16string_view text);

// The word that a Word token of text stands for, as a dictionary spells it: the PHP
// escape of its apostrophes resolved ("n\'avez" gives "n'avez").
std::u16string WordText(std::u16string_view text, const TToken& token);

// The text of every Word token of text.
std::vector<std::u16string> Words(std::u16string_view text);

// UTF-8 and UTF-16, both ways; a broken sequence becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

} // namespace Spelling
