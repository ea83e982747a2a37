/*
 * Compares an English text with its translation through a table of separate rules, each of which
 * returns a message, or an empty string when it has nothing to tell. A rule first asks the pair
 * for a bit mask of the bytes its texts hold and leaves early where nothing can be wrong; the
 * closer scanners for markup, addresses, words and tags run after that. The pair computes masks
 * and prose texts at the first request and keeps them, which is why rules take it by non-const
 * reference. English is the yardstick: several rules stay silent when the English text has the
 * same flaw.
 */
#include "ValueRules.h"

#include "AsciiCase.h"
#include "Checks.h"
#include "CodePage.h"
#include "LanguageRules.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace MyParser {

namespace {

// Bytes above 127 are not space here, so a no-break space stays part of the word it touches;
// IsSpaceCharacter is the test for decoded characters.
bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsNameChar(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_';
}
// A high byte may be a letter of a single-byte code page or one part of a longer UTF-8 character,
// so it says nothing about the character until the text is decoded.
bool IsHigh(char c) {
    return (static_cast<unsigned char>(c) & 0x80) != 0;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Callers compare sorted copies but pass the unsorted list here, so a message shows the items in
// the order of the text.
std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        out += out.empty() ? "" : " ";
        out += item;
    }
    return items.empty() ? "none" : out;
}

// The characters of bytes, text in codePage.
std::u32string Characters(std::string_view bytes, const TCodePage& codePage) {
    const std::u16string units = codePage.Decode(bytes);
    std::u32string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // Decode yields UTF-16, so a character above U+FFFF arrives as two units. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra step of i skips the second unit.
        // A surrogate without its partner is passed on as it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        out += c;
    }
    return out;
}

// The first character of bytes (not empty), ASCII without decoding.
char32_t FirstCharacter(std::string_view bytes, const TCodePage& codePage) {
    if (!IsHigh(bytes.front())) {
        return static_cast<unsigned char>(bytes.front());
    }
    // Four bytes hold the longest UTF-8 character. The cut may split a later character, which does
    // no harm because just the first one is used. If nothing decodes, the replacement character
    // stands in, so callers need no case for an empty result.
    const std::u32string first = Characters(bytes.substr(0, 4), codePage);
    return first.empty() ? U'\uFFFD' : first.front();
}

// ---- markup: what is no prose to read ----

// The end of the entity at text[i] ('&'): "&amp;", "&#39;", "&#x27;"; or 0.
std::size_t EntityEnd(std::string_view text, std::size_t i) {
    // In "&#39;" at 0 the digits start at 2, the semicolon stands at 4 and the result is 5. 0 can
    // mean "none" because an end lies beyond i. Without a digit, as in "&#;", or without the
    // semicolon there is no entity.
    std::size_t j = i + 1;
    if (j < text.size() && text[j] == '#') {
        ++j;
        const bool hex = j < text.size() && (text[j] == 'x' || text[j] == 'X');
        j += hex ? 1 : 0;
        const std::size_t digits = j;
        while (j < text.size() &&
               (IsAsciiDigit(text[j]) || (hex && std::string_view("abcdefABCDEF").find(text[j]) !=
                                                     std::string_view::npos))) {
            ++j;
        }
        return j > digits && j < text.size() && text[j] == ';' ? j + 1 : 0;
    }
    const std::size_t name = j;
    // A digit may follow the first letter, as in "&frac12;", but not start the name. The name is
    // checked against no list, so an unknown one counts as an entity too.
    while (j < text.size() && (IsAsciiLetter(text[j]) || (j > name && IsAsciiDigit(text[j])))) {
        ++j;
    }
    return j > name && j < text.size() && text[j] == ';' ? j + 1 : 0;
}

} // namespace

// Returns the index after the closing sign, or 0 when no named placeholder starts at i, which must
// lie inside text. "{a}" at 0 gives 3.
std::size_t NamedPlaceholderEnd(std::string_view text, std::size_t i) {
    const char close = text[i] == '{' ? '}' : text[i] == '<' ? '>' : '\0';
    if (!close) {
        return 0;
    }
    std::size_t j = i + 1;
    if (j >= text.size() || !(IsAsciiLetter(text[j]) || text[j] == '_')) {
        return 0;
    }
    // A dot may stand in a name in braces, so "{user.name}" is a placeholder while "<user.name>"
    // is none.
    while (j < text.size() && (IsNameChar(text[j]) || (close == '}' && text[j] == '.'))) {
        ++j;
    }
    if (j >= text.size() || text[j] != close) {
        return 0;
    }
    // An angle-bracketed word is ambiguous: "<name>" is a placeholder, "<b>" and "<BR>" are tags.
    // The element list decides, and it holds lower-case names, hence the lowering. Braces skip
    // this test, so "{b}" remains a placeholder.
    if (close == '>' && IsHtmlElement(AsciiLower(text.substr(i + 1, j - i - 1)))) {
        return 0;
    }
    return j + 1;
}

