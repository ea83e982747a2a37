#include "PoFile.h"

#include "AsciiCase.h"

#include "Errors.h"
#include "Platform.h"

#include <gettext-po.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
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

bool GuardedWrite(po_file_t file, const char* path, std::jmp_buf& fatal) {
    if (setjmp(fatal) != 0) {
        return false;
    }
    return po_file_write(file, path, &Handler) != nullptr;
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

// A temporary file name beside nothing of the user's, for the library to write into.
std::string TemporaryPath() {
    std::random_device random;
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    return (dir / ("verbilo-po-" + std::to_string(random()) + std::to_string(random()) + ".po"))
        .string();
}

} // namespace

bool PoFilesSupported() {
    return true;
}

namespace {

// The PO file that entries make, written through the library a few thousand entries at
// a time: a catalog of a large set in the library's messages would take more memory than
// the set (figure 6). Each part starts with the header, which the library needs for the
// charset; after the first, the header and the line after it are left out, which the
// library writes between messages.
class TPoWriter {
public:
    TPoWriter(const std::string& path, const std::string& header,
              const Platform::TFileReplacer::TPut& put)
        : path_(path), header_(header), put_(put) {}
    void Add(const TPoEntry& entry) {
        if (!file_) {
            Start();
        }
        po_message_t message = po_message_create();
        po_message_set_msgctxt(message, entry.Context.c_str());
        po_message_set_msgid(message, entry.MsgId.c_str());
        po_message_set_msgstr(message, entry.MsgStr.c_str());
        if (!entry.Comments.empty()) {
            po_message_set_extracted_comments(message, entry.Comments.c_str());
        }
        if (!entry.ReferenceFile.empty()) {
            po_message_add_filepos(message, entry.ReferenceFile.c_str(), entry.ReferenceLine);
        }
        po_message_set_fuzzy(message, entry.Fuzzy);
        po_message_insert(it_.get(), message);
        if (++entries_ == PartEntries) {
            Flush();
        }
    }
    void Finish() {
        if (!file_ && parts_ == 0) {
            Start();
        }
        if (file_) {
            Flush();
        }
    }

private:
    static constexpr std::size_t PartEntries = 4096;

    void Start() {
        file_.reset(po_file_create());
        it_.reset(po_message_iterator(file_.get(), nullptr));
        po_message_t header = po_message_create();
        po_message_set_msgid(header, "");
        po_message_set_msgstr(header, header_.c_str());
        po_message_insert(it_.get(), header);
        entries_ = 0;
    }
    void Flush() {
        it_.reset();
        // The library writes to a path of its own choosing only.
        const std::string temporary = TemporaryPath();
        TPoProblems found;
        bool written;
        {
            TProblemScope scope(found);
            written = GuardedWrite(file_.get(), temporary.c_str(), found.Fatal);
        }
        file_.reset();
        std::string bytes;
        try {
            if (!written || !found.Errors.empty()) {
                throw EFileError("Cannot write", path_, Joined(found.Errors));
            }
            bytes = Platform::ReadFileBytes(temporary);
        } catch (...) {
            std::remove(temporary.c_str());
            throw;
        }
        std::remove(temporary.c_str());
        std::string_view part = bytes;
        if (parts_++ > 0) {
            const std::size_t afterHeader = part.find("\n\n");
            part = afterHeader == std::string_view::npos ? std::string_view()
                                                         : part.substr(afterHeader + 1);
        }
        put_(part);
    }

    const std::string& path_;
    const std::string& header_;
    const Platform::TFileReplacer::TPut& put_;
    TPoFilePtr file_;
    TIteratorPtr it_;
    std::size_t entries_ = 0;
    std::size_t parts_ = 0;
};

} // namespace

TPoExported ExportPoFile(const std::string& path, const TLangFiles& english,
                         const TLangFiles& local) {
    const std::string header = PoHeader(english, local);
    TPoExported exported;
    Platform::TFileReplacer replacer;
    replacer.Stage(path, [&](const Platform::TFileReplacer::TPut& put) {
        exported = {};
        TPoWriter writer(path, header, put);
        ForEachPoEntry(english, local, [&](TPoEntry& entry) {
            ++exported.Entries;
            exported.Translated += entry.MsgStr.empty() ? 0 : 1;
            writer.Add(entry);
        });
        writer.Finish();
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
