#pragma once

#include "Errors.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace MyParser {

// A character that a code page cannot hold; character() is the character as UTF-8.
class EEncodingError : public ELangDataError {
public:
    EEncodingError(std::string character, std::string codePage)
        : ELangDataError("The character \"" + character +
                         "\" cannot be written in the code page " + codePage),
          character_(std::move(character)), codePage_(std::move(codePage)) {}
    const std::string& character() const { return character_; }
    const std::string& codePage() const { return codePage_; }

private:
    std::string character_;
    std::string codePage_;
};

// The code page that the bytes of a language set are text in ("windows-1252",
// "UTF-8", "windows-1256", "Shift_JIS", ...): decodes them for the screen and
// encodes typed text back. Several threads may convert with one code page at once, once
// KeepsAscii has been asked.
class TCodePage {
public:
    // The longest text one conversion takes, in bytes or UTF-16 units: the system's
    // conversions count in 32 bits, and a text may grow to four times its size.
    static constexpr std::size_t MaxConversion = std::size_t(1) << 28;

    // Throws ELangDataError naming name when the code page is not known.
    explicit TCodePage(std::string name);
    ~TCodePage();

    static bool IsKnown(std::string_view name);
    // The name as the caller gave it.
    const std::string& Name() const { return name_; }
    // Whether other is the same code page, whatever name each was given by
    // ("cp1251" and "windows-1251" are one).
    bool SameAs(const TCodePage& other) const;
    bool IsUtf8() const;
    // Whether tabs, line breaks and the printable ASCII characters are their own bytes
    // here, as the parser of language files needs them to be.
    bool KeepsAscii() const;

    // bytes as text; bytes that are no character of the code page become U+FFFD.
    // Throws ELangDataError naming the limit for more than MaxConversion bytes.
    std::u16string Decode(std::string_view bytes) const;
    // text as bytes. Throws EEncodingError for the first character the code page lacks,
    // ELangDataError naming the limit for more than MaxConversion units.
    std::string Encode(std::u16string_view text) const;
    // Whether bytes decode and encode back to exactly the same bytes, so that text
    // shown from them can be edited without damage.
    bool RoundTrips(std::string_view bytes) const;
    // What to write for character, one character that this code page lacks: a text it
    // holds that readers take for it, "oe" for "œ", "..." for "…", "\"" for "“". None
    // when the code page holds character, or when no such text is known.
    std::optional<std::u16string> Replacement(std::u16string_view character) const;
    // text in capitals, as the user's locale has them. Throws ELangDataError naming the
    // limit for more than MaxConversion units.
    static std::u16string Upper(std::u16string_view text);
    // Whether text holds at least one letter of any script.
    static bool HasLetters(std::u16string_view text);
    // The letter classes of one character of any script; a letter of a script without
    // letter case (Arabic, Chinese) is neither upper nor lower case.
    static bool IsLetter(char32_t c);
    static bool IsUpperCase(char32_t c);
    static bool IsLowerCase(char32_t c);

private:
    // The system's own name of the code page, the same for all its names.
    std::string Identity() const;
    static void CheckSize(std::size_t size);
    // text as bytes of the code page; false when some character has no place there.
    bool TryEncode(std::u16string_view text, std::string& out) const;
    static std::string ToUtf8(std::u16string_view text);
    // The text commonly written for character where it cannot be, perhaps character
    // itself: with ICU its compatibility form and then its ASCII transliteration, else
    // a short table of the usual typographic characters.
    static std::u16string Transliterated(std::u16string_view character);

    struct Converter;
    std::string name_;
    mutable std::optional<bool> keepsAscii_; // KeepsAscii, found on first use
    std::unique_ptr<Converter> converter_;
};

// The code pages offered for a translation, UTF-8 first, then the 8-bit and double-byte
// ones that the forum's languages use.
inline constexpr std::string_view ForumCodePages[] = {
    "UTF-8",        "windows-1250", "windows-1251", "windows-1252", "windows-1253",
    "windows-1254", "windows-1255", "windows-1256", "windows-1257", "windows-1258",
    "windows-874",  "iso-8859-1",   "iso-8859-2",   "iso-8859-5",   "iso-8859-7",
    "iso-8859-8-i", "iso-8859-9",   "iso-8859-15",  "KOI8-R",       "KOI8-U",
    "Shift_JIS",    "EUC-JP",       "GBK",          "Big5",         "EUC-KR",
};

// Whether bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

} // namespace MyParser