namespace {

// The places of the URLs and e-mail addresses of text, as [start, end) pairs in order.
std::vector<std::pair<std::size_t, std::size_t>> AddressSpans(std::string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    // Two cheap searches spare the scan below for a text without any address, and the flags switch
    // off the branches that cannot match.
    const bool hasUrl =
        text.find("://") != std::string_view::npos || text.find("www.") != std::string_view::npos;
    const bool hasMail = text.find('@') != std::string_view::npos;
    if (!hasUrl && !hasMail) {
        return spans;
    }
    // Punctuation after an address belongs to the sentence around it. The start given is a lower
    // bound, so a run of nothing but such marks shrinks to that bound and the callers then find
    // the address too short.
    const auto trimEnd = [&](std::size_t start, std::size_t end) {
        while (end > start &&
               std::string_view(".,;:!?)").find(text[end - 1]) != std::string_view::npos) {
            --end;
        }
        return end;
    };
    // Quotes and angle brackets end a URL so that one inside an attribute stops at its closing
    // quote. The backslash ends it before an escape such as \n.
    const auto urlEnd = [&](std::size_t j) {
        while (j < text.size() && !IsAsciiSpace(text[j]) &&
               std::string_view("\"'<>\\").find(text[j]) == std::string_view::npos) {
            ++j;
        }
        return j;
    };
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        std::size_t end = 0;
        if (hasUrl && text.compare(i, 3, "://") == 0) {
            // The match is at the colon, so the scheme is found by walking back over letters: with
            // a four-letter scheme the span starts at i - 4. No letter before the colon, or
            // nothing left after the slashes once trimmed, means no URL.
            while (start > 0 && IsAsciiLetter(text[start - 1])) {
                --start;
            }
            end = start < i ? trimEnd(i, urlEnd(i + 3)) : 0;
            end = end > i + 3 ? end : 0;
        } else if (hasUrl && text.compare(i, 4, "www.") == 0 &&
                   (i == 0 || !IsNameChar(text[i - 1]))) {
            // With nothing after the prefix, trimming also removes its dot, end becomes i + 3 and
            // the next line turns that into 0.
            end = trimEnd(i, urlEnd(i + 4));
            end = end > i + 4 ? end : 0;
        } else if (hasMail && text[i] == '@') {
            const auto local = [](char c) {
                return IsNameChar(c) || std::string_view(".%+-").find(c) != std::string_view::npos;
            };
            // An address with @ is found from its middle: back over the local part, forward over
            // the domain. Trimming comes before the dot test, so the full stop of a sentence does
            // not count as the dot that the domain must have.
            while (start > 0 && local(text[start - 1])) {
                --start;
            }
            std::size_t j = i + 1;
            while (j < text.size() && (IsNameChar(text[j]) || text[j] == '.' || text[j] == '-')) {
                ++j;
            }
            j = trimEnd(i + 1, j);
            const std::string_view domain = text.substr(i + 1, j - i - 1);
            end = start < i && domain.find('.') != std::string_view::npos ? j : 0;
        }
        // A span found earlier (a URL holding an @) takes its place.
        if (end && (spans.empty() || spans.back().second <= start)) {
            // Going on from end keeps the spans in order and free of overlap. The test above is
            // still needed because the walk back from an @ can reach into the span before it.
            spans.emplace_back(start, end);
            i = end;
        } else {
            ++i;
        }
    }
    return spans;
}

// The end of the markup that starts at text[i], or 0 where prose stands there.
std::size_t MarkupEnd(std::string_view text, std::size_t i) {
    // i must lie inside text. For '<' the named placeholder is tried first; it refuses the names
    // of HTML elements, and those go on to TagEnd. A sign that starts nothing, like the ampersand
    // in "A & B", gives 0 and stays prose.
    switch (text[i]) {
    case '%':
        return PlaceholderEnd(text, i);
    case '<':
        if (const std::size_t end = NamedPlaceholderEnd(text, i)) {
            return end;
        }
        return TagEnd(text, i);
    case '&':
        return EntityEnd(text, i);
    case '{':
        return NamedPlaceholderEnd(text, i);
    default:
        return 0;
    }
}

