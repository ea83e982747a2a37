#include "CodePage.h"

#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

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
        // A surrogate pair is tried as one character, since half of it cannot be encoded alone:
        // D83D DE00 goes in as two units, a lone D83D as one.
        const bool pair = isLead(text[i]) && i + 1 < text.size() && isTrail(text[i + 1]);
        const std::u16string_view character = text.substr(i, pair ? 2 : 1);
        if (!TryEncode(character, out)) {
            throw EEncodingError(ToUtf8(character), name_);
        }
        i += character.size();
    }
    // Reached when each character converts alone but the whole text did not; the error then
    // carries the whole text.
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
        // Undecodable bytes become U+FFFD, which either fails to encode or gives other bytes. The
        // size limit's ELangDataError is not caught here.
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

namespace {

bool IsContinuation(unsigned char b) {
    return b >= 0x80 && b <= 0xBF;
}

bool IsValidUtf8Whole(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // ASCII eight bytes at a time, as most of a language file is.
        std::uint64_t eight;
        while (i + sizeof eight <= n &&
               (std::memcpy(&eight, p + i, sizeof eight), (eight & 0x8080808080808080ull) == 0)) {
            i += sizeof eight;
        }
        if (i == n) {
            break;
        }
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
            !std::all_of(p + i + 2, p + i + len, IsContinuation)) {
            return false;
        }
        i += len;
    }
    return true;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    // The code page of a set that names none is found from the whole of its text, which
    // for one large file is checked in parts on several threads (figure 6); each part
    // begins at a byte that begins a character, so that a character cut between two
    // parts leaves the part before it invalid, as it leaves the whole.
    constexpr std::size_t BytesPerThread = std::size_t(4) << 20;
    // Most texts are one word's, checked with no question of threads.
    const std::size_t parts =
        bytes.size() < 2 * BytesPerThread ? 1 : ThreadsFor(bytes.size(), BytesPerThread);
    if (parts < 2) {
        return IsValidUtf8Whole(bytes);
    }
    std::vector<std::size_t> starts = {0};
    for (std::size_t part = 1; part < parts; ++part) {
        std::size_t at = std::max(bytes.size() / parts * part, starts.back());
        for (int back = 0; back < 3 && at < bytes.size() &&
                           IsContinuation(static_cast<unsigned char>(bytes[at]));
             ++back) {
            ++at;
        }
        starts.push_back(at);
    }
    starts.push_back(bytes.size());
    std::atomic<bool> valid{true};
    ForEachPart(parts, parts, [&](std::size_t part) {
        if (valid &&
            !IsValidUtf8Whole(bytes.substr(starts[part], starts[part + 1] - starts[part]))) {
            valid = false;
        }
    });
    return valid;
}

} // namespace MyParser
