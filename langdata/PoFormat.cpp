#include "PoFormat.h"

#include "AsciiCase.h"
#include "CodePage.h"
#include "Errors.h"
#include "Parallel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace MyParser {

namespace {

// The escape of each byte inside a PO string, or 0 where it stands as it is; a table,
// since a byte-by-byte switch was a tenth of export-po's time (benchmark figure 6).
constexpr std::array<char, 256> Escapes = [] {
    std::array<char, 256> escapes{};
    escapes['"'] = '"';
    escapes['\\'] = '\\';
    escapes['\n'] = 'n';
    escapes['\t'] = 't';
    escapes['\r'] = 'r';
    escapes['\a'] = 'a';
    escapes['\b'] = 'b';
    escapes['\f'] = 'f';
    escapes['\v'] = 'v';
    return escapes;
}();

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    const char* run = text.data();
    const char* const end = run + text.size();
    for (const char* p = run; p < end; ++p) {
        if (const char escape = Escapes[static_cast<unsigned char>(*p)]) {
            out.append(run, p);
            out += '\\';
            out += escape;
            run = p + 1;
        }
    }
    out.append(run, end);
    out += '"';
}

// keyword and text as a PO string: on one line, or, when it holds a line break before
// its end, an empty first line and one line after each break.
void AppendString(std::string& out, std::string_view keyword, std::string_view text) {
    out += keyword;
    out += ' ';
    const std::size_t firstBreak = text.find('\n');
    if (firstBreak == std::string_view::npos || firstBreak + 1 == text.size()) {
        AppendQuoted(out, text);
        out += '\n';
        return;
    }
    out += "\"\"\n";
    while (!text.empty()) {
        const std::size_t brk = text.find('\n');
        const std::size_t length = brk == std::string_view::npos ? text.size() : brk + 1;
        AppendQuoted(out, text.substr(0, length));
        out += '\n';
        text.remove_prefix(length);
    }
}

} // namespace

void AppendPoHeader(std::string& out, std::string_view header) {
    out += "msgid \"\"\n";
    // The header is always written as its lines, also when it has only one.
    out += "msgstr \"\"\n";
    while (!header.empty()) {
        const std::size_t brk = header.find('\n');
        const std::size_t length = brk == std::string_view::npos ? header.size() : brk + 1;
        AppendQuoted(out, header.substr(0, length));
        out += '\n';
        header.remove_prefix(length);
    }
}

void AppendPoEntry(std::string& out, const TPoEntry& entry) {
    out += '\n';
    std::string_view comments = entry.Comments;
    while (!comments.empty()) {
        const std::size_t brk = comments.find('\n');
        const std::string_view line = comments.substr(0, brk);
        out += "#.";
        if (!line.empty()) {
            out += ' ';
            out += line;
        }
        out += '\n';
        comments.remove_prefix(brk == std::string_view::npos ? comments.size() : brk + 1);
    }
    if (!entry.ReferenceFile.empty()) {
        out += "#: ";
        out += entry.ReferenceFile;
        out += ':';
        out += std::to_string(entry.ReferenceLine);
        out += '\n';
    }
    if (entry.Fuzzy) {
        out += "#, fuzzy\n";
    }
    AppendString(out, "msgctxt", entry.Context);
    AppendString(out, "msgid", entry.MsgId);
    AppendString(out, "msgstr", entry.MsgStr);
}

namespace {

// The charset that a header's Content-Type names; empty when it names none.
std::string_view HeaderCharset(std::string_view header) {
    for (std::string_view rest = header; !rest.empty();) {
        const std::size_t brk = rest.find('\n');
        const std::string_view field = rest.substr(0, brk);
        rest.remove_prefix(brk == std::string_view::npos ? rest.size() : brk + 1);
        if (!EqualAsciiNoCase(field.substr(0, 13), "Content-Type:")) {
            continue;
        }
        const std::size_t at = AsciiLower(std::string(field)).find("charset=");
        if (at == std::string::npos) {
            return {};
        }
        const std::string_view charset = field.substr(at + 8);
        return charset.substr(0, charset.find_first_of("; \t"));
    }
    return {};
}

bool IsUtf8Charset(std::string_view charset) {
    for (const std::string_view name : {"", "utf-8", "utf8", "charset", "ascii", "us-ascii"}) {
        if (EqualAsciiNoCase(charset, name)) {
            return true;
        }
    }
    return false;
}

// The key that the messages of a catalog are told apart by, before their texts are.
std::size_t MessageHash(const TPoEntry& entry, bool hasContext) {
    const std::hash<std::string_view> hash;
    return (hash(entry.Context) * 31 + hash(entry.MsgId)) * 2 + (hasContext ? 1 : 0);
}

// The reader of one PO text, line by line; an entry is complete when the next one starts.
//
// A part of a text, read on its own (TPoParser::Part), begins after a blank line with a
// line that begins a message, and is read as the whole text would be from there, but that
// its messages are not yet held against those of the other parts: it answers their keys
// (Hashes) instead, and whether the text could be read from there as it is alone (Clean):
// a part that ends inside a message, or after flags that belong to the next part's first,
// is not.
class TPoParser {
public:
    struct Part {};

