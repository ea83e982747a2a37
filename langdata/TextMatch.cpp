#include "TextMatch.h"

namespace MyParser {

namespace {

// Bytes that switch the state of a stateful code page, whatever the probes below find.
bool SwitchesState(int byte) {
    return byte == 0x0E || byte == 0x0F || byte == 0x1B;
}

// Every pair of the bytes that simple admits, one pair after the other.
std::string PairsOf(const std::array<bool, 256>& simple) {
    std::string pairs;
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; simple[static_cast<std::size_t>(a)] && b < 256; ++b) {
            if (simple[static_cast<std::size_t>(b)]) {
                pairs += static_cast<char>(a);
                pairs += static_cast<char>(b);
            }
        }
    }
    return pairs;
}

} // namespace

TCaseTable::TCaseTable(const TCodePage& codePage) : codePage_(codePage) {
    std::array<char16_t, 256> decoded{};
    for (int byte = 0; byte < 256; ++byte) {
        const auto i = static_cast<std::size_t>(byte);
        const std::u16string one = codePage.Decode(std::string(1, static_cast<char>(byte)));
        const std::u16string upper = one.size() == 1 ? TCodePage::Upper(one) : std::u16string();
        simple_[i] = one.size() == 1 && upper.size() == 1 && !SwitchesState(byte);
        decoded[i] = simple_[i] ? one[0] : u'\0';
        upper_[i] = simple_[i] ? upper[0] : u'\0';
    }
    // A byte that starts a character of several bytes (UTF-8, the double-byte code pages)
    // decodes alone to a replacement character but to another character with the byte
    // after it: then only the bytes below 0x80 are taken one by one, if even they are.
    const auto decodesByByte = [&](const std::string& pairs) {
        std::u16string joined;
        std::u16string capitals;
        for (const char c : pairs) {
            joined += decoded[static_cast<unsigned char>(c)];
            capitals += upper_[static_cast<unsigned char>(c)];
        }
        // Capitals that hang on the letters around them (Greek, Lithuanian) show here too.
        const std::u16string whole = codePage.Decode(pairs);
        return whole == joined && TCodePage::Upper(whole) == capitals;
    };
    if (!decodesByByte(PairsOf(simple_))) {
        for (std::size_t i = 0x80; i < 256; ++i) {
            simple_[i] = false;
        }
        if (!decodesByByte(PairsOf(simple_))) {
            simple_.fill(false);
        }
    }
}

TTextMatcher::TTextMatcher(const TCaseTable& table, std::string_view text)
    : table_(&table), decoder_(std::make_unique<TCodePage>(table.CodePage().Name())),
      wanted_(TCodePage::Upper(decoder_->Decode(text))) {
    for (std::size_t byte = 0; byte < 256; ++byte) {
        if (!table_->simple_[byte]) {
            continue;
        }
        for (std::size_t k = 0; k < wanted_.size() && k < 64; ++k) {
            if (wanted_[k] == table_->upper_[byte]) {
                places_[byte] |= std::uint64_t{1} << k;
            }
        }
    }
}

bool TTextMatcher::Contains(std::string_view bytes) const {
    if (wanted_.empty()) {
        return true;
    }
    if (wanted_.size() > 64) {
        return ContainsDecoded(bytes);
    }
    // Shift-And: bit k of state says that the capitals of the bytes so far end with the
    // first k + 1 characters of wanted_.
    const std::uint64_t found = std::uint64_t{1} << (wanted_.size() - 1);
    std::uint64_t state = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!table_->simple_[byte]) {
            return ContainsDecoded(bytes);
        }
        state = ((state << 1) | 1) & places_[byte];
        if (state & found) {
            return true;
        }
    }
    return false;
}

bool TTextMatcher::ContainsDecoded(std::string_view bytes) const {
    return TCodePage::Upper(decoder_->Decode(bytes)).find(wanted_) != std::u16string::npos;
}

} // namespace MyParser
