#pragma once

// Whether a text holds another, letter case ignored as a code page has it: the matching
// of the value search, for filters that ask it of many texts in a row.

#include "CodePage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace MyParser {

// The capital of each byte of a code page, for the bytes whose character and capital do
// not depend on the bytes around them. Built once for a code page and kept as long as it.
class TCaseTable {
public:
    explicit TCaseTable(const TCodePage& codePage);
    const TCodePage& CodePage() const { return codePage_; }

private:
    friend class TTextMatcher;
    const TCodePage& codePage_;
    std::array<char16_t, 256> upper_{};
    // The bytes that decode to one character alone, whose capital is one character too.
    std::array<bool, 256> simple_{};
};

// The test of FindValue: whether the capitals of bytes, decoded, contain those of text.
// Texts made of simple bytes only are compared through the table, without decoding.
// Matchers of one table may run on threads of their own: each decodes with a code page of
// its own, which no other thread waits for or has to copy.
class TTextMatcher {
public:
    // text is in the code page of table, which must outlive the matcher.
    TTextMatcher(const TCaseTable& table, std::string_view text);

    // The capitals of text, which the capitals of a matching text contain.
    const std::u16string& Wanted() const { return wanted_; }
    bool Contains(std::string_view bytes) const;

private:
    bool ContainsDecoded(std::string_view bytes) const;

    const TCaseTable* table_;
    std::unique_ptr<TCodePage> decoder_;
    std::u16string wanted_;
    // For each byte, the places of wanted_ whose character is its capital (the first 64).
    std::array<std::uint64_t, 256> places_{};
};

} // namespace MyParser