    explicit TPoParser(std::string_view text) : rest_(text) {
        // A message of an exported file takes about 250 bytes.
        catalog_.Entries.reserve(text.size() / 256);
    }
    TPoParser(std::string_view text, Part) : TPoParser(text) { part_ = true; }

    TPoCatalog Parse() {
        while (!rest_.empty()) {
            const std::size_t brk = rest_.find('\n');
            std::string_view line = rest_.substr(0, brk);
            rest_.remove_prefix(brk == std::string_view::npos ? rest_.size() : brk + 1);
            ++lineNumber_;
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            ParseLine(TrimmedStart(line));
        }
        if (state_ == TState::Context || state_ == TState::Id || state_ == TState::Plural) {
            if (part_) {
                clean_ = false;
                return std::move(catalog_);
            }
            Fail("missing 'msgstr' section");
        }
        if (part_ && state_ == TState::None && fuzzy_) {
            clean_ = false;
        }
        Finish();
        return std::move(catalog_);
    }

    // Of a part, once read: whether it reads alone as in the whole text, and the key of
    // each of its messages, with whether it has a msgctxt.
    bool Clean() const { return clean_; }
    bool HasHeader() const { return headerSeen_; }
    const std::vector<std::size_t>& Hashes() const { return hashes_; }
    const std::vector<bool>& Contexts() const { return contexts_; }

private:
    enum class TState { None, Context, Id, Plural, Str, StrN };

    [[noreturn]] void Fail(const std::string& reason) const {
        throw ELangDataError("line " + std::to_string(lineNumber_) + ": " + reason);
    }

    static std::string_view TrimmedStart(std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
            s.remove_prefix(1);
        }
        return s;
    }

    void ParseLine(std::string_view line) {
        if (line.empty()) {
            return;
        }
        if (line.front() == '#') {
            ParseComment(line);
            return;
        }
        if (line.front() == '"') {
            if (!string_) {
                Fail("syntax error: a string without a keyword");
            }
            AppendStrings(line);
            return;
        }
        const std::size_t end = line.find_first_of(" \t\"");
        const std::string_view keyword = line.substr(0, end);
        line = TrimmedStart(line.substr(keyword.size()));
        if (keyword == "msgctxt") {
            Begin();
            if (state_ != TState::None) {
                Fail("syntax error: msgctxt inside a message");
            }
            hasContext_ = true;
            Take(TState::Context, entry_.Context);
        } else if (keyword == "msgid") {
            Begin();
            if (state_ != TState::None && state_ != TState::Context) {
                Fail("syntax error: msgid without msgstr before it");
            }
            Take(TState::Id, entry_.MsgId);
        } else if (keyword == "msgid_plural") {
            if (state_ != TState::Id) {
                Fail("syntax error: msgid_plural not after msgid");
            }
            entry_.Plural = true;
            Take(TState::Plural, ignored_);
        } else if (keyword == "msgstr") {
            if (state_ != TState::Id) {
                Fail(state_ == TState::Plural ? "missing 'msgstr[]' section"
                                              : "syntax error: msgstr not after msgid");
            }
            Take(TState::Str, entry_.MsgStr);
        } else if (keyword.starts_with("msgstr[") && keyword.ends_with("]")) {
            if (state_ != TState::Plural && state_ != TState::StrN) {
                Fail("syntax error: msgstr[] not after msgid_plural");
            }
            ignored_.clear();
            Take(TState::StrN, state_ == TState::Plural ? entry_.MsgStr : ignored_);
        } else {
            Fail("keyword \"" + std::string(keyword) + "\" unknown");
        }
        AppendStrings(line);
    }

