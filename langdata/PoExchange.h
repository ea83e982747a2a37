#pragma once

// Translations exchanged with gettext PO catalogs: one entry per English word, the
// texts in UTF-8 as the forum shows them, and the way back into the local set's values,
// changing only those a translator changed. Reading and writing the PO files themselves
// is PoFile.h's.

#include "Checks.h"
#include "Compare.h"
#include "LangFiles.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace MyParser {

// One message of a PO catalog; every text in UTF-8.
struct TPoEntry {
    std::string Context;       // msgctxt, "common.php:lang_common=>yes"
    std::string MsgId;         // the English text
    std::string MsgStr;        // the translation; empty when untranslated
    bool Fuzzy = false;        // the "#, fuzzy" flag
    std::string Comments;      // the "#." comments, each line ending in '\n'
    std::string ReferenceFile; // the "#:" reference, "common.php"; empty for none
    std::size_t ReferenceLine = 0;
    bool Plural = false;  // a msgid_plural entry; MsgStr is its first form
    bool NulByte = false; // the file holds a NUL byte inside the entry, which cut it short
};

// A PO catalog: its header entry's text and its messages in order.
struct TPoCatalog {
    std::string Header; // "Field: value\n" lines
    std::vector<TPoEntry> Entries;
};

// The text of raw value bytes as the forum shows it, in UTF-8: the single-quote escapes
// undone, then decoded from codePage; bytes that are no character of it become U+FFFD.
std::string ExportedText(const TCodePage& codePage, std::string_view raw);

// The raw value bytes that make PHP show text (UTF-8) in codePage: encoded, then escaped
// for the apostrophes. Throws EEncodingError for a character the code page lacks.
std::string ImportedValue(const TCodePage& codePage, std::string_view text);

// The catalog of a translation: one entry per word of english (files in set order, each
// file's variables and each variable's words in order), a variable and key that come
// again taking no entry of their own but a comment on the first; the msgstr is the local
// word's text, empty where local lacks the word or holds the English text. A local text
// that does not decode is exported fuzzy, with a comment saying why. The set's code page
// (lang_encoding) has no entry; its text direction and language have a comment saying
// what they are.
TPoCatalog MakePoCatalog(const TLangFiles& english, const TLangFiles& local);
// The catalog's header entry for local: its language (LanguageOf) with the plural forms
// gettext knows for it, its folder's name as the project, the time of the export; and
// its entries handed to take one at a time, in order: MakePoCatalog without the whole
// catalog in memory.
std::string PoHeader(const TLangFiles& english, const TLangFiles& local);
void ForEachPoEntry(const TLangFiles& english, const TLangFiles& local,
                    const std::function<void(TPoEntry&)>& take);
// The entries of ForEachPoEntry in parts, each part made on a thread of its own, where
// write(entry, text) appends each of its entries to its text in order; take has the
// parts in order, on the calling thread, while the parts after them are made.
struct TPoPart {
    std::string Text;
    std::size_t Entries = 0;
    std::size_t Translated = 0; // entries with a msgstr
};
void WritePoParts(const TLangFiles& english, const TLangFiles& local,
                  const std::function<void(const TPoEntry&, std::string&)>& write,
                  const std::function<void(const TPoPart&)>& take);

// What a catalog brings into a local set: the values to set, and a log line in UTF-8 for
// every word taken and every entry skipped, with the reason.
struct TPoImport {
    struct TChange {
        TWordItem* Word;
        std::string Value; // raw, ready to stand between the apostrophes
    };
    std::vector<TChange> Changes;
    TLog Log;
    std::size_t Taken = 0;        // entries whose text was set
    std::size_t Unchanged = 0;    // entries whose text is the word's already
    std::size_t Skipped = 0;      // translated entries that were not taken
    std::size_t Untranslated = 0; // entries without a translation
    std::size_t Fuzzy = 0;        // of Skipped, those left out for being fuzzy
    std::size_t Stale = 0;        // of Skipped, those left out for an English text since changed
    // An english-changed finding for each word taken from an entry made for another
    // English text, in set order.
    std::vector<TFinding> Findings;
    // Every translated entry was taken or was unchanged.
    bool AllTaken() const { return Skipped == 0; }
    // "2 taken, 40 unchanged, 1 skipped, 3 untranslated"
    std::string Summary() const;
};

// Works out, without changing local, what importing catalog into it sets: every
// translated entry whose context names a word of english that local has, its text escaped
// and encoded into local's code page. Fuzzy entries, and entries whose msgid is no longer
// the English text, are taken only when fuzzy is true; the latter then have a finding.
// An entry whose text equals the word's exported text changes nothing. Skipped and
// reported: plural entries, lang_encoding (a set moves into another code page by a
// conversion), a text direction other than ltr or rtl, a language that is no language
// tag, and a text with a NUL byte or a control character other than a tab.
TPoImport PlanPoImport(const TLangFiles& english, const TLangFiles& local,
                       const TPoCatalog& catalog, bool fuzzy);

// Sets the value of every change of import, marking each word and its holders.
void ApplyPoImport(const TPoImport& import);

} // namespace MyParser
