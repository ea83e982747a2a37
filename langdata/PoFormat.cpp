#include "PoFormat.h"

namespace MyParser {

namespace {

// The escape of a byte inside a PO string, or 0 when it stands as it is.
char EscapeOf(char c) {
    switch (c) {
    case '"':
        return '"';
    case '\\':
        return '\\';
    case '\n':
        return 'n';
    case '\t':
        return 't';
    case '\r':
        return 'r';
    case '\a':
        return 'a';
    case '\b':
        return 'b';
    case '\f':
        return 'f';
    case '\v':
        return 'v';
    default:
        return 0;
    }
}

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    const char* run = text.data();
    const char* const end = run + text.size();
    for (const char* p = run; p < end; ++p) {
        if (const char escape = EscapeOf(*p)) {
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

} // namespace MyParser
