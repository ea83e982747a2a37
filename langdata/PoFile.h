#pragma once

// Reading and writing gettext PO files.

#include "PoExchange.h"

#include <string>

namespace MyParser {

// Writes MakePoCatalog(english, local) into the PO file at path, made a megabyte at a
// time, replacing the file only once the whole of it is written. Answers how
// many entries it wrote, and how many of them are translated. Throws EFileError naming
// path.
struct TPoExported {
    std::size_t Entries = 0;
    std::size_t Translated = 0;
};
TPoExported ExportPoFile(const std::string& path, const TLangFiles& english,
                         const TLangFiles& local);

// Reads the PO file at path (in UTF-8): the header and every message that is neither the
// header nor obsolete. Throws EFileError when it cannot be read, ELangDataError naming
// path, the line and the reason when it is no valid PO file or not UTF-8.
TPoCatalog ReadPoFile(const std::string& path);

} // namespace MyParser