std::string Prose(std::string_view text) {
    const auto spans = AddressSpans(text);
    auto span = spans.begin();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (span != spans.end() && span->first == i) {
            // What is taken out leaves a space, so the text on its two sides does not run
            // together: "1<br>2" becomes "1 2" and not the number 12.
            out += ' ';
            i = span->second;
            ++span;
            continue;
        }
        const std::size_t end = MarkupEnd(text, i);
        if (end) {
            out += ' ';
            i = end;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// ---- end punctuation ----

struct TEnd {
    // It views a string literal, not the text that was examined, so it stays valid when that text
    // is gone.
    std::string_view Mark; // ".", ":", "?", "!", "...", ";", ",", or empty
    bool SpaceBefore = false;
};

// The mark that c is, by what it does: the Arabic question mark is a question mark.
std::string_view MarkOf(char32_t c) {
    // Marks of other scripts fold onto their ASCII counterparts, so a Chinese text ending in an
    // ideographic full stop matches an English one ending in ".". An ASCII ";" used as the Greek
    // question mark stays ";" and needs an entry in the language's EndMarks to pass for "?".
    switch (c) {
    case U'.':
    case U'\u0589': // Armenian full stop
    case U'\u3002': // ideographic full stop
    case U'\uFF0E':
    case U'\u06D4': // Urdu full stop
    case U'\u0964': // danda
        return ".";
    case U':':
    case U'\uFF1A':
        return ":";
    case U'?':
    case U'\u061F': // Arabic question mark
    case U'\u037E': // Greek question mark
    case U'\uFF1F':
        return "?";
    case U'!':
    case U'\uFF01':
        return "!";
    // The single ellipsis character gives the same mark that EndOf makes of three full stops, so
    // the two spellings compare equal.
    case U'\u2026':
        return "...";
    case U';':
    case U'\u061B':
        return ";";
    case U',':
    case U'\u060C': // Arabic comma
    case U'\u3001':
    case U'\uFF0C':
        return ",";
    default:
        return {};
    }
}

// Takes decoded characters, so the no-break space and the narrow no-break space, which French puts
// before some marks, count as well.
bool IsSpaceCharacter(char32_t c) {
    return c == U' ' || c == U'\u00A0' || c == U'\u202F' || c == U'\t';
}

// How text ends: its last mark and whether a space stands before it. Spaces, line
// breaks and tags at the very end do not count.
TEnd EndOf(std::string_view text, const TCodePage& codePage) {
    // One pass is not enough, since removing one thing can uncover another. "Done. </b>\n", with
    // the break as an escape, loses the escape and the tag in the first pass and the space in the
    // second; the third finds nothing and the loop ends.
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        while (!text.empty() && IsAsciiSpace(text.back())) {
            text.remove_suffix(1);
            trimmed = true;
        }
        // This is the two-character escape, a backslash and an n; a real line break went with the
        // spaces above.
        if (text.ends_with("\\n")) {
            text.remove_suffix(2);
            trimmed = true;
        }
        if (!text.empty() && text.back() == '>') {
            const std::size_t open = text.rfind('<');
            // The tag must run from the last '<' exactly to the end of text. Any other final '>'
            // stays and is taken as the last character.
            if (open != std::string_view::npos && TagEnd(text, open) == text.size()) {
                text = text.substr(0, open);
                trimmed = true;
            }
        }
    }
    if (text.empty()) {
        return {};
    }
    std::u32string tail;
    // Twelve bytes are enough for the longest ending looked for, "&nbsp;" before "...", which
    // takes nine. In UTF-8 the cut may split a character, but that spoils just the front of tail,
    // while the mark is read from its back.
    const std::string_view last =
        text.substr(text.size() - std::min<std::size_t>(text.size(), 12));
    if (std::none_of(last.begin(), last.end(), IsHigh)) {
        tail.assign(last.begin(), last.end());
    } else {
        tail = Characters(last, codePage);
    }
    if (tail.empty()) {
        return {};
    }
    TEnd end;
    std::size_t before = tail.size() - 1;
    end.Mark = MarkOf(tail.back());
    // before must point at the first of the three stops, or the second stop would be looked at
    // instead of a space. In "Wait ..." tail has 8 characters, before becomes 5 and tail[4] is the
    // space.
    if (end.Mark == "." && tail.size() >= 3 && tail.compare(tail.size() - 3, 3, U"...") == 0) {
        end.Mark = "...";
        before = tail.size() - 3;
    }
    if (!end.Mark.empty()) {
        // The space may also be written as an entity. In "Oui&nbsp;!" the mark is at 9, and the
        // six characters from 3 on are the entity.
        end.SpaceBefore = (before > 0 && IsSpaceCharacter(tail[before - 1])) ||
                          (before >= 6 && tail.compare(before - 6, 6, U"&nbsp;") == 0);
    }
    return end;
}

// A comma or semicolon is left out, so an English text that ends in one makes no demand on the
// translation.
bool IsSentenceEnd(std::string_view mark) {
    return mark == "." || mark == ":" || mark == "?" || mark == "!" || mark == "...";
}

std::string MarkName(std::string_view mark) {
    return mark.empty() ? "none" : Quoted(mark);
}

std::string FindEndPunctuation(TValuePair& pair) {
    if (pair.English.empty() || pair.Local.empty()) {
        return {};
    }
    const TEnd en = EndOf(pair.English, pair.Context.EnglishCodePage);
    // The rule works in one direction: "Save" against "Speichern." is not told, "Saved." against
    // "Gespeichert" is, unless the language allows it.
    if (!IsSentenceEnd(en.Mark)) {
        return {};
    }
    const TEnd local = EndOf(pair.Local, pair.Context.LocalCodePage);
    const TLanguageRules& language = pair.Context.Language;
    if (local.Mark == en.Mark) {
        // A space before a full stop or an ellipsis passes without a message, and so does one that
        // English has too.
        const bool spaced = en.Mark == ":" || en.Mark == "?" || en.Mark == "!";
        // Told only of a language known to write no space there.
        if (spaced && local.SpaceBefore && !en.SpaceBefore && !language.Language.empty() &&
            !language.SpaceBeforeMarks) {
            return "a space before the final " + Quoted(local.Mark) + ", which English has not";
        }
        return {};
    }
    // An allowance is a pair, good for just that English mark. One with an empty Local lets the
    // translation end without a mark.
    for (const TEndMarkAllowance& allowed : language.EndMarks) {
        if (allowed.English == en.Mark && allowed.Local == local.Mark) {
            return {};
        }
    }
    return "English ends with " + MarkName(en.Mark) + ", local with " + MarkName(local.Mark);
}

// ---- whitespace ----

std::size_t CountOf(std::string_view text, std::string_view what) {
    // Matches do not overlap, since the search goes on after the whole match. what must not be
    // empty: at would then never advance and the loop would not end.
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + what.size())) {
        ++n;
    }
    return n;
}

// The result views text and must not outlive it. A text of nothing but blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string FindWhitespace(TValuePair& pair) {
    if (pair.Local.empty()) {
        return {};
    }
    // The masks also count doubled spaces at the ends. For English that is enough to excuse the
    // local text; for the local text the search in the trimmed text confirms that the doubled
    // space stands inside.
    if ((pair.LocalHolds() & Holds::DoubledSpace) &&
        !(pair.EnglishHolds() & Holds::DoubledSpace)) {
        // Spaces at either end are the spaces check's.
        if (Trimmed(pair.Local).find("  ") != std::string_view::npos) {
            return "a doubled space, which English has not";
        }
    }
    // Backslash is in the mask because a break written as an escape sets no LineBreak bit. Without
    // it, English texts with escapes alone would be skipped.
    if (!(pair.EnglishHolds() & (Holds::Tab | Holds::LineBreak | Holds::Backslash))) {
        return {};
    }
    // A break or tab is a character, or the escape of a double-quoted string.
    const struct {
        const char* Name;
        char Character;
        std::string_view Escape;
    } kinds[] = {{"line break", '\n', "\\n"}, {"tab", '\t', "\\t"}};
    for (const auto& kind : kinds) {
        // Both spellings go into one sum, so a real line break in English is matched by an escaped
        // one in the translation.
        const auto count = [&](std::string_view text) {
            return static_cast<std::size_t>(std::count(text.begin(), text.end(), kind.Character)) +
                   CountOf(text, kind.Escape);
        };
        const std::size_t inEnglish = count(pair.English);
        if (inEnglish == 0) {
            continue;
        }
        const std::size_t inLocal = count(pair.Local);
        // Fewer is a finding, more is not. Two breaks against one give "English has 2 line breaks,
        // local 1". The first kind that falls short is told and the other is not looked at.
        if (inLocal < inEnglish) {
            const auto many = [&](std::size_t n) {
                return std::to_string(n) + " " + kind.Name + (n == 1 ? "" : "s");
            };
            return "English has " + many(inEnglish) + ", local " + std::to_string(inLocal);
        }
    }
    return {};
}

// ---- numbers ----

