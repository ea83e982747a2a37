/*
 * Splits a text into the words to spell-check and the marks to leave alone, and converts between
 * UTF-8 and UTF-16. Tokenize walks the text once: at each position it first tries the marks, then
 * gathers a word, and steps over whatever is neither. The helpers that look for a mark answer the
 * index just past it, or 0 for none, which is never a real end because a mark has at least one
 * unit. WordText then gives the dictionary form of a token, and Words does both steps for a whole
 * text.
 */
#include "Tokenizer.h"

#include "AsciiCase.h"
#include "Checks.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unicode/uchar.h>
#endif

#include <algorithm>
#include <array>

namespace Spelling {

namespace {

constexpr char16_t Apostrophe = u'\'';
constexpr char16_t RightQuote = u'\u2019'; // the typographic apostrophe
constexpr char16_t Backslash = u'\\';

bool IsAsciiAlnum(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool IsDigit(char32_t c) {
#ifdef _WIN32
    // Only ASCII digits count here, while the ICU branch takes the decimal digits of any script.
    return c >= U'0' && c <= U'9';
#else
    return u_isdigit(static_cast<UChar32>(c));
#endif
}

// Letters of any script, and the marks that combine with them (Arabic vowels, Hebrew
// points, Indic vowel signs), which belong inside a word.
bool IsLetter(char32_t c) {
    // ASCII is settled here, so only other characters need the platform's tables.
    if (c < 0x80) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    }
#ifdef _WIN32
    // The call below is given a single UTF-16 unit, which cannot hold such a character, so all of
    // them count as letters.
    if (c > 0xFFFF) {
        return true;
    }
    const wchar_t unit = static_cast<wchar_t>(c);
    WORD type1 = 0, type3 = 0;
    ::GetStringTypeW(CT_CTYPE1, &unit, 1, &type1);
    ::GetStringTypeW(CT_CTYPE3, &unit, 1, &type3);
    return (type1 & C1_ALPHA) || (type3 & (C3_NONSPACING | C3_DIACRITIC));
#else
    const auto u = static_cast<UChar32>(c);
    const auto type = static_cast<UCharCategory>(u_charType(u));
    return u_isUAlphabetic(u) || type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK ||
           type == U_ENCLOSING_MARK;
#endif
}

// The code point at text[i] and its length in units.
char32_t CodePointAt(std::u16string_view text, std::size_t i, std::size_t& units) {
    const char16_t c = text[i];
    // A high surrogate is joined only with a low one right after it. A lone surrogate comes back
    // as it is, one unit long, and ToUtf8 relies on that to replace it.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
        units = 2;
        // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200, which is U+1F600.
        return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
    }
    units = 1;
    return c;
}

bool IsWordChar(std::u16string_view text, std::size_t i, std::size_t& units) {
    // units is set even when the answer is false, so Tokenize can step over a whole surrogate pair
    // that is no letter.
    const char32_t c = CodePointAt(text, i, units);
    return IsLetter(c) || IsDigit(c);
}

// The end of the entity at text[i] ('&'): "&name;", "&#123;" or "&#x1F600;"; 0 for none.
std::size_t EntityEnd(std::u16string_view text, std::size_t i) {
    std::size_t j = i + 1;
    if (j < text.size() && text[j] == u'#') {
        ++j;
    }
    const std::size_t first = j;
    // In "&amp;" the name runs from 1 to 4, where the semicolon stands, and the answer is 5. In
    // "AT&T" no semicolon follows, so the ampersand is plain text. The limit of 32 keeps a stray
    // "&" before a long run of letters from being scanned to its end.
    while (j < text.size() && j - first < 32 && IsAsciiAlnum(text[j])) {
        ++j;
    }
    return j > first && j < text.size() && text[j] == u';' ? j + 1 : 0;
}

// The end of the address at text[i] when one starts there; 0 for none.
std::size_t UrlEnd(std::u16string_view text, std::size_t i) {
    static constexpr std::array<std::string_view, 5> Starts = {"http://", "https://", "ftp://",
                                                               "mailto:", "www."};
    if (std::none_of(Starts.begin(), Starts.end(), [&](std::string_view s) {
            return MyParser::StartsWithAsciiNoCase(text.substr(i), s);
        })) {
        return 0;
    }
    std::size_t j = i;
    // Stops at spaces, quotes, angle brackets and backslashes, so that an address inside an
    // attribute or before a PHP escape does not swallow the mark after it.
    while (j < text.size() && text[j] > u' ' &&
           std::u16string_view(u"<>\"'\\").find(text[j]) == std::u16string_view::npos) {
        ++j;
    }
    // Punctuation at its end belongs to the sentence around it.
    while (j > i &&
           std::u16string_view(u".,;:!?)").find(text[j - 1]) != std::u16string_view::npos) {
        --j;
    }
    return j;
}

bool IsEmailChar(char16_t c) {
    return IsAsciiAlnum(c) || c == u'.' || c == u'_' || c == u'%' || c == u'+' || c == u'-';
}

// The end of the e-mail address at text[i] when one starts there; 0 for none.
std::size_t EmailEnd(std::u16string_view text, std::size_t i) {
    std::size_t j = i;
    while (j < text.size() && IsEmailChar(text[j])) {
        ++j;
    }
    if (j == i || j >= text.size() || text[j] != u'@') {
        return 0;
    }
    std::size_t k = j + 1;
    while (k < text.size() && (IsAsciiAlnum(text[k]) || text[k] == u'.' || text[k] == u'-')) {
        ++k;
    }
    while (k > j + 1 && text[k - 1] == u'.') {
        --k;
    }
    const std::u16string_view domain = text.substr(j + 1, k - j - 1);
    const std::size_t dot = domain.find(u'.');
    // The domain needs a dot with something on both sides, so "user@localhost" is no address and
    // its parts are checked as words.
    return dot != std::u16string_view::npos && dot > 0 && dot + 1 < domain.size() ? k : 0;
}

// The length of the apostrophe or hyphen at text[i] that joins two parts of a word
// ("l\'accès", "aujourd'hui", "peut-être"); 0 where none does.
std::size_t JoinerLength(std::u16string_view text, std::size_t i) {
    std::size_t n = 0;
    if (text[i] == Apostrophe || text[i] == RightQuote || text[i] == u'-') {
        n = 1;
    } else if (text[i] == Backslash && i + 1 < text.size() && text[i + 1] == Apostrophe) {
        n = 2;
    }
    std::size_t units = 0;
    // A joiner counts only with a letter or digit after it: the closing quote of 'word' and the
    // dash of "word - word" stay outside the word.
    return n && i + n < text.size() && IsWordChar(text, i + n, units) ? n : 0;
}

// text's units with every one outside ASCII replaced by a byte that no ASCII rule takes,
// so that the byte scanners of the language data find the same marks at the same places.
std::string AsciiShadow(std::u16string_view text) {
    // One byte for each unit keeps the indexes equal. In UTF-8 an "é" before a placeholder would
    // take two bytes and shift every place after it.
    std::string shadow(text.size(), '\x80');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0x80) {
            shadow[i] = static_cast<char>(text[i]);
        }
    }
    return shadow;
}

} // namespace

