/*
 * Filters text by what a code page can encode and only then escapes its apostrophes, so that the
 * escaping sees just the characters kept. A text that fits costs one encoding; otherwise each
 * character is tried alone, and "a€b€" for a page without the euro sign leaves "ab" and one
 * refused "€".
 */
#include "TypedText.h"

#include "PhpText.h"

#include <algorithm>

namespace Session {

namespace {

bool Holds(const MyParser::TCodePage& codePage, std::u16string_view text) {
    try {
        codePage.Encode(text);
        return true;
    } catch (const MyParser::EEncodingError&) {
        return false;
    }
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

TMendedText MendTypedText(std::u16string_view text, int backslashesBefore,
                          const MyParser::TCodePage& codePage, bool escape) {
    TMendedText mended;
    // One look at the whole text first: a paste that fits is the usual case.
    std::u16string kept;
    if (Holds(codePage, text)) {
        kept = text;
    } else {
        kept.reserve(text.size());
        for (std::size_t i = 0; i < text.size();) {
            // A high surrogate is taken with the unit after it, so that a pair such as D83D DE00
            // is kept or refused whole.
            const std::size_t length = IsHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
            const std::u16string_view character = text.substr(i, length);
            i += length;
            if (Holds(codePage, character)) {
                kept += character;
            } else if (std::find(mended.Refused.begin(), mended.Refused.end(), character) ==
                       mended.Refused.end()) {
                mended.Refused.emplace_back(character);
            }
        }
    }
    // A negative count is raised to 0 first, as the cast would turn it into a huge one.
    mended.Text = escape ? MyParser::EscapeTypedApostrophes(
                               kept, static_cast<std::size_t>(std::max(backslashesBefore, 0)))
                         : std::move(kept);
    return mended;
}

} // namespace Session
