/*
 * Cuts texts into tokens and measures how far apart two token lists are. Tokens walks the text
 * once, trying at each position a placeholder, then a tag, then a run of word bytes, and passes
 * over a byte that starts none of them. Similarity and DifferenceNote both work on such lists and
 * compare kind and text, so the lower-casing done while cutting is what makes the case of ASCII
 * letters in words irrelevant to both.
 */
#include "Similarity.h"

#include "AsciiCase.h"

#include <algorithm>

namespace Memory {

namespace {

using MyParser::IsAsciiDigit;
using MyParser::IsAsciiLetter;

// Any byte of a character beyond ASCII counts as part of a word, which keeps the words of
// every script whole without a table of letters.
bool IsWordByte(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The length of the printf placeholder at the start of text ("%s", "%1$d", "%-5.2f"), or 0.
std::size_t PlaceholderLength(std::string_view text) {
    std::size_t i = 1;
    const auto skip = [&](auto&& accepts) {
        while (i < text.size() && accepts(text[i])) {
            ++i;
        }
    };
    // Digits are an argument's position when "$" follows them; otherwise i goes back to 1 and they
    // are read again as flags and width. "%1$d" moves i to 3 and gives 4, while "%5d" starts over
    // and gives 3.
    skip(IsAsciiDigit);
    if (i < text.size() && text[i] == '$') {
        ++i;
    } else {
        i = 1;
    }
    skip([](char c) { return c == '-' || c == '+' || c == ' ' || c == '0' || c == '#'; });
    skip(IsAsciiDigit);
    if (i < text.size() && text[i] == '.') {
        ++i;
        skip(IsAsciiDigit);
    }
    return i < text.size() && IsAsciiLetter(text[i]) ? i + 1 : 0;
}

// The length of the tag at the start of text ("<b>", "</a>", "<br />"), or 0.
std::size_t TagLength(std::string_view text) {
    const std::size_t name = text.size() > 1 && text[1] == '/' ? 2 : 1;
    if (name >= text.size() || !IsAsciiLetter(text[name])) {
        return 0;
    }
    // Stopping at "<" as well keeps an unclosed tag from running into the next one: "<b <i>" gives
    // 0 at its start.
    const std::size_t end = text.find_first_of("<>", name);
    return end != std::string_view::npos && text[end] == '>' ? end + 1 : 0;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// The edit distance of a and b, each token one unit, compared by same.
template <class Same>
std::size_t EditDistance(const std::vector<TToken>& a, const std::vector<TToken>& b, Same same) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    // One row serves for the whole table: until row[j] is overwritten it holds the distance from
    // the first i - 1 tokens of a to the first j of b, and diagonal keeps the old value of its
    // left neighbour.
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min(
                {above + 1, row[j - 1] + 1, diagonal + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::vector<TToken> Tokens(std::string_view text) {
    std::vector<TToken> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        std::size_t length = 0;
        if (rest[0] == '%' && (length = PlaceholderLength(rest)) > 0) {
            tokens.push_back({TToken::TKind::Placeholder, std::string(rest.substr(0, length))});
        } else if (rest[0] == '<' && (length = TagLength(rest)) > 0) {
            tokens.push_back({TToken::TKind::Tag, std::string(rest.substr(0, length))});
        } else if (IsWordByte(rest[0])) {
            length = 1;
            while (length < rest.size() && IsWordByte(rest[length])) {
                ++length;
            }
            const std::string_view word = rest.substr(0, length);
            const bool number = std::all_of(word.begin(), word.end(), IsAsciiDigit);
            tokens.push_back({number ? TToken::TKind::Number : TToken::TKind::Word,
                              number ? std::string(word) : AsciiLower(word)});
        } else {
            // One byte must be passed even when nothing matched, or the loop would not advance.
            length = 1;
        }
        i += length;
    }
    return tokens;
}

int Similarity(const std::vector<TToken>& a, const std::vector<TToken>& b) {
    const std::size_t longer = std::max(a.size(), b.size());
    if (longer == 0) {
        return 100;
    }
    const std::size_t distance = EditDistance(a, b, std::equal_to<>());
    // The distance is at most longer, so the subtraction cannot wrap. The division rounds down:
    // one differing token of three gives 200 / 3 = 66, and one of a thousand still gives 99.
    return static_cast<int>((100 * (longer - distance)) / longer);
}

std::string DifferenceNote(const std::vector<TToken>& a, const std::vector<TToken>& b) {
    if (a.size() != b.size()) {
        return {};
    }
    // Indexed by TKind, as Names is below, so the enum and the names must keep the same order.
    // Entry 0, for words, stays false because a differing word returns at once.
    bool kinds[4] = {};
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Kind != b[i].Kind) {
            return {};
        }
        if (a[i].Text != b[i].Text) {
            if (a[i].Kind == TToken::TKind::Word) {
                return {};
            }
            kinds[static_cast<int>(a[i].Kind)] = true;
        }
    }
    static constexpr const char* Names[] = {"", "numbers", "placeholders", "tags"};
    std::vector<std::string> named;
    for (int kind = 1; kind < 4; ++kind) {
        if (kinds[kind]) {
            named.emplace_back(Names[kind]);
        }
    }
    if (named.empty()) {
        return {};
    }
    std::string note = "differs only in " + named[0];
    for (std::size_t i = 1; i < named.size(); ++i) {
        note += (i + 1 == named.size() ? " and " : ", ") + named[i];
    }
    return note;
}

} // namespace Memory