std::vector<TToken> Tokenize(std::u16string_view text) {
    std::vector<TToken> tokens;
    std::string shadow;
    // Built at the first "%" or "<" and then reused; a text without either never needs it.
    auto shadowed = [&]() -> const std::string& {
        if (shadow.empty()) {
            shadow = AsciiShadow(text);
        }
        return shadow;
    };
    // True only right after a run of letters or digits. It keeps an address from starting on the
    // very next character, and any mark or other character clears it.
    bool afterWordChar = false;
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        std::size_t end = 0;
        TTokenKind kind = TTokenKind::Word;
        // Reached only for an escape outside a word: in n\'avez the loop below takes it as a
        // joiner. Taking two backslashes as a pair also keeps the second from escaping an
        // apostrophe after it.
        if (c == Backslash && i + 1 < text.size() &&
            (text[i + 1] == Apostrophe || text[i + 1] == Backslash)) {
            end = i + 2;
            kind = TTokenKind::Escape;
        } else if (c == u'%') {
            end = MyParser::PlaceholderEnd(shadowed(), i);
            kind = TTokenKind::Placeholder;
        } else if (c == u'<') {
            end = MyParser::TagEnd(shadowed(), i);
            kind = TTokenKind::Tag;
        } else if (c == u'&') {
            end = EntityEnd(text, i);
            kind = TTokenKind::Entity;
        } else if (!afterWordChar && (end = UrlEnd(text, i)) != 0) {
            kind = TTokenKind::Url;
        } else if (!afterWordChar && (end = EmailEnd(text, i)) != 0) {
            kind = TTokenKind::Email;
        }
        // A "%", "<" or "&" that starts no mark leaves end at 0 and is passed over below like
        // punctuation.
        if (end) {
            tokens.push_back({kind, i, end - i});
            i = end;
            afterWordChar = false;
            continue;
        }
        std::size_t units = 1;
        if (!IsWordChar(text, i, units)) {
            afterWordChar = false;
            i += units;
            continue;
        }
        std::size_t j = i;
        bool digits = false;
        for (;;) {
            // The first pass always succeeds, since text[i] was just found to be a word character;
            // so j moves past i and the outer loop advances.
            if (j < text.size() && IsWordChar(text, j, units)) {
                digits = digits || IsDigit(CodePointAt(text, j, units));
                j += units;
            } else if (j < text.size() && JoinerLength(text, j)) {
                j += JoinerLength(text, j);
            } else {
                break;
            }
        }
        // A word glued to what makes it an address or a file name ("example.org") is
        // checked all the same; one with a digit in it is a code, not a word.
        if (!digits) {
            // "mp3" gives no token, but i still moves past all of it, so that "mp" is not checked
            // by itself.
            tokens.push_back({TTokenKind::Word, i, j - i});
        }
        i = j;
        afterWordChar = true;
    }
    return tokens;
}