    // Comments belong to the message after them; of them only the flags matter.
    void ParseComment(std::string_view line) {
        Begin();
        if (state_ != TState::None && state_ != TState::Context) {
            Fail("syntax error: a comment inside a message");
        }
        if (line.starts_with("#~")) {
            // An obsolete message, left out with the flags before it.
            fuzzy_ = false;
            return;
        }
        if (!line.starts_with("#,")) {
            return;
        }
        for (std::string_view flags = line.substr(2); !flags.empty();) {
            const std::size_t comma = flags.find(',');
            std::string_view flag = TrimmedStart(flags.substr(0, comma));
            while (!flag.empty() && (flag.back() == ' ' || flag.back() == '\t')) {
                flag.remove_suffix(1);
            }
            fuzzy_ = fuzzy_ || flag == "fuzzy";
            flags.remove_prefix(comma == std::string_view::npos ? flags.size() : comma + 1);
        }
    }

    // A message that is complete is taken before the next one begins.
    void Begin() {
        if (state_ == TState::Str || state_ == TState::StrN) {
            Finish();
        }
    }

    void Take(TState state, std::string& string) {
        state_ = state;
        string_ = &string;
        if (state == TState::Context || (state == TState::Id && !hasContext_)) {
            line_ = lineNumber_;
        }
    }

    // The quoted strings of a line, appended to the string being read.
    void AppendStrings(std::string_view line) {
        if (line.empty() || line.front() != '"') {
            Fail("syntax error: a keyword without a string");
        }
        while (!line.empty()) {
            if (line.front() != '"') {
                Fail("syntax error after a string");
            }
            line = TrimmedStart(line.substr(AppendString(line)));
        }
    }

    // A byte written as an escape; a NUL byte so written counts as one in the file.
    void AppendByte(std::string& out, int value) {
        if (value == 0 && nulLine_ == 0) {
            nulLine_ = lineNumber_;
        }
        out += static_cast<char>(value);
    }

    // Appends the string that starts line, undoing its escapes; answers the bytes it took.
    std::size_t AppendString(std::string_view line) {
        std::string& out = *string_;
        std::size_t i = 1;
        for (;;) {
            // A loop, not find_first_of, which looks for each byte among the two.
            std::size_t stop = i;
            while (stop < line.size() && line[stop] != '"' && line[stop] != '\\') {
                ++stop;
            }
            if (stop == line.size()) {
                Fail("end-of-line within string");
            }
            const std::string_view run = line.substr(i, stop - i);
            // A NUL byte in the file, whose text gettext's tools cut short there.
            if (nulLine_ == 0 && run.find('\0') != std::string_view::npos) {
                nulLine_ = lineNumber_;
            }
            out.append(run);
            if (line[stop] == '"') {
                return stop + 1;
            }
            i = stop + 1;
            if (i == line.size()) {
                Fail("end-of-line within string");
            }
            const char c = line[i++];
            switch (c) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case '\\':
            case '"':
                out += c;
                break;
            case 'x': {
                int value = 0;
                const std::size_t first = i;
                for (; i < line.size() && std::isxdigit(static_cast<unsigned char>(line[i]));
                     ++i) {
                    const char d = line[i];
                    value = value * 16 + (d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
                }
                if (i == first) {
                    Fail("invalid control sequence");
                }
                AppendByte(out, value);
                break;
            }
            default:
                if (c < '0' || c > '7') {
                    Fail("invalid control sequence");
                }
                int value = c - '0';
                for (int n = 1; n < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7';
                     ++n) {
                    value = value * 8 + (line[i++] - '0');
                }
                AppendByte(out, value);
            }
        }
    }

    // Whether the message at place in the catalog is the one read.
    bool IsSame(std::size_t place) const {
        const TPoEntry& other = catalog_.Entries[place];
        return contexts_[place] == hasContext_ && other.Context == entry_.Context &&
               other.MsgId == entry_.MsgId;
    }

