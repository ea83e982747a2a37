#pragma once

// The text of PO entries as the writer puts them into a file, without a library: each
// string on one line, cut only after its "\n" escapes, as `msgcat --no-wrap` writes.

#include "PoExchange.h"

#include <string>
#include <string_view>

namespace MyParser {

// Appends the header entry (msgid "") whose msgstr is header.
void AppendPoHeader(std::string& out, std::string_view header);

// Appends the blank line that parts entries, then entry: its "#." comments, its "#:"
// reference, its "#, fuzzy" flag, msgctxt, msgid and msgstr.
void AppendPoEntry(std::string& out, const TPoEntry& entry);

} // namespace MyParser