// The digit runs of prose, each as ASCII digits; with utf8, the Arabic-Indic and the
// Persian digits count as the digits they are.
std::vector<std::string> DigitRuns(std::string_view prose, bool utf8) {
    // Runs are kept as text and split at anything but a digit. "1,000" and "1.000" both give "1"
    // and "000" and so compare equal, while "1000" is a single run and differs from them. Leading
    // zeros count.
    std::vector<std::string> runs;
    std::string run;
    // The loop goes one step past the end, where digit stays -1, so that a run reaching the end of
    // prose is stored too.
    for (std::size_t i = 0; i <= prose.size(); ++i) {
        int digit = -1;
        if (i < prose.size()) {
            const auto byte = static_cast<unsigned char>(prose[i]);
            if (IsAsciiDigit(prose[i])) {
                digit = prose[i] - '0';
            } else if (utf8 && i + 1 < prose.size() && (byte == 0xD9 || byte == 0xDB)) {
                // Both sets take two bytes in UTF-8: U+0660 to U+0669 are D9 A0 to D9 A9, U+06F0
                // to U+06F9 are DB B0 to DB B9. D9 A3 gives 0xA3 - 0xA0 = 3. The extra step of i
                // skips the second byte.
                const auto next = static_cast<unsigned char>(prose[i + 1]);
                const unsigned zero = byte == 0xD9 ? 0xA0 : 0xB0; // U+0660, U+06F0
                if (next >= zero && next <= zero + 9) {
                    digit = static_cast<int>(next - zero);
                    ++i;
                }
            }
        }
        if (digit >= 0) {
            run += static_cast<char>('0' + digit);
        } else if (!run.empty()) {
            runs.push_back(run);
            run.clear();
        }
    }
    return runs;
}

// Whether text may hold a digit: an ASCII one, or with utf8 an Arabic-Indic or Persian one.
bool MayHoldDigits(std::uint32_t holds, bool utf8) {
    // A high byte may just as well be a letter, so this can say yes for a text without digits;
    // DigitRuns then settles it.
    return (holds & Holds::Digit) || (utf8 && (holds & Holds::High));
}

std::string FindNumbers(TValuePair& pair) {
    const bool utf8 = pair.Context.LocalUtf8;
    // Skipping takes both texts: a number that stands in the translation alone is a finding too.
    if (pair.Local.empty() || (!MayHoldDigits(pair.EnglishHolds(), pair.Context.EnglishUtf8) &&
                               !MayHoldDigits(pair.LocalHolds(), utf8))) {
        return {};
    }
    // Prose is used so that the digits of markup are not compared: the 39 of "&#39;" is no number
    // to the reader.
    auto en = DigitRuns(pair.EnglishProse(), pair.Context.EnglishUtf8);
    auto local = DigitRuns(pair.LocalProse(), utf8);
    // Sorted copies make the comparison free of order but not of count: "2 of 5" matches a
    // translation that names 5 first, while "2 2" does not match "2". The originals are kept for
    // the message.
    auto enSorted = en;
    auto localSorted = local;
    std::sort(enSorted.begin(), enSorted.end());
    std::sort(localSorted.begin(), localSorted.end());
    if (enSorted == localSorted) {
        return {};
    }
    return "English " + Joined(en) + ", local " + Joined(local);
}

// ---- brackets ----

// The first bracket of prose that pairs with none, or '\0' when all pair.
char UnpairedBracket(std::string_view prose) {
    // open is a stack of the brackets still waiting. A closing one that does not fit the latest is
    // returned at once, so "(a]" gives ']'. If brackets are left at the end, the earliest is
    // returned: "([" gives '('.
    std::string open;
    for (const char c : prose) {
        if (c == '(' || c == '[' || c == '{') {
            open += c;
        } else if (c == ')' || c == ']' || c == '}') {
            const char wanted = c == ')' ? '(' : c == ']' ? '[' : '{';
            if (open.empty() || open.back() != wanted) {
                return c;
            }
            open.pop_back();
        }
    }
    return open.empty() ? '\0' : open.front();
}

std::string FindBrackets(TValuePair& pair) {
    if (pair.Local.empty() || !((pair.LocalHolds() | pair.EnglishHolds()) & Holds::Bracket)) {
        return {};
    }
    // An English text such as "a) first" has an unpaired bracket itself, and the translation may
    // then do as it likes.
    if (UnpairedBracket(pair.EnglishProse())) {
        return {};
    }
    if (const char unpaired = UnpairedBracket(pair.LocalProse())) {
        return "the bracket \"" + std::string(1, unpaired) +
               "\" pairs with none, unlike English's";
    }
    return {};
}

// ---- doubled words ----

bool IsAsciiPunctuation(char c) {
    // What is left over in ASCII counts, the underscore and control characters included. High
    // bytes do not, so quotation marks outside ASCII stay in the word.
    return !IsHigh(c) && !IsAsciiLetter(c) && !IsAsciiDigit(c) && !IsAsciiSpace(c);
}

// A word of a text split at spaces, with the punctuation around it taken off, and
// whether punctuation stood before and after it.
struct TToken {
    // Views the text that was split. It is empty for a token of punctuation alone, such as a dash
    // between spaces, and IsWord then refuses it.
    std::string_view Core;
    bool PunctuationBefore = false;
    bool PunctuationAfter = false;
    bool Markup = false; // it holds a placeholder, a tag or an entity: no word
};

// Calls each(token) for the words of text in order.
template <class Each> void ForEachToken(std::string_view text, Each each) {
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && IsAsciiSpace(text[i])) {
            ++i;
        }
        std::size_t end = i;
        bool markup = false;
        while (end < text.size() && !IsAsciiSpace(text[end])) {
            // One of these signs anywhere marks the token, real markup or not. "50%" and "R&D" are
            // therefore never taken for doubled words.
            markup =
                markup || std::string_view("%<>&{}").find(text[end]) != std::string_view::npos;
            ++end;
        }
        if (end > i) {
            std::size_t a = i;
            std::size_t b = end;
            // The first loop may eat the whole token; the second stops at a, so the two ends
            // cannot cross. For "--" the core is empty and just PunctuationBefore is set.
            while (a < b && IsAsciiPunctuation(text[a])) {
                ++a;
            }
            while (b > a && IsAsciiPunctuation(text[b - 1])) {
                --b;
            }
            each(TToken{text.substr(a, b - a), a > i, b < end, markup});
        }
        i = end;
    }
}