    // Notes the message read, which will be the next of the catalog, by a hash of its
    // context and msgid; false when the catalog has it already. One block of slots, open
    // addressing: a table of nodes was a tenth of import-po's time (benchmark figure 6).
    bool AddOnce() {
        if (2 * (catalog_.Entries.size() + 1) > slots_.size()) {
            std::vector<TSlot> old(std::max<std::size_t>(1024, 2 * slots_.size()));
            old.swap(slots_);
            for (const TSlot& slot : old) {
                if (slot.Place != 0) {
                    *FreeSlot(slot.Hash) = slot;
                }
            }
        }
        const std::size_t key = MessageHash(entry_, hasContext_);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = key & mask; slots_[i].Place != 0; i = (i + 1) & mask) {
            if (slots_[i].Hash == key && IsSame(slots_[i].Place - 1)) {
                return false;
            }
        }
        *FreeSlot(key) = {key, catalog_.Entries.size() + 1};
        return true;
    }

    struct TSlot {
        std::size_t Hash = 0;
        std::size_t Place = 0; // in the catalog, plus 1; 0 for a free slot
    };

    TSlot* FreeSlot(std::size_t hash) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i].Place != 0) {
            i = (i + 1) & mask;
        }
        return &slots_[i];
    }

    void Finish() {
        if (state_ == TState::None) {
            return;
        }
        const std::size_t line = lineNumber_;
        lineNumber_ = line_;
        const bool header = !hasContext_ && entry_.MsgId.empty();
        // The charset "CHARSET" is that of a template no one has filled in yet.
        if (header && !IsUtf8Charset(HeaderCharset(entry_.MsgStr))) {
            Fail("it is in " + std::string(HeaderCharset(entry_.MsgStr)) +
                 ", and only UTF-8 PO files can be read");
        }
        for (const std::string* text : {&entry_.Context, &entry_.MsgId, &entry_.MsgStr}) {
            if (!IsValidUtf8(*text)) {
                Fail("invalid multibyte sequence");
            }
        }
        // An entry that holds a NUL byte is marked, to be reported and left out; outside
        // an entry that can be named one makes the file unreadable.
        if (nulLine_ != 0) {
            if (header || !hasContext_) {
                lineNumber_ = nulLine_;
                Fail("a NUL byte");
            }
            entry_.NulByte = true;
        }
        entry_.Fuzzy = fuzzy_;
        // Each message once, as gettext's tools require; kept by hashes, and a hash that
        // comes again checked against the messages that have it.
        if (part_ && !header) {
            hashes_.push_back(MessageHash(entry_, hasContext_));
        } else if (header ? std::exchange(headerSeen_, true) : !AddOnce()) {
            Fail("duplicate message definition");
        }
        if (header) {
            catalog_.Header = std::move(entry_.MsgStr);
        } else {
            catalog_.Entries.push_back(std::move(entry_));
            contexts_.push_back(hasContext_);
        }
        lineNumber_ = line;
        entry_ = {};
        ignored_.clear();
        hasContext_ = false;
        fuzzy_ = false;
        state_ = TState::None;
        string_ = nullptr;
        line_ = 0;
        nulLine_ = 0;
    }

    std::string_view rest_;
    bool part_ = false;
    bool clean_ = true;
    std::vector<std::size_t> hashes_; // of a part: by entry, MessageHash
    std::size_t lineNumber_ = 0;
    TPoCatalog catalog_;
    std::vector<bool> contexts_; // by entry: it has a msgctxt
    std::vector<TSlot> slots_;   // the messages read, AddOnce's
    bool headerSeen_ = false;
    TState state_ = TState::None;
    TPoEntry entry_;
    std::string ignored_; // msgid_plural and the plural forms after the first
    std::string* string_ = nullptr;
    bool hasContext_ = false;
    bool fuzzy_ = false;
    std::size_t line_ = 0;    // where the message began
    std::size_t nulLine_ = 0; // where a raw NUL byte in it is, or 0
};

// Where a part of text may begin, at or after from: after a blank line, at a line that
// begins a message or its comments; text.size() where there is no such place.
std::size_t PartStart(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at < text.size();) {
        const std::size_t brk = text.find('\n', at);
        if (brk == std::string_view::npos) {
            break;
        }
        std::size_t next = brk + 1;
        const bool blank =
            next < text.size() && (text[next] == '\n' || text.substr(next, 2) == "\r\n");
        at = next;
        if (!blank) {
            continue;
        }
        next = text.find('\n', next) + 1;
        const std::string_view line = text.substr(next, 8);
        if (line.starts_with('#') || line.starts_with("msgctxt") ||
            (line.starts_with("msgid") && line.size() > 5 &&
             (line[5] == ' ' || line[5] == '\t' || line[5] == '"'))) {
            return next;
        }
    }
    return text.size();
}

