#pragma once

// Reading and writing gettext PO files, through GNU's libgettextpo where the build has it.

#include "PoExchange.h"

#include <string>

namespace MyParser {

// Whether this build reads and writes PO files; without libgettextpo both throw.
bool PoFilesSupported();

// Writes catalog into the PO file at path, replacing it only once the whole file is
// written. Throws EFileError naming path, or ELangDataError when the build has no PO
// support.
void WritePoFile(const std::string& path, const TPoCatalog& catalog);

// Reads the PO file at path (in UTF-8): the header and every message that is neither the
// header nor obsolete. Throws EFileError when it cannot be read, ELangDataError naming
// path, the line and the library's message when it is no valid PO file or not UTF-8, or
// when the build has no PO support.
TPoCatalog ReadPoFile(const std::string& path);

} // namespace MyParser
