#include "PoExchange.h"

#include "PhpText.h"

#include <unordered_map>
#include <unordered_set>

#ifndef VERBILO_VERSION
#define VERBILO_VERSION "unknown"
#endif

namespace MyParser {

namespace {

// The UTF-8 of PO files, through the code pages' own conversion.
const TCodePage& Utf8() {
    // One per thread: a converter keeps state while it works.
    thread_local const TCodePage utf8("UTF-8");
    return utf8;
}

std::string Where(const TWordItem& word) {
    return word.Variable->LangFile->FileName + ":" + std::to_string(word.LineIndex + 1);
}

// The name that the window finds a word by: its variable's and its key.
std::string WordName(const TWordItem& word) {
    return word.Variable->Name + '\0' + word.Key.str();
}

// "file.php:variable=>key" of an English word, decoded with its set's code page.
std::string PoContext(const TCodePage& codePage, const TWordItem& word) {
    return Utf8().Encode(codePage.Decode(word.Variable->LangFile->FileName + ":" +
                                         word.Variable->Name + "=>" + word.Key.str()));
}

// Calls visit(variable, word) for every word of set, in set order.
template <class Visit> void ForEachWord(const TLangFiles& set, Visit&& visit) {
    for (const TLangFile* file : set) {
        for (const TVariableItem* variable : file->Variables) {
            for (const TWordItem* word : *variable) {
                visit(*variable, *word);
            }
        }
    }
}

// The bytes of word that PHP makes its text of, or the whole text of a WholeText file
// with its line breaks as PO files have them.
std::string TextBytes(const TWordItem& word) {
    return IsWholeTextWord(word) ? EditedText(word) : UnescapeSingleQuoted(word.Value);
}

// The text of word as the forum shows it, in UTF-8.
std::string WordText(const TCodePage& codePage, const TWordItem& word) {
    return Utf8().Encode(codePage.Decode(TextBytes(word)));
}

// The bytes that make word show text (UTF-8): a PHP value escaped, the whole text of a
// WholeText file as it is but for its line breaks, the file's own.
std::string WordValue(const TCodePage& codePage, const TWordItem& word, std::string_view text) {
    if (IsWholeTextWord(word)) {
        return StoredText(word, codePage.Encode(Utf8().Decode(text)));
    }
    return ImportedValue(codePage, text);
}

} // namespace

std::string ExportedText(const TCodePage& codePage, std::string_view raw) {
    // Unescaped as bytes, as PHP reads them, before the code page makes characters of them.
    return Utf8().Encode(codePage.Decode(UnescapeSingleQuoted(raw)));
}

std::string ImportedValue(const TCodePage& codePage, std::string_view text) {
    // Escaped as bytes, so that a double-byte character ending in 0x5C has it doubled.
    return EscapeSingleQuoted(codePage.Encode(Utf8().Decode(text)));
}

std::string PoHeader(const TLangFiles& local) {
    std::string header = "MIME-Version: 1.0\n"
                         "Content-Type: text/plain; charset=UTF-8\n"
                         "Content-Transfer-Encoding: 8bit\n";
    const std::string language = local.Setting(IdentifierKey);
    if (!language.empty()) {
        std::string text = ExportedText(local.CodePage(), language);
        // A header field is one line.
        std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
        header += "Language: " + text + "\n";
    }
    header += "X-Generator: Verbilo " VERBILO_VERSION "\n";
    return header;
}

void ForEachPoEntry(const TLangFiles& english, const TLangFiles& local,
                    const std::function<void(TPoEntry&)>& take) {
    const TCodePage& englishPage = english.CodePage();
    const TCodePage& localPage = local.CodePage();
    // First the words whose variable and key, or context, an earlier entry has: they take
    // a comment on that entry, which is written before them. The names are kept by their
    // hashes, so that a catalog of a large set need not be in memory (figure 6); a hash
    // that is found is checked against the name itself.
    std::unordered_map<std::size_t, const TWordItem*> byName;
    std::unordered_map<std::size_t, const TWordItem*> byContext;
    std::unordered_map<const TWordItem*, std::string> repeatComments;
    std::vector<bool> repeated;
    const std::hash<std::string> hash;
    ForEachWord(english, [&](const TVariableItem&, const TWordItem& word) {
        const std::string name = WordName(word);
        const std::string context = PoContext(englishPage, word);
        const auto sameName = byName.find(hash(name));
        const auto sameContext = byContext.find(hash(context));
        const TWordItem* first = nullptr;
        if (sameName != byName.end() && WordName(*sameName->second) == name) {
            first = sameName->second;
        } else if (sameContext != byContext.end() &&
                   PoContext(englishPage, *sameContext->second) == context) {
            first = sameContext->second;
        }
        repeated.push_back(first != nullptr);
        if (first) {
            repeatComments[first] += "The key comes again at " + Where(word) +
                                     "; this entry is for the first, the one Verbilo edits.\n";
            return;
        }
        byName.emplace(hash(name), &word);
        byContext.emplace(hash(context), &word);
    });
    byName = {};
    byContext = {};

    std::size_t place = 0;
    ForEachWord(english, [&](const TVariableItem& variable, const TWordItem& word) {
        if (repeated[place++]) {
            return;
        }
        TPoEntry entry;
        entry.Context = PoContext(englishPage, word);
        entry.MsgId = WordText(englishPage, word);
        if (!englishPage.RoundTrips(TextBytes(word))) {
            entry.Comments += "The English text is not valid " + englishPage.Name() +
                              ": U+FFFD stands for the bytes that are not.\n";
        }
        const TWordItem* localWord = FindMatch(local, variable, word);
        if (!localWord) {
            entry.Comments += "Not in the local files; an upgrade adds it.\n";
        } else {
            entry.ReferenceFile = localWord->Variable->LangFile->FileName;
            entry.ReferenceLine = static_cast<std::size_t>(localWord->LineIndex) + 1;
            std::string text = WordText(localPage, *localWord);
            if (!localPage.RoundTrips(TextBytes(*localWord))) {
                entry.Fuzzy = true;
                entry.Comments += "The local text is not valid " + localPage.Name() +
                                  ": U+FFFD stands for the bytes that are not.\n";
                entry.MsgStr = std::move(text);
            } else if (text != entry.MsgId) {
                entry.MsgStr = std::move(text);
            }
        }
        if (const auto comments = repeatComments.find(&word); comments != repeatComments.end()) {
            entry.Comments += comments->second;
        }
        take(entry);
    });
}

TPoCatalog MakePoCatalog(const TLangFiles& english, const TLangFiles& local) {
    TPoCatalog catalog;
    catalog.Header = PoHeader(local);
    ForEachPoEntry(english, local,
                   [&catalog](TPoEntry& entry) { catalog.Entries.push_back(std::move(entry)); });
    return catalog;
}

std::string TPoImport::Summary() const {
    return std::to_string(Taken) + " taken, " + std::to_string(Unchanged) + " unchanged, " +
           std::to_string(Skipped) + " skipped, " + std::to_string(Untranslated) + " untranslated";
}

TPoImport PlanPoImport(const TLangFiles& english, const TLangFiles& local,
                       const TPoCatalog& catalog, bool fuzzy) {
    const TCodePage& englishPage = english.CodePage();
    const TCodePage& localPage = local.CodePage();
    // The words by the context an export gives them; the first of a context wins, as
    // in the export.
    std::unordered_map<std::string, const TWordItem*> byContext;
    ForEachWord(english, [&](const TVariableItem&, const TWordItem& word) {
        byContext.try_emplace(PoContext(englishPage, word), &word);
    });

    TPoImport import;
    std::unordered_set<std::string> seen;
    std::unordered_set<const TWordItem*> changed;
    auto skip = [&import](const TPoEntry& entry, const std::string& reason) {
        ++import.Skipped;
        import.Log.push_back("Skipped: " + entry.Context + ": " + reason);
    };
    for (const TPoEntry& entry : catalog.Entries) {
        if (entry.MsgStr.empty()) {
            ++import.Untranslated;
            continue;
        }
        if (!seen.insert(entry.Context).second) {
            skip(entry, "the context comes again in the PO file");
            continue;
        }
        const auto english = byContext.find(entry.Context);
        if (english == byContext.end()) {
            skip(entry, "unknown context");
            continue;
        }
        const TWordItem& englishWord = *english->second;
        TWordItem* word = FindMatch(local, *englishWord.Variable, englishWord);
        if (!word) {
            skip(entry, "not in the local files (an upgrade adds it)");
            continue;
        }
        if (word->ReadOnly) {
            skip(entry, IsWholeTextWord(*word)
                            ? "read-only: " + word->Variable->LangFile->ReadOnlyReason
                            : "read-only: a double-quoted string on its line holds an apostrophe");
            continue;
        }
        // Compared as text, so that a value the file writes "a\\b" is not rewritten "a\b".
        if (entry.MsgStr == WordText(localPage, *word)) {
            ++import.Unchanged;
            continue;
        }
        if (entry.Fuzzy && !fuzzy) {
            ++import.Fuzzy;
            skip(entry, "fuzzy");
            continue;
        }
        if (!IsValidUtf8(entry.MsgStr)) {
            skip(entry, "the translation is not valid UTF-8");
            continue;
        }
        std::string value;
        try {
            value = WordValue(localPage, *word, entry.MsgStr);
        } catch (const EEncodingError& e) {
            skip(entry, e.what());
            continue;
        }
        if (const std::string reason = UnsafeValueReason(*word, value); !reason.empty()) {
            skip(entry, reason);
            continue;
        }
        if (!changed.insert(word).second) {
            skip(entry, "another entry of the PO file sets this word");
            continue;
        }
        ++import.Taken;
        import.Log.push_back("Taken: " + Utf8().Encode(localPage.Decode(ReportLine(
                                             *word->Variable->LangFile, *word->Variable, *word))));
        import.Changes.push_back({word, std::move(value)});
    }
    return import;
}

void ApplyPoImport(const TPoImport& import) {
    for (const TPoImport::TChange& change : import.Changes) {
        change.Word->SetValue(change.Value);
    }
}

} // namespace MyParser
