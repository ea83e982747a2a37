#pragma once

// PO files' text without a library. The writer puts each string on one line, cut only
// after its "\n" escapes, as `msgcat --no-wrap` writes; the reader takes what gettext's
// tools take.

#include "PoExchange.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace MyParser {

// Appends the header entry (msgid "") whose msgstr is header.
void AppendPoHeader(std::string& out, std::string_view header);

// Appends the blank line that parts entries, then entry: its "#." comments, its "#:"
// reference, its "#, fuzzy" flag, msgctxt, msgid and msgstr.
void AppendPoEntry(std::string& out, const TPoEntry& entry);

// The catalog of a PO file's text: the header entry's msgstr, and every other message
// that is not obsolete, with its msgctxt, msgid, msgstr (the first form of a plural) and
// fuzzy flag. Throws ELangDataError "line N: reason" for text that is no PO file, a string
// that is no UTF-8, or a message defined twice.
TPoCatalog ParsePoText(std::string_view text);
// The same, read in parts of about partBytes on several threads; a catalog, or the fault
// and its line, exactly as reading it whole gives them.
TPoCatalog ParsePoText(std::string_view text, std::size_t partBytes);

} // namespace MyParser