std::u16string WordText(std::u16string_view text, const TToken& token) {
    std::u16string word;
    word.reserve(token.Length);
    const std::u16string_view part = text.substr(token.Start, token.Length);
    for (std::size_t i = 0; i < part.size(); ++i) {
        // Only the backslash is dropped; the apostrophe is added on the next pass.
        if (part[i] == Backslash && i + 1 < part.size() && part[i + 1] == Apostrophe) {
            continue;
        }
        word += part[i];
    }
    return word;
}

std::vector<std::u16string> Words(std::u16string_view text) {
    std::vector<std::u16string> words;
    for (const TToken& token : Tokenize(text)) {
        if (token.Kind == TTokenKind::Word) {
            words.push_back(WordText(text, token));
        }
    }
    return words;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t units = 1;
        char32_t c = CodePointAt(text, i, units);
        i += units;
        // Only a lone surrogate can still be in this range, and UTF-8 has no form for it.
        if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t c = b;
        char32_t least = 0;
        // The lead byte tells how many bytes follow. least is the smallest value that needs that
        // length, so that an overlong form such as E0 80 80 is refused below. C0 and C1 could
        // start nothing but overlong forms.
        if (b >= 0xC2 && b < 0xE0) {
            extra = 1, c = b & 0x1F, least = 0x80;
        } else if (b >= 0xE0 && b < 0xF0) {
            extra = 2, c = b & 0x0F, least = 0x800;
        } else if (b >= 0xF0 && b < 0xF5) {
            extra = 3, c = b & 0x07, least = 0x10000;
        }
        // A sequence cut off by the end of the text fails here, before a byte past the end is
        // read.
        bool ok = b < 0x80 || (extra > 0 && i + extra < text.size());
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += u'\uFFFD';
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still read.
            ++i;
            continue;
        }
        i += extra + 1;
        if (c >= 0x10000) {
            // For U+1F600 the rest is 0xF600: its upper bits 0x3D give D83D, its lower ten bits
            // 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

} // namespace Spelling