// Whether the messages of parts, read on their own, are each defined once; parts
// tells each by its MessageHash.
bool EachMessageOnce(const std::vector<TPoCatalog>& catalogs,
                     const std::vector<TPoParser>& parsers, std::size_t threads) {
    std::size_t total = 0;
    for (const TPoParser& parser : parsers) {
        total += parser.Hashes().size();
    }
    // Each thread holds the messages of one share of the hashes, so that equal messages
    // meet in one table.
    const std::size_t shares = std::max<std::size_t>(1, threads);
    std::atomic<bool> once{true};
    ForEachPart(shares, threads, [&](std::size_t share) {
        struct TSlot {
            std::size_t Hash = 0;
            std::uint32_t Part = 0;
            std::uint32_t Place = 0; // in its part, plus 1; 0 for a free slot
        };
        std::vector<TSlot> slots(std::bit_ceil(2 * (total / shares) + 1024));
        std::size_t used = 0;
        for (std::size_t p = 0; p < parsers.size() && once; ++p) {
            const std::vector<std::size_t>& hashes = parsers[p].Hashes();
            for (std::size_t e = 0; e < hashes.size(); ++e) {
                const std::size_t hash = hashes[e];
                if ((hash >> 40) % shares != share) {
                    continue;
                }
                if (2 * (++used) > slots.size()) {
                    std::vector<TSlot> old(2 * slots.size());
                    old.swap(slots);
                    for (const TSlot& slot : old) {
                        if (slot.Place != 0) {
                            std::size_t i = slot.Hash & (slots.size() - 1);
                            while (slots[i].Place != 0) {
                                i = (i + 1) & (slots.size() - 1);
                            }
                            slots[i] = slot;
                        }
                    }
                }
                const std::size_t mask = slots.size() - 1;
                std::size_t i = hash & mask;
                for (; slots[i].Place != 0; i = (i + 1) & mask) {
                    if (slots[i].Hash != hash) {
                        continue;
                    }
                    const TPoEntry& a = catalogs[slots[i].Part].Entries[slots[i].Place - 1];
                    const TPoEntry& b = catalogs[p].Entries[e];
                    if (parsers[slots[i].Part].Contexts()[slots[i].Place - 1] ==
                            parsers[p].Contexts()[e] &&
                        a.Context == b.Context && a.MsgId == b.MsgId) {
                        once = false;
                        return;
                    }
                }
                slots[i] = {hash, static_cast<std::uint32_t>(p),
                            static_cast<std::uint32_t>(e + 1)};
            }
        }
    });
    return once;
}

} // namespace

TPoCatalog ParsePoText(std::string_view text) {
    // import-po must take at most twice its save (benchmark figure 6), and one thread
    // reads a large PO file in several times that: it is read in parts on a few threads.
    constexpr std::size_t BytesPerThread = std::size_t(4) << 20;
    const std::size_t threads = ThreadsFor(text.size(), BytesPerThread);
    if (threads == 1) {
        return TPoParser(text).Parse();
    }
    return ParsePoText(text, text.size() / (4 * threads) + 1);
}

TPoCatalog ParsePoText(std::string_view text, std::size_t partBytes) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end =
            PartStart(text, std::min(text.size(), start + std::max<std::size_t>(partBytes, 1)));
        parts.push_back(text.substr(start, end - start));
        start = end;
    }
    if (parts.size() <= 1) {
        return TPoParser(text).Parse();
    }
    const std::size_t threads = std::max<std::size_t>(2, ThreadsFor(text.size(), 1));
    std::vector<TPoParser> parsers;
    parsers.reserve(parts.size());
    for (const std::string_view part : parts) {
        parsers.emplace_back(part, TPoParser::Part{});
    }
    std::vector<TPoCatalog> catalogs(parts.size());
    std::atomic<bool> read{true};
    ForEachPart(parts.size(), threads, [&](std::size_t p) {
        if (!read) {
            return;
        }
        try {
            catalogs[p] = parsers[p].Parse();
            if (!parsers[p].Clean()) {
                read = false;
            }
        } catch (const ELangDataError&) {
            read = false;
        }
    });
    const std::size_t headers = static_cast<std::size_t>(std::count_if(
        parsers.begin(), parsers.end(), [](const TPoParser& p) { return p.HasHeader(); }));
    // Where the parts do not read alone as the whole text, or the text holds a fault, it
    // is read again whole, which finds the first fault at its line, as it always did.
    if (!read || headers > 1 || !EachMessageOnce(catalogs, parsers, threads)) {
        return TPoParser(text).Parse();
    }
    TPoCatalog catalog;
    std::size_t entries = 0;
    for (const TPoCatalog& part : catalogs) {
        entries += part.Entries.size();
    }
    catalog.Entries.reserve(entries);
    for (std::size_t p = 0; p < catalogs.size(); ++p) {
        TPoCatalog& part = catalogs[p];
        if (parsers[p].HasHeader()) {
            catalog.Header = std::move(part.Header);
        }
        std::move(part.Entries.begin(), part.Entries.end(), std::back_inserter(catalog.Entries));
        part = {};
    }
    return catalog;
}

} // namespace MyParser
