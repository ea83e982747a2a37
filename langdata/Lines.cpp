#include "Lines.h"

#include "Errors.h"

#include <algorithm>
#include <cstring>

namespace MyParser {

std::string_view BreakBytes(TLineBreak brk) {
    constexpr std::string_view Bytes[] = {"", "\n", "\r", "\r\n"}; // in TLineBreak's order
    return Bytes[static_cast<std::size_t>(brk)];
}

void TLines::Assign(std::string bytes) {
    if (bytes.size() > MaxText) {
        throw ELangDataError("A language file may have at most " + std::to_string(MaxText) +
                             " bytes, not " + std::to_string(bytes.size()));
    }
    clear();
    text_ = std::move(bytes);
    // Most language files have lines of 30 to 100 bytes.
    spans_.reserve(text_.size() / 48 + 1);
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    // The next CR and the next LF are each found with memchr, which looks at many bytes
    // at a time: a byte-by-byte scan for both was a tenth of a command's time on one large
    // file (benchmark figure 6, within 3 times cat).
    auto next = [end](const char* from, char c) {
        const void* at = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return at ? static_cast<const char*>(at) : end;
    };
    const char* p = begin;
    const char* cr = next(p, '\r');
    const char* lf = next(p, '\n');
    while (p < end) {
        if (cr < p) {
            cr = next(p, '\r');
        }
        if (lf < p) {
            lf = next(p, '\n');
        }
        const char* brk = std::min(cr, lf);
        spans_.push_back(
            {static_cast<std::uint32_t>(p - begin), static_cast<std::uint32_t>(brk - p)});
        if (brk == end) {
            break;
        }
        p = brk + 1;
        if (*brk == '\r' && p < end && *p == '\n') {
            ++p;
        }
    }
    if (spans_.capacity() > spans_.size() + spans_.size() / 4 + 16) {
        spans_.shrink_to_fit();
    }
}

void TLines::clear() {
    text_.clear();
    spans_.clear();
}

std::vector<std::string> SplitLines(std::string_view bytes) {
    TLines lines;
    lines.Assign(std::string(bytes));
    std::vector<std::string> split;
    split.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        split.emplace_back(lines[i]);
    }
    return split;
}

} // namespace MyParser