// Whether a and b are one word, letter case ignored, as text in codePage.
bool SameWord(std::string_view a, std::string_view b, const TCodePage& codePage) {
    // Lengths are compared in bytes, and what follows relies on their being equal: mismatch is
    // given no end for b.
    if (a.size() != b.size()) {
        return false;
    }
    if (EqualAsciiNoCase(a, b)) {
        return true;
    }
    // The comparison above has failed at equal length, so there is a differing byte and both
    // iterators can be read. "cat" and "car" differ in two ASCII letters and are settled without
    // decoding.
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return AsciiLower(x) == AsciiLower(y);
    });
    // Only a letter outside ASCII can differ in case alone.
    if (!IsHigh(*mismatch.first) && !IsHigh(*mismatch.second)) {
        return false;
    }
    return TCodePage::Upper(codePage.Decode(a)) == TCodePage::Upper(codePage.Decode(b));
}

bool IsWord(std::string_view core, const TCodePage& codePage) {
    if (core.empty()) {
        return false;
    }
    // Something with no letter in it is not a word, so "5 5" is not told as doubled.
    if (std::none_of(core.begin(), core.end(), IsHigh)) {
        return std::any_of(core.begin(), core.end(), IsAsciiLetter);
    }
    return TCodePage::HasLetters(codePage.Decode(core));
}

// The words of text that stand twice in a row, with nothing but space between.
std::vector<std::string_view> DoubledWords(std::string_view text, const TCodePage& codePage) {
    std::vector<std::string_view> doubled;
    // The empty first token matches nothing, since IsWord refuses an empty core; the first word
    // thus needs no case of its own.
    TToken last;
    ForEachToken(text, [&](const TToken& token) {
        // Punctuation between the words makes the repetition deliberate: in "no, no" the first has
        // a comma after it and is passed over. Three equal words in a row give two entries.
        if (!last.Markup && !token.Markup && !last.PunctuationAfter && !token.PunctuationBefore &&
            SameWord(last.Core, token.Core, codePage) && IsWord(last.Core, codePage)) {
            doubled.push_back(last.Core);
        }
        last = token;
    });
    return doubled;
}

// Whether two words in a row of text may be the same, letter case ignored and
// punctuation after the second left out: the quick test before the words are looked at
// closely.
bool MayDoubleAWord(std::string_view text) {
    std::string_view last;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = text.find_first_not_of(' ', i);
        if (start == std::string_view::npos) {
            break;
        }
        // The last word has no space after it; find then returns npos, and min turns that into the
        // length of text.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        std::string_view word = text.substr(start, end - start);
        // Bytes outside ASCII may differ in letter case alone.
        if (!last.empty() && word.size() >= last.size() &&
            std::equal(last.begin(), last.end(), word.begin(), [](char a, char b) {
                return AsciiLower(a) == AsciiLower(b) || (IsHigh(a) && IsHigh(b));
            })) {
            return true;
        }
        last = word;
        i = end;
    }
    return false;
}

std::string FindDoubledWord(TValuePair& pair) {
    if (!(pair.LocalHolds() & Holds::Space) || !MayDoubleAWord(pair.Local)) {
        return {};
    }
    const TCodePage& codePage = pair.Context.LocalCodePage;
    const std::vector<std::string_view> doubled = DoubledWords(pair.Local, codePage);
    if (doubled.empty()) {
        return {};
    }
    // A repetition that English has as well, such as the name "Bora Bora", is kept rightly and not
    // told.
    const std::vector<std::string_view> inEnglish =
        DoubledWords(pair.English, pair.Context.EnglishCodePage);
    for (const std::string_view word : doubled) {
        const auto allowed = pair.Context.Language.DoubledWords;
        if (std::any_of(allowed.begin(), allowed.end(),
                        [&](std::string_view w) { return EqualAsciiNoCase(w, word); }) ||
            std::any_of(inEnglish.begin(), inEnglish.end(),
                        [&](std::string_view w) { return EqualAsciiNoCase(w, word); })) {
            continue;
        }
        // The first doubled word without an excuse is told and the rest are left. It is printed
        // twice as its first occurrence is written, so "The the" appears as "The The".
        return "\"" + std::string(word) + " " + std::string(word) + "\"";
    }
    return {};
}

// ---- start capital ----

std::string FindStartCapital(TValuePair& pair) {
    const std::size_t enStart = pair.English.find_first_not_of(" \t\r\n");
    const std::size_t localStart = pair.Local.find_first_not_of(" \t\r\n");
    // An empty or blank text on either side has no first letter to compare.
    if (enStart == std::string_view::npos || localStart == std::string_view::npos) {
        return {};
    }
    const char e = pair.English[enStart];
    // A text that starts with a placeholder or a tag starts where the sentence does not.
    if (!(e >= 'A' && e <= 'Z') &&
        !(IsHigh(e) && TCodePage::IsUpperCase(FirstCharacter(pair.English.substr(enStart),
                                                             pair.Context.EnglishCodePage)))) {
        return {};
    }
    // A capital alone or in an abbreviation ("B", "FAQ") is no sentence's start.
    const std::string_view enWord = pair.English.substr(enStart, 8);
    // The second byte decides. "Save" has a small letter there and goes on; "FAQ" has a capital,
    // "A file" a space, and both are left alone. If the first letter is multi-byte in UTF-8, this
    // is its own second byte, which is high and passes.
    if (enWord.size() < 2 ||
        !(IsAsciiLetter(enWord[1]) ? AsciiLower(enWord[1]) == enWord[1] : IsHigh(enWord[1]))) {
        return {};
    }
    const char l = pair.Local[localStart];
    // Just a small letter is a finding. A translation that starts with a digit, a quotation mark,
    // a placeholder or a letter of a script without case passes.
    const bool lower =
        (l >= 'a' && l <= 'z') ||
        (IsHigh(l) && TCodePage::IsLowerCase(FirstCharacter(pair.Local.substr(localStart),
                                                            pair.Context.LocalCodePage)));
    return lower ? "English starts with a capital, local with a small letter" : std::string();
}

