#include "PoFile.h"

#include "Errors.h"
#include "Platform.h"
#include "PoFormat.h"

namespace MyParser {

TPoExported ExportPoFile(const std::string& path, const TLangFiles& english,
                         const TLangFiles& local) {
    // Written by this program's own writer, its parts made on several threads and
    // written a part of about a megabyte at a time: libgettextpo wrote about 5 MB a
    // second, and export-po must take at most 3 times the load of both sets (benchmark
    // figure 6).
    TPoExported exported;
    Platform::TFileReplacer replacer;
    replacer.Stage(path, [&](const Platform::TFileReplacer::TPut& put) {
        exported = {};
        std::string header;
        AppendPoHeader(header, PoHeader(english, local));
        put(header);
        WritePoParts(
            english, local,
            [](const TPoEntry& entry, std::string& text) { AppendPoEntry(text, entry); },
            [&](const TPoPart& part) {
                exported.Entries += part.Entries;
                exported.Translated += part.Translated;
                put(part.Text);
            });
    });
    replacer.Commit();
    return exported;
}

TPoCatalog ReadPoFile(const std::string& path) {
    // Read by this program's own reader: libgettextpo read about 20 MB a second, and
    // import-po must take at most twice its save (benchmark figure 6).
    const std::string text = Platform::ReadFileBytes(path);
    try {
        return ParsePoText(text);
    } catch (const ELangDataError& e) {
        throw ELangDataError("Cannot read the PO file \"" + path + "\": " + e.what());
    }
}

} // namespace MyParser
