#include "PoFile.h"

#include "Errors.h"
#include "Platform.h"
#include "PoFormat.h"

namespace MyParser {

TPoExported ExportPoFile(const std::string& path, const TLangFiles& english,
                         const TLangFiles& local) {
    // Written by this program's own writer, a megabyte at a time: libgettextpo wrote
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
