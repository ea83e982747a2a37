#pragma once

// How languages write what the checks compare with English: the marks that end a
// sentence, the words that may stand twice, the direction of the script.

#include <span>
#include <string_view>

namespace MyParser {

// A mark at the end of an English text that a language may end with another mark, or
// none, instead: the marks as the checks name them (".", ":", "?", "!", "…", or empty).
struct TEndMarkAllowance {
    std::string_view English;
    std::string_view Local;
};

// What a check needs to know of one language.
struct TLanguageRules {
    std::string_view Language; // the language subtag ("fr"), empty for a language not known
    // The script runs right to left; told only of a known language.
    bool RightToLeft = false;
    // A space stands before ? ! : and ; (French typography).
    bool SpaceBeforeMarks = false;
    std::span<const TEndMarkAllowance> EndMarks;
    // Words that may stand twice in a row, in lower case, UTF-8 ("vous" of "vous vous").
    std::span<const std::string_view> DoubledWords;
};

// The rules of language, a locale name ("fr", "fr_FR", "pt-BR"); the rules of no
// language in particular when it is not known.
const TLanguageRules& LanguageRules(std::string_view language);

} // namespace MyParser