// ---- URLs and e-mail addresses ----

std::vector<std::string_view> Addresses(std::string_view text) {
    std::vector<std::string_view> found;
    for (const auto& [start, end] : AddressSpans(text)) {
        found.push_back(text.substr(start, end - start));
    }
    return found;
}

std::string FindAddresses(TValuePair& pair) {
    const std::uint32_t holds = pair.EnglishHolds();
    if (pair.Local.empty() ||
        !((holds & Holds::At) ||
          (holds & (Holds::Colon | Holds::Slash)) == (Holds::Colon | Holds::Slash) ||
          (holds & Holds::Dot))) {
        return {};
    }
    for (const std::string_view address : Addresses(pair.English)) {
        // The bytes must stand in the translation exactly, letter case included. An address that
        // is part of a longer local one counts as present, and an address that the translation
        // adds is not told.
        if (pair.Local.find(address) == std::string_view::npos) {
            return Quoted(address) + " of English is not in the local text";
        }
    }
    return {};
}

// ---- HTML ----

// The elements of HTML by name, sorted: what tells a tag from a named placeholder.
constexpr std::string_view HtmlElements[] = {
    "a",      "abbr",     "address", "area",     "article",  "aside",      "audio",   "b",
    "base",   "bdi",      "bdo",     "big",      "blink",    "blockquote", "body",    "br",
    "button", "canvas",   "caption", "center",   "cite",     "code",       "col",     "colgroup",
    "data",   "dd",       "del",     "details",  "dfn",      "dialog",     "div",     "dl",
    "dt",     "em",       "embed",   "fieldset", "figure",   "font",       "footer",  "form",
    "h1",     "h2",       "h3",      "h4",       "h5",       "h6",         "head",    "header",
    "hr",     "html",     "i",       "iframe",   "img",      "input",      "ins",     "kbd",
    "label",  "legend",   "li",      "link",     "main",     "mark",       "menu",    "meta",
    "nav",    "noscript", "object",  "ol",       "optgroup", "option",     "output",  "p",
    "param",  "pre",      "q",       "s",        "samp",     "script",     "section", "select",
    "small",  "source",   "span",    "strike",   "strong",   "style",      "sub",     "summary",
    "sup",    "table",    "tbody",   "td",       "template", "textarea",   "tfoot",   "th",
    "thead",  "time",     "title",   "tr",       "track",    "tt",         "u",       "ul",
    "var",    "video",    "wbr",
};
// IsHtmlElement searches by halving, which needs this order. A name added in the wrong place stops
// the build instead of making lookups fail.
static_assert(std::is_sorted(std::begin(HtmlElements), std::end(HtmlElements)));

// The elements that have no end tag.
constexpr std::string_view VoidElements[] = {"area",  "base",   "br",    "col",  "embed",
                                             "hr",    "img",    "input", "link", "meta",
                                             "param", "source", "track", "wbr"};

// A tag of text: its name in lower case, whether it closes, and its whole text.
struct TTag {
    std::string Name;
    bool Closing = false;
    bool SelfClosing = false;
    // Runs from '<' to '>' inclusive and views the searched text, so it must not be kept longer
    // than that text.
    std::string_view Text;
};

// Calls each(tag) for every tag of text, in order.
template <class Each> void ForEachTag(std::string_view text, Each each) {
    for (std::size_t i = text.find('<'); i != std::string_view::npos;) {
        // A named placeholder such as "<name>" is ruled out before TagEnd is asked, so the tag
        // rules and the placeholder rule do not both judge the same piece.
        const std::size_t end = NamedPlaceholderEnd(text, i) ? 0 : TagEnd(text, i);
        if (!end) {
            i = text.find('<', i + 1);
            continue;
        }
        TTag tag;
        std::size_t j = i + 1;
        tag.Closing = text[j] == '/';
        j += tag.Closing ? 1 : 0;
        std::size_t k = j;
        // Digits may follow the first letter, which is what "h1" to "h6" need.
        while (k < end && (IsAsciiLetter(text[k]) || (k > j && IsAsciiDigit(text[k])))) {
            ++k;
        }
        tag.Name = AsciiLower(text.substr(j, k - j));
        // In "<br/>" end is 5 and text[3] is the slash before the '>'.
        tag.SelfClosing = end >= 2 && text[end - 2] == '/';
        tag.Text = text.substr(i, end - i);
        each(tag);
        // The search goes on after the tag, so a '<' within it is not taken for the start of
        // another.
        i = text.find('<', end);
    }
}

// The attributes whose values lead somewhere: a changed one breaks a link or an image.
constexpr std::string_view AddressAttributes[] = {"href",   "src",  "action",    "cite",
                                                  "poster", "data", "formaction"};

// The values of tag's address attributes, each as "name=value".
void AddAddressAttributes(std::string_view tag, std::vector<std::string>& out) {
    for (std::size_t i = 0; i < tag.size(); ++i) {
        // A name starts at a letter that does not continue a word. The element's own name is read
        // here too, but no '=' follows it and it is passed over.
        if (!IsAsciiLetter(tag[i]) || (i > 0 && IsNameChar(tag[i - 1]))) {
            continue;
        }
        std::size_t j = i;
        // The hyphen belongs to the name, so "data-href" is read as one name and not as "href".
        while (j < tag.size() && (IsNameChar(tag[j]) || tag[j] == '-')) {
            ++j;
        }
        const std::string name = AsciiLower(tag.substr(i, j - i));
        std::size_t k = j;
        while (k < tag.size() && tag[k] == ' ') {
            ++k;
        }
        if (k >= tag.size() || tag[k] != '=') {
            i = j;
            continue;
        }
        ++k;
        while (k < tag.size() && tag[k] == ' ') {
            ++k;
        }
        // "x", 'x' or \'x\' (an apostrophe string's own escape), or up to a space.
        std::string_view quote;
        // k may equal tag.size() after an '=' at the very end; compare accepts that position, and
        // the next branch tests it before reading.
        if (tag.compare(k, 2, "\\'") == 0 || tag.compare(k, 2, "\\\"") == 0) {
            quote = tag.substr(k, 2);
        } else if (k < tag.size() && (tag[k] == '"' || tag[k] == '\'')) {
            quote = tag.substr(k, 1);
        }
        std::size_t valueEnd;
        const std::size_t valueStart = k + quote.size();
        if (!quote.empty()) {
            // A value without its closing quote runs to the end of the tag.
            valueEnd = tag.find(quote, valueStart);
            valueEnd = valueEnd == std::string_view::npos ? tag.size() : valueEnd;
        } else {
            valueEnd = tag.find_first_of(" >", valueStart);
            valueEnd = valueEnd == std::string_view::npos ? tag.size() : valueEnd;
        }
        if (std::find(std::begin(AddressAttributes), std::end(AddressAttributes), name) !=
            std::end(AddressAttributes)) {
            // The quotes are left out, so a change from double to single quotes is no difference.
            // For <img src="a.png"> the value starts at 10 and ends at 15, which gives
            // "src=a.png".
            out.push_back(name + "=" + std::string(tag.substr(valueStart, valueEnd - valueStart)));
        }
        // Going on after the value keeps words inside it, such as the "src=" of a query, from
        // being read as attributes.
        i = std::max(j, valueEnd);
    }
}

