#pragma once

// How alike two English texts are, word by word, for ranking the memory's candidates.

#include <string>
#include <string_view>
#include <vector>

namespace Memory {

// A piece of a text that the ranking compares.
struct TToken {
    enum class TKind { Word, Number, Placeholder, Tag };
    TKind Kind;
    std::string Text; // a word in ASCII lower case; the others as written
    bool operator==(const TToken&) const = default;
};

// The words, numbers, printf placeholders ("%s", "%1$d") and tags ("<b>", "</a>") of
// text (UTF-8), in order; spaces and punctuation between them left out.
std::vector<TToken> Tokens(std::string_view text);

// The similarity of two texts in percent: 100 less the share of tokens that must be
// inserted, removed or replaced to make one of the other. 100 only for texts with the
// same tokens; two texts without any token score 100 as well.
int Similarity(const std::vector<TToken>& a, const std::vector<TToken>& b);

// What alone tells two texts apart when it is only their placeholders, numbers or tags
// ("differs only in numbers", "differs only in placeholders and tags"); empty when their
// words differ too, or nothing does.
std::string DifferenceNote(const std::vector<TToken>& a, const std::vector<TToken>& b);

} // namespace Memory
