#include "CodePage.h"

#include <algorithm>

// The parts of code pages that need no system conversion, the same on every platform.

namespace MyParser {

void TCodePage::CheckSize(std::size_t size) {
    if (size > MaxConversion) {
        throw ELangDataError("A text of " + std::to_string(size) +
                             " bytes is longer than the 256 MiB that one conversion of "
                             "characters takes");
    }
}

std::string TCodePage::Encode(std::u16string_view text) const {
    CheckSize(text.size());
    std::string out;
    if (TryEncode(text, out)) {
        return out;
    }
    // Find the first character that stops the conversion, to name it.
    const auto isLead = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto isTrail = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    for (std::size_t i = 0; i < text.size();) {
        const bool pair = isLead(text[i]) && i + 1 < text.size() && isTrail(text[i + 1]);
        const std::u16string_view character = text.substr(i, pair ? 2 : 1);
        if (!TryEncode(character, out)) {
            throw EEncodingError(ToUtf8(character), name_);
        }
        i += character.size();
    }
    throw EEncodingError(ToUtf8(text), name_);
}

std::optional<std::u16string> TCodePage::Replacement(std::u16string_view character) const {
    std::string bytes;
    if (character.empty() || TryEncode(character, bytes)) {
        return std::nullopt;
    }
    std::u16string replacement = Transliterated(character);
    if (replacement.empty() || replacement == character || !TryEncode(replacement, bytes)) {
        return std::nullopt;
    }
    return replacement;
}

bool TCodePage::RoundTrips(std::string_view bytes) const {
    try {
        return Encode(Decode(bytes)) == bytes;
    } catch (const EEncodingError&) {
        return false;
    }
}

bool TCodePage::SameAs(const TCodePage& other) const {
    return Identity() == other.Identity();
}

bool TCodePage::IsUtf8() const {
    return SameAs(TCodePage("UTF-8"));
}

bool TCodePage::KeepsAscii() const {
    if (!keepsAscii_) {
        std::u16string text = u"\t\n\r";
        for (char16_t c = 0x20; c < 0x7F; ++c) {
            text += c;
        }
        std::string bytes;
        keepsAscii_ = TryEncode(text, bytes) && bytes == std::string(text.begin(), text.end());
    }
    return *keepsAscii_;
}

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const auto isContinuation = [](unsigned char b) { return b >= 0x80 && b <= 0xBF; };
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + len > n || p[i + 1] < lo || p[i + 1] > hi ||
            !std::all_of(p + i + 2, p + i + len, isContinuation)) {
            return false;
        }
        i += len;
    }
    return true;
}

} // namespace MyParser