std::vector<std::string> AttributeValues(std::string_view text) {
    std::vector<std::string> values;
    ForEachTag(text, [&](const TTag& tag) {
        if (!tag.Closing) {
            AddAddressAttributes(tag.Text, values);
        }
    });
    return values;
}

std::string FindHtmlAttributes(TValuePair& pair) {
    if (pair.Local.empty() ||
        (pair.EnglishHolds() & (Holds::Equals | Holds::Angle)) != (Holds::Equals | Holds::Angle)) {
        return {};
    }
    const auto en = AttributeValues(pair.English);
    // With no target in English there is nothing to hold the translation to, so a link that it
    // adds is not told.
    if (en.empty()) {
        return {};
    }
    const auto local = AttributeValues(pair.Local);
    auto enSorted = en;
    auto localSorted = local;
    std::sort(enSorted.begin(), enSorted.end());
    std::sort(localSorted.begin(), localSorted.end());
    return enSorted == localSorted ? std::string()
                                   : "English " + Joined(en) + ", local " + Joined(local);
}

// What is wrong with the nesting of text's tags, or the empty text when they nest.
std::string TagNesting(std::string_view text) {
    // A stack of the elements still open. "<b><i></b></i>" stops at "</b> closes <i>", since the
    // latest one open is i.
    std::vector<std::string> open;
    std::string fault;
    ForEachTag(text, [&](const TTag& tag) {
        const bool isVoid = std::find(std::begin(VoidElements), std::end(VoidElements),
                                      tag.Name) != std::end(VoidElements);
        // ForEachTag cannot be stopped, so after the first fault the remaining tags are just
        // passed over and that fault is the one told. Elements without an end tag must not be
        // pushed, or "<br>" would count as left open.
        if (!fault.empty() || isVoid || tag.SelfClosing || !IsHtmlElement(tag.Name)) {
            return;
        }
        if (!tag.Closing) {
            open.push_back(tag.Name);
        } else if (open.empty()) {
            fault = "</" + tag.Name + "> closes no tag";
        } else if (open.back() != tag.Name) {
            fault = "</" + tag.Name + "> closes <" + open.back() + ">";
        } else {
            open.pop_back();
        }
    });
    // Just the innermost open element is named: "<b><i>" gives "<i> is not closed".
    if (fault.empty() && !open.empty()) {
        fault = "<" + open.back() + "> is not closed";
    }
    return fault;
}

std::string FindUnbalancedTags(TValuePair& pair) {
    // An English text whose own tags do not nest, a fragment for instance, excuses the
    // translation.
    if (!(pair.LocalHolds() & Holds::Angle) || !TagNesting(pair.English).empty()) {
        return {};
    }
    return TagNesting(pair.Local);
}

// The entities a translation may write as the characters they stand for: typography
// that other languages do otherwise.
constexpr std::string_view TypographicEntities[] = {
    "&quot;",  "&apos;",  "&#39;",   "&#039;",  "&#34;",   "&nbsp;",   "&laquo;", "&raquo;",
    "&lsquo;", "&rsquo;", "&ldquo;", "&rdquo;", "&bdquo;", "&hellip;", "&ndash;", "&mdash;",
};

std::vector<std::string_view> Entities(std::string_view text) {
    std::vector<std::string_view> found;
    for (std::size_t i = text.find('&'); i != std::string_view::npos;) {
        const std::size_t end = EntityEnd(text, i);
        if (end) {
            found.push_back(text.substr(i, end - i));
        }
        // After an ampersand that starts no entity the search resumes one byte later, so the
        // entity in "&&amp;" is still found.
        i = text.find('&', end ? end : i + 1);
    }
    return found;
}

std::string FindEntities(TValuePair& pair) {
    if (pair.Local.empty() || !(pair.EnglishHolds() & Holds::Ampersand)) {
        return {};
    }
    const auto en = Entities(pair.English);
    const auto local = Entities(pair.Local);
    for (const std::string_view entity : en) {
        if (std::find(std::begin(TypographicEntities), std::end(TypographicEntities), entity) !=
            std::end(TypographicEntities)) {
            continue;
        }
        // The translation needs at least as many of an entity as English has; more are no finding.
        // Spelling counts, so "&#38;" does not stand for "&amp;".
        if (std::count(local.begin(), local.end(), entity) <
            std::count(en.begin(), en.end(), entity)) {
            return Quoted(entity) + " of English is no entity in the local text";
        }
    }
    return {};
}

// ---- named placeholders ----

std::vector<std::string> NamedPlaceholders(std::string_view text) {
    std::vector<std::string> found;
    for (std::size_t i = 0;;) {
        // npos is the largest value, so min picks the sign that comes first and gives npos just
        // when neither is left.
        i = std::min(text.find('<', i), text.find('{', i));
        if (i == std::string_view::npos) {
            break;
        }
        const std::size_t end = NamedPlaceholderEnd(text, i);
        if (end) {
            found.emplace_back(text.substr(i, end - i));
        }
        i = end ? end : i + 1;
    }
    return found;
}

