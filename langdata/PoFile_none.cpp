/*
 * Answers for a build without libgettextpo: the support query is false, and both export and read
 * end in one helper that throws ELangDataError naming the path, touching no file.
 */
#include "PoFile.h"

#include "Errors.h"

namespace MyParser {

namespace {

[[noreturn]] void Unsupported(const std::string& path) {
    throw ELangDataError("Cannot use the PO file \"" + path +
                         "\": this build of Verbilo was made without libgettextpo, which "
                         "reads and writes PO files");
}

} // namespace

bool PoFilesSupported() {
    return false;
}

TPoExported ExportPoFile(const std::string& path, const TLangFiles&, const TLangFiles&) {
    Unsupported(path);
}

TPoCatalog ReadPoFile(const std::string& path) {
    Unsupported(path);
}

} // namespace MyParser
