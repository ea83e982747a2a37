#include "TypedText.h"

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
    mended.Text.reserve(text.size() + 2);
    // One look at the whole text first: a paste that fits is the usual case.
    const bool allHeld = Holds(codePage, text);
    int backslashes = backslashesBefore;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = IsHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
        const std::u16string_view character = text.substr(i, length);
        i += length;
        if (!allHeld && !Holds(codePage, character)) {
            if (std::find(mended.Refused.begin(), mended.Refused.end(), character) ==
                mended.Refused.end()) {
                mended.Refused.emplace_back(character);
            }
            continue;
        }
        if (escape && character == u"'" && backslashes % 2 == 0) {
            mended.Text += u'\\';
        }
        mended.Text += character;
        backslashes = character == u"\\" ? backslashes + 1 : 0;
    }
    return mended;
}

} // namespace Session
