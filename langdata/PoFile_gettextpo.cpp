#include "PoFile.h"

#include "AsciiCase.h"

#include "Errors.h"
#include "Platform.h"
#include "PoFormat.h"

#include <gettext-po.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_set>

namespace MyParser {

namespace {

// What the library reported during one read or write. Its handler must not return from
// a fatal error, so it jumps back to where the call began; the calls that may jump hold
// no object that needs destroying.
struct TPoProblems {
    std::vector<std::string> Errors;
    std::jmp_buf Fatal;
};

thread_local TPoProblems* problems = nullptr;

void Record(int severity, const char* filename, size_t lineno, const char* text) {
    if (severity == PO_SEVERITY_WARNING || !problems) {
        return;
    }
    std::string message;
    if (filename && lineno != static_cast<size_t>(-1)) {
        message = "line " + std::to_string(lineno) + ": ";
    }
    message += text ? text : "unknown error";
    while (!message.empty() && message.back() == '\n') {
        message.pop_back();
    }
    problems->Errors.push_back(std::move(message));
}

extern "C" void OnError(int severity, po_message_t, const char* filename, size_t lineno, size_t,
                        int, const char* text) {
    Record(severity, filename, lineno, text);
    if (severity == PO_SEVERITY_FATAL_ERROR && problems) {
        std::longjmp(problems->Fatal, 1);
    }
}

extern "C" void OnError2(int severity, po_message_t, const char* filename1, size_t lineno1, size_t,
                         int, const char* text1, po_message_t, const char*, size_t, size_t, int,
                         const char* text2) {
    Record(severity == PO_SEVERITY_FATAL_ERROR ? PO_SEVERITY_ERROR : severity, filename1, lineno1,
           text1);
    OnError(severity, nullptr, nullptr, static_cast<size_t>(-1), 0, 0, text2);
}

const po_xerror_handler Handler = {OnError, OnError2};

po_file_t GuardedRead(const char* path, std::jmp_buf& fatal) {
    if (setjmp(fatal) != 0) {
        return nullptr;
    }
    return po_file_read(path, &Handler);
}

// Installs problems for the calls made while it lives.
class TProblemScope {
public:
    explicit TProblemScope(TPoProblems& p) : previous_(problems) { problems = &p; }
    ~TProblemScope() { problems = previous_; }

private:
    TPoProblems* previous_;
};

std::string Joined(const std::vector<std::string>& errors) {
    std::string text;
    // The summary the library adds after the errors ("found 2 fatal errors") says no more.
    for (const std::string& error : errors) {
        if (!text.empty() && error.starts_with("found ")) {
            continue;
        }
        if (!text.empty()) {
            text += "; ";
        }
        text += error;
    }
    return text.empty() ? "not a valid PO file" : text;
}

template <auto Free> struct TFree {
    void operator()(auto handle) const { Free(handle); }
};
using TPoFilePtr = std::unique_ptr<std::remove_pointer_t<po_file_t>, TFree<po_file_free>>;
using TIteratorPtr =
    std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, TFree<po_message_iterator_free>>;

// The charset that the header's Content-Type names; empty when it names none.
std::string HeaderCharset(const char* header) {
    if (!header) {
        return {};
    }
    std::unique_ptr<char, decltype(&std::free)> field(po_header_field(header, "Content-Type"),
                                                      &std::free);
    if (!field) {
        return {};
    }
    const std::string type = field.get();
    const std::size_t at = AsciiLower(type).find("charset=");
    if (at == std::string::npos) {
        return {};
    }
    const std::string charset = type.substr(at + 8);
    return charset.substr(0, charset.find_first_of("; \t"));
}

// The text of the quoted PO strings on line, escapes undone: "a\"b" "c" gives a"bc.
std::string QuotedText(std::string_view line) {
    std::string text;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!quoted) {
            quoted = c == '"';
        } else if (c == '"') {
            quoted = false;
        } else if (c == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            text += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
        } else {
            text += c;
        }
    }
    return text;
}

