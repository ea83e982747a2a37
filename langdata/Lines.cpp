/*
 * Splits a text into lines kept as offset and length into one block of bytes. Assign picks evenly
 * spaced cuts from the size; AssignInParts moves each cut to a line start, has SplitInto scan the
 * parts, perhaps on several threads, and joins their spans in text order. SplitLines takes the
 * same path for callers who want copies.
 */
#include "Lines.h"

#include "Errors.h"
#include "LoadThreads.h"
#include "Parallel.h"

#include <algorithm>
#include <cstring>

namespace MyParser {

std::string_view BreakBytes(TLineBreak brk) {
    constexpr std::string_view Bytes[] = {"", "\n", "\r", "\r\n"}; // in TLineBreak's order
    return Bytes[static_cast<std::size_t>(brk)];
}

void TLines::SplitInto(const char* begin, const char* from, const char* end,
                       std::vector<TSpan>& spans) {
    // The next CR and the next LF are each found with memchr, which looks at many bytes
    // at a time: a byte-by-byte scan for both was a tenth of a command's time on one large
    // file (benchmark figure 6, within 3 times cat).
    auto next = [end](const char* at, char c) {
        const void* found = std::memchr(at, c, static_cast<std::size_t>(end - at));
        return found ? static_cast<const char*>(found) : end;
    };
    const char* p = from;
    const char* cr = next(p, '\r');
    const char* lf = next(p, '\n');
    while (p < end) {
        // A found break stays valid until p passes it. Searching for both on each line would
        // rescan the rest of an LF-only text for a CR every time.
        if (cr < p) {
            cr = next(p, '\r');
        }
        if (lf < p) {
            lf = next(p, '\n');
        }
        const char* brk = std::min(cr, lf);
        // For "a\r\nb" the spans are {0, 1} and {3, 1}: the CR at 1 ends the first line, and p
        // then steps over the LF to 3.
        spans.push_back(
            {static_cast<std::uint32_t>(p - begin), static_cast<std::uint32_t>(brk - p)});
        if (brk == end) {
            break;
        }
        p = brk + 1;
        if (*brk == '\r' && p < end && *p == '\n') {
            ++p;
        }
    }
}

void TLines::Assign(std::string bytes) {
    std::vector<std::size_t> cuts;
    const std::size_t parts = PartsFor(bytes.size());
    for (std::size_t part = 1; part < parts; ++part) {
        // The last part also takes the remainder of the division.
        cuts.push_back(bytes.size() / parts * part);
    }
    AssignInParts(std::move(bytes), cuts);
}

void TLines::AssignInParts(std::string bytes, std::span<const std::size_t> cuts) {
    // Checked before clear(), so a text that is too long leaves the present lines as they were.
    if (bytes.size() > MaxText) {
        throw ELangDataError("A language file may have at most " + std::to_string(MaxText) +
                             " bytes, not " + std::to_string(bytes.size()));
    }
    clear();
    text_ = std::move(bytes);
    // Taken after the move, since a short string's bytes may sit inside the string object and
    // change address with it.
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    // Each part begins after an LF, where a line begins whatever comes before it.
    std::vector<const char*> starts = {begin};
    for (const std::size_t cut : cuts) {
        const char* from = begin + std::min(cut, text_.size());
        // A long line can carry the previous start past this cut; searching from that start keeps
        // the starts rising and the parts free of overlap.
        from = std::max(from, starts.back());
        const void* lf = std::memchr(from, '\n', static_cast<std::size_t>(end - from));
        // An LF that is the last byte has no line after it, so it begins no part.
        if (lf && static_cast<const char*>(lf) + 1 < end) {
            starts.push_back(static_cast<const char*>(lf) + 1);
        }
    }
    starts.push_back(end);
    // Most language files have lines of 30 to 100 bytes.
    constexpr std::size_t BytesPerLine = 48;
    if (starts.size() == 2) {
        spans_.reserve(text_.size() / BytesPerLine + 1);
        SplitInto(begin, begin, end, spans_);
    } else {
        std::vector<std::vector<TSpan>> parts(starts.size() - 1);
        // Each call writes just its own element of parts, so the threads need no lock.
        ForEachPart(parts.size(), PartThreads(parts.size()), [&](std::size_t i) {
            parts[i].reserve(static_cast<std::size_t>(starts[i + 1] - starts[i]) / BytesPerLine +
                             1);
            SplitInto(begin, starts[i], starts[i + 1], parts[i]);
        });
        std::size_t count = 0;
        for (const std::vector<TSpan>& part : parts) {
            count += part.size();
        }
        spans_.reserve(count);
        for (std::vector<TSpan>& part : parts) {
            spans_.insert(spans_.end(), part.begin(), part.end());
            // The swap frees the part's memory at once, where clear() would keep its capacity.
            std::vector<TSpan>().swap(part);
        }
    }
    // Long lines leave much of the reserve unused. With 100 spans, a capacity above 100 + 25 + 16
    // = 141 is given back.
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