std::string FindNamedPlaceholders(TValuePair& pair) {
    // Either text may have the signs, because a placeholder that the translation invents is told
    // as well as one that it loses.
    if (pair.Local.empty() ||
        !((pair.LocalHolds() | pair.EnglishHolds()) & (Holds::Brace | Holds::Angle))) {
        return {};
    }
    const auto en = NamedPlaceholders(pair.English);
    const auto local = NamedPlaceholders(pair.Local);
    auto enSorted = en;
    auto localSorted = local;
    // Order is free, since a translation may move placeholders about, but each must appear as
    // often as in English and in the same letter case.
    std::sort(enSorted.begin(), enSorted.end());
    std::sort(localSorted.begin(), localSorted.end());
    return enSorted == localSorted ? std::string()
                                   : "English " + Joined(en) + ", local " + Joined(local);
}

// ---- emptied ----

std::string FindEmptied(TValuePair& pair) {
    // An empty local text brings this message alone, because the other rules find nothing in one.
    // A blank English text asks for nothing, and a local text of spaces is not counted as empty.
    return pair.Local.empty() && !Trimmed(pair.English).empty()
               ? "the local text is empty, the English one is not"
               : std::string();
}

// A row joins a check's name, its description and its function. A new rule needs a function that
// takes the pair and returns its message, and a row here; ValueRules then hands it out with the
// others.
constexpr TValueRule Rules[] = {
    {CheckName::Emptied, "an empty local text against a non-empty English one", FindEmptied},
    {CheckName::EndPunctuation, "the mark that ends each text, as the language writes it",
     FindEndPunctuation},
    {CheckName::Whitespace, "doubled spaces, tabs and line breaks", FindWhitespace},
    {CheckName::Numbers, "the numbers of each text, in any order, in either set of digits",
     FindNumbers},
    {CheckName::Brackets, "whether the brackets ( ) [ ] { } pair", FindBrackets},
    {CheckName::DoubledWord, "a word written twice in a row", FindDoubledWord},
    {CheckName::StartCapital, "the case of the first letter", FindStartCapital},
    {CheckName::Addresses, "the URLs and e-mail addresses", FindAddresses},
    {CheckName::HtmlAttributes, "the link and image targets of the tags", FindHtmlAttributes},
    {CheckName::Entities, "the HTML entities", FindEntities},
    {CheckName::UnbalancedTags, "whether the tags nest", FindUnbalancedTags},
    {CheckName::NamedPlaceholders, "the {name} and <name> placeholders", FindNamedPlaceholders},
};

} // namespace

TRuleContext::TRuleContext(const TCodePage& english, const TCodePage& local,
                           const TLanguageRules& language)
    : EnglishCodePage(english), LocalCodePage(local), Language(language),
      EnglishUtf8(english.IsUtf8()), LocalUtf8(local.IsUtf8()) {}

std::uint32_t HoldsOf(std::string_view text) {
    // The table is built at compile time and gives the bits for each byte value, so a text is
    // classified in one pass with one lookup per byte.
    static constexpr auto Classes = [] {
        std::array<std::uint32_t, 256> classes{};
        for (char c = '0'; c <= '9'; ++c) {
            classes[static_cast<unsigned char>(c)] = Holds::Digit;
        }
        // The opening brace is missing here because it needs two bits. These are assignments, so a
        // byte that belongs to two classes must get both at once, as the line after the loop does.
        for (const char c : std::string_view("()[]}")) {
            classes[static_cast<unsigned char>(c)] = Holds::Bracket;
        }
        classes['{'] = Holds::Bracket | Holds::Brace;
        classes['<'] = Holds::Angle;
        classes['&'] = Holds::Ampersand;
        classes['@'] = Holds::At;
        classes[':'] = Holds::Colon;
        classes['/'] = Holds::Slash;
        classes['.'] = Holds::Dot;
        classes['\\'] = Holds::Backslash;
        classes['\t'] = Holds::Tab;
        classes['\n'] = Holds::LineBreak;
        classes[' '] = Holds::Space;
        classes['='] = Holds::Equals;
        for (std::size_t byte = 0x80; byte < 0x100; ++byte) {
            classes[byte] = Holds::High;
        }
        return classes;
    }();
    std::uint32_t holds = 0;
    char previous = '\0';
    for (const char c : text) {
        // char may be signed, and a high byte would then be a negative index without the cast.
        holds |= Classes[static_cast<unsigned char>(c)];
        // A doubled space depends on two bytes and so cannot come from the table. Tabs and line
        // breaks do not count towards it.
        holds |= c == ' ' && previous == ' ' ? std::uint32_t{Holds::DoubledSpace} : 0u;
        previous = c;
    }
    return holds;
}

std::uint32_t TValuePair::EnglishHolds() {
    // The test is whether a mask is stored, not whether it is 0, so a text with none of these
    // bytes is scanned just once too. English must not change after the first call, or the stored
    // mask no longer fits it.
    if (!englishHolds_) {
        englishHolds_ = HoldsOf(English);
    }
    return *englishHolds_;
}

std::uint32_t TValuePair::LocalHolds() {
    if (!localHolds_) {
        localHolds_ = HoldsOf(Local);
    }
    return *localHolds_;
}

// Returns a reference to the stored text, which lives no longer than the pair.
const std::string& TValuePair::EnglishProse() {
    if (!englishProse_) {
        englishProse_ = Prose(English);
    }
    return *englishProse_;
}

// Built on demand, since just the number and bracket rules read prose; whichever runs second uses
// the text the first one had made.
const std::string& TValuePair::LocalProse() {
    if (!localProse_) {
        localProse_ = Prose(Local);
    }
    return *localProse_;
}

std::span<const TValueRule> ValueRules() {
    // The span views the constant table, so it stays valid for as long as the program runs.
    return Rules;
}

// name must be in lower case, as the list is. The callers here lower it first; "BR" would not be
// found.
bool IsHtmlElement(std::string_view name) {
    return std::binary_search(std::begin(HtmlElements), std::end(HtmlElements), name);
}

} // namespace MyParser