// The contexts of the entries of a PO file's bytes whose msgid or msgstr holds a NUL
// byte, which the library takes as the end of the text. Throws ELangDataError naming
// path and the line for a NUL byte in an entry without a context.
std::unordered_set<std::string> ContextsWithNul(const std::string& path, std::string_view bytes) {
    std::unordered_set<std::string> found;
    if (bytes.find('\0') == std::string_view::npos) {
        return found;
    }
    std::optional<std::string> context; // of the entry being read
    bool inContext = false;             // a continuation line adds to the context
    bool afterMsgstr = false;           // the next msgctxt or msgid begins another entry
    std::size_t number = 0;
    for (std::size_t start = 0; start < bytes.size(); ++number) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        const bool continuation = line.starts_with('"');
        if (line.starts_with("msgctxt")) {
            context = QuotedText(line);
            inContext = true;
            afterMsgstr = false;
            continue;
        }
        if (continuation && inContext) {
            *context += QuotedText(line);
            continue;
        }
        inContext = false;
        if (line.starts_with("msgid ")) {
            if (afterMsgstr) {
                context.reset();
            }
            afterMsgstr = false;
        } else if (line.starts_with("msgstr")) {
            afterMsgstr = true;
        } else if (!continuation && !line.starts_with("msgid_plural")) {
            continue; // comments and blank lines
        }
        if (line.find('\0') == std::string_view::npos) {
            continue;
        }
        if (!context) {
            throw ELangDataError("Cannot read the PO file \"" + path + "\": line " +
                                 std::to_string(number + 1) + ": a NUL byte");
        }
        found.insert(*context);
    }
    return found;
}

} // namespace

bool PoFilesSupported() {
    return true;
}

TPoExported ExportPoFile(const std::string& path, const TLangFiles& english,
                         const TLangFiles& local) {
    // Written by this program's own writer, a megabyte at a time: the library writes
    // about 5 MB a second, and export-po must take at most 3 times the load of both sets
    // (benchmark figure 6).
    constexpr std::size_t PieceBytes = std::size_t(1) << 20;
    TPoExported exported;
    Platform::TFileReplacer replacer;
    replacer.Stage(path, [&](const Platform::TFileReplacer::TPut& put) {
        exported = {};
        std::string piece;
        AppendPoHeader(piece, PoHeader(english, local));
        ForEachPoEntry(english, local, [&](TPoEntry& entry) {
            ++exported.Entries;
            exported.Translated += entry.MsgStr.empty() ? 0 : 1;
            AppendPoEntry(piece, entry);
            if (piece.size() >= PieceBytes) {
                put(piece);
                piece.clear();
            }
        });
        put(piece);
    });
    replacer.Commit();
    return exported;
}

TPoCatalog ReadPoFile(const std::string& path) {
    // Read once first, for the system's reason when the file cannot be, and for what the
    // library cannot see.
    const std::unordered_set<std::string> withNul =
        ContextsWithNul(path, Platform::ReadFileBytes(path));
    TPoProblems found;
    TPoFilePtr file;
    {
        TProblemScope scope(found);
        errno = 0;
        file.reset(GuardedRead(path.c_str(), found.Fatal));
    }
    if (!file || !found.Errors.empty()) {
        if (!file && found.Errors.empty() && errno != 0) {
            throw EFileError("Cannot read", path, std::strerror(errno));
        }
        throw ELangDataError("Cannot read the PO file \"" + path + "\": " + Joined(found.Errors));
    }
    TPoCatalog catalog;
    // The library hands out a copy of the header, ours to free.
    const std::unique_ptr<char, decltype(&std::free)> headerCopy(
        const_cast<char*>(po_file_domain_header(file.get(), nullptr)), &std::free);
    const char* header = headerCopy.get();
    const std::string charset = HeaderCharset(header);
    if (!charset.empty() && AsciiLower(charset) != "utf-8" && AsciiLower(charset) != "utf8" &&
        AsciiLower(charset) != "charset" && AsciiLower(charset) != "ascii" &&
        AsciiLower(charset) != "us-ascii") {
        throw ELangDataError("Cannot read the PO file \"" + path + "\": it is in " + charset +
                             ", and only UTF-8 PO files can be read");
    }
    if (header) {
        catalog.Header = header;
    }
    TIteratorPtr it(po_message_iterator(file.get(), nullptr));
    while (po_message_t message = po_next_message(it.get())) {
        const char* context = po_message_msgctxt(message);
        const char* msgid = po_message_msgid(message);
        if (po_message_is_obsolete(message) || (!context && msgid && *msgid == '\0')) {
            continue;
        }
        TPoEntry entry;
        entry.Context = context ? context : "";
        entry.MsgId = msgid ? msgid : "";
        entry.Plural = po_message_msgid_plural(message) != nullptr;
        const char* msgstr =
            entry.Plural ? po_message_msgstr_plural(message, 0) : po_message_msgstr(message);
        entry.MsgStr = msgstr ? msgstr : "";
        entry.Fuzzy = po_message_is_fuzzy(message) != 0;
        entry.NulByte = withNul.contains(entry.Context);
        catalog.Entries.push_back(std::move(entry));
    }
    return catalog;
}

} // namespace MyParser
