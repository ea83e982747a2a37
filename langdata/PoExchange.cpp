#include "PoExchange.h"

#include "Language.h"
#include "Parallel.h"
#include "PhpText.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

// Whether bytes are tabs, line breaks and printable ASCII characters only, which a code
// page that keeps them has as the same characters in UTF-8.
bool IsPlainAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r';
    });
}

// bytes of codePage in UTF-8. Most texts of a pack are plain ASCII, which needs no
// conversion: export-po must take at most 3 times the load of both sets (benchmark
// figure 6).
std::string InUtf8(const TCodePage& codePage, std::string bytes) {
    if (IsPlainAscii(bytes) && codePage.KeepsAscii()) {
        return bytes;
    }
    return Utf8().Encode(codePage.Decode(bytes));
}

// "file.php:variable=>key" of an English word, decoded with its set's code page.
std::string PoContext(const TCodePage& codePage, const TWordItem& word) {
    return InUtf8(codePage, word.Variable->LangFile->FileName + ":" + word.Variable->Name + "=>" +
                                word.Key.str());
}

// Whether context is PoContext(codePage, word), told without making it where the name is
// plain ASCII: import-po looks up every entry's word by its context (benchmark figure 6).
bool IsPoContext(const TCodePage& codePage, const TWordItem& word, std::string_view context) {
    const std::string_view file = word.Variable->LangFile->FileName;
    const std::string_view variable = word.Variable->Name;
    const std::string_view key = word.Key.view();
    if (!codePage.KeepsAscii() || !IsPlainAscii(file) || !IsPlainAscii(variable) ||
        !IsPlainAscii(key)) {
        return PoContext(codePage, word) == context;
    }
    return context.size() == file.size() + variable.size() + key.size() + 3 &&
           context.starts_with(file) && context[file.size()] == ':' &&
           context.substr(file.size() + 1, variable.size()) == variable &&
           context.substr(file.size() + 1 + variable.size(), 2) == "=>" && context.ends_with(key);
}

bool IsSettingWord(const TWordItem& word, std::string_view key) {
    return word.Variable->Name == CommonVariable && word.Key == key;
}

// What the translator is told about a setting that is no text to translate; empty for
// the other words.
std::string_view SettingComment(const TWordItem& word) {
    if (IsSettingWord(word, DirectionKey)) {
        return "Not a text: the language's direction of writing, ltr (left to right) or rtl "
               "(right to left).\n";
    }
    if (IsSettingWord(word, IdentifierKey)) {
        return "Not a text: the language's tag, such as fr, pt-BR or ru.\n";
    }
    return {};
}

// Why text cannot be the value of the setting that word is; empty when it can, or when
// word is no setting.
std::string SettingRefusal(const TWordItem& word, std::string_view text) {
    if (IsSettingWord(word, EncodingKey)) {
        return "lang_encoding is not taken from a PO file: File > Convert moves a set into "
               "another code page";
    }
    if (IsSettingWord(word, DirectionKey) && text != "ltr" && text != "rtl") {
        return "lang_direction must be ltr or rtl";
    }
    if (IsSettingWord(word, IdentifierKey) && !IsLanguageTag(text)) {
        return "lang_identifier must be a language tag such as fr or pt-BR";
    }
    return {};
}

// The control character that text holds, one a value cannot carry, as "U+0007"; empty
// for none. A tab is text; a line break is refused as every unsafe value is.
std::string ControlCharacterIn(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F) {
            constexpr char Hex[] = "0123456789ABCDEF";
            return std::string("U+00") + Hex[byte >> 4] + Hex[byte & 0xF];
        }
    }
    return {};
}

// Words by a hash of a name of theirs (their context, their variable and key), each
// with a mark of its caller's: one block of slots, open addressing, part of the hash
// checked first and the name, through the caller, only on a part that matches. The tables of
// nodes that this replaces were a fifth of export-po's time and most of import-po's
// look-ups on one large file (benchmark figure 6: export-po <= 3 x loading both sets).
class TWordsByHash {
public:
    explicit TWordsByHash(std::size_t words) : slots_(std::bit_ceil(2 * words + 2)) {
        words_.reserve(words);
    }

    // The place of the first word added with hash for which same(word) holds, or -1.
    template <class Same> std::ptrdiff_t Find(std::size_t hash, Same&& same) const {
        const std::size_t mask = slots_.size() - 1;
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t i = hash & mask; slots_[i].Place != 0; i = (i + 1) & mask) {
            if (slots_[i].Tag == tag && same(*words_[slots_[i].Place - 1])) {
                return static_cast<std::ptrdiff_t>(slots_[i].Place - 1);
            }
        }
        return -1;
    }
    // Brings the slot of hash into the caches ahead of its Find or Add: words looked up
    // one after the other wait on memory for each otherwise (benchmark figure 6).
    void Prefetch(std::size_t hash) const {
#if defined(__GNUC__)
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
#else
        (void)hash;
#endif
    }
    // How far ahead of its look-up a slot is best brought in.
    static constexpr std::size_t PrefetchAhead = 16;
    // Adds word under hash, after the words added before it.
    void Add(std::size_t hash, const TWordItem* word) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i].Place != 0) {
            i = (i + 1) & mask;
        }
        words_.push_back(word);
        marks_.push_back(false);
        slots_[i] = {static_cast<std::uint32_t>(hash >> 32),
                     static_cast<std::uint32_t>(words_.size())};
    }
    const TWordItem* Word(std::ptrdiff_t place) const {
        return words_[static_cast<std::size_t>(place)];
    }
    // Marks the word at place; answers whether it was marked before.
    bool Mark(std::ptrdiff_t place) {
        const bool was = marks_[static_cast<std::size_t>(place)];
        marks_[static_cast<std::size_t>(place)] = true;
        return was;
    }

private:
    // Eight bytes: the high half of the hash (the low one chose the slot) and the
    // word's place plus 1, 0 for a free slot.
    struct TSlot {
        std::uint32_t Tag = 0;
        std::uint32_t Place = 0;
    };
    std::vector<TSlot> slots_;
    std::vector<const TWordItem*> words_;
    std::vector<bool> marks_;
};

// For every item i of hashes, the first item j <= i for which same(j, i) holds, the items
// of which it holds having one hash: worked out on threads, each holding the items of one
// share of the hashes, since one thread takes several times the save for a large set's
// words (benchmark figure 6).
template <class Same>
std::vector<std::uint32_t> FirstOfEach(const std::vector<std::size_t>& hashes, std::size_t threads,
                                       const Same& same) {
    std::vector<std::uint32_t> first(hashes.size());
    const std::size_t shares = std::max<std::size_t>(1, threads);
    ForEachPart(shares, threads, [&](std::size_t share) {
        struct TSlot {
            std::uint32_t Tag = 0;
            std::uint32_t Item = 0; // plus 1; 0 for a free slot
        };
        std::vector<TSlot> slots(std::bit_ceil(2 * hashes.size() / shares + 64));
        std::size_t used = 0;
        auto place = [&slots](std::size_t hash) {
            return static_cast<std::size_t>(hash) & (slots.size() - 1);
        };
        for (std::size_t i = 0; i < hashes.size(); ++i) {
            const std::size_t hash = hashes[i];
            if ((hash >> 40) % shares != share) {
                continue;
            }
            const auto tag = static_cast<std::uint32_t>(hash >> 32);
            std::size_t s = place(hash);
            for (; slots[s].Item != 0; s = (s + 1) & (slots.size() - 1)) {
                if (slots[s].Tag == tag && same(slots[s].Item - 1, i)) {
                    break;
                }
            }
            if (slots[s].Item != 0) {
                first[i] = slots[s].Item - 1;
                continue;
            }
            first[i] = static_cast<std::uint32_t>(i);
            slots[s] = {tag, static_cast<std::uint32_t>(i + 1)};
            if (2 * ++used > slots.size()) {
                std::vector<TSlot> old(2 * slots.size());
                old.swap(slots);
                for (const TSlot& slot : old) {
                    if (slot.Item != 0) {
                        std::size_t at = place(hashes[slot.Item - 1]);
                        while (slots[at].Item != 0) {
                            at = (at + 1) & (slots.size() - 1);
                        }
                        slots[at] = slot;
                    }
                }
            }
        }
    });
    return first;
}

// The names of the code pages of english and local, for the converters of threads of
// their own; asked for here first, before any thread, since a set finds its code page on
// first use.
std::pair<std::string, std::string> CodePageNames(const TLangFiles& english,
                                                  const TLangFiles& local) {
    return {english.CodePage().Name(), local.CodePage().Name()};
}

// Of every variable of english, the local variable that FindMatch looks its words up in,
// indexed for look-ups from several threads at once.
using TLocalVariables = std::unordered_map<const TVariableItem*, const TVariableItem*>;
TLocalVariables LocalVariablesOf(const TLangFiles& english, const TLangFiles& local) {
    TLocalVariables of;
    for (const TLangFile* file : english) {
        for (const TVariableItem* variable : file->Variables) {
            const TVariableItem* other = local.FindVariable(variable->Name);
            if (other) {
                other->IndexOfKey({});
            }
            of.emplace(variable, other);
        }
    }
    return of;
}

// FindMatch for one of several threads at once: the guess of the next word, which one
// thread's look-ups in order make nearly always right, is this thread's own.
class TMatchFinder {
public:
    explicit TMatchFinder(const TLocalVariables& variables) : variables_(variables) {}

    TWordItem* Find(const TWordItem& word) {
        if (word.Variable != english_) {
            english_ = word.Variable;
            const auto found = variables_.find(english_);
            local_ = found == variables_.end() ? nullptr : found->second;
            guess_ = SIZE_MAX;
        }
        return local_ ? local_->FindWord(word.Key.view(), guess_) : nullptr;
    }

private:
    const TLocalVariables& variables_;
    const TVariableItem* english_ = nullptr;
    const TVariableItem* local_ = nullptr;
    std::size_t guess_ = SIZE_MAX;
};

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
    return InUtf8(codePage, TextBytes(word));
}

// WordText, and whether the word's bytes are all characters of codePage: decoded once
// for both (benchmark figure 6, export-po <= 3 x loading both sets).
std::string WordText(const TCodePage& codePage, const TWordItem& word, bool& valid) {
    std::string bytes = TextBytes(word);
    if (IsPlainAscii(bytes) && codePage.KeepsAscii()) {
        valid = true;
        return bytes;
    }
    const std::u16string text = codePage.Decode(bytes);
    try {
        valid = codePage.Encode(text) == bytes;
    } catch (const EEncodingError&) {
        valid = false;
    }
    return Utf8().Encode(text);
}

// A hash of the variable's name and the key of word, the name that the window finds it
// by.
std::size_t NameHash(const TWordItem& word) {
    const std::hash<std::string_view> hash;
    return hash(word.Variable->Name) * 31 + hash(word.Key.view());
}

// The bytes that make word show text (UTF-8): a PHP value escaped, the whole text of a
// WholeText file as it is but for its line breaks, the file's own.
std::string WordValue(const TCodePage& codePage, const TWordItem& word, std::string_view text) {
    if (IsWholeTextWord(word)) {
        return StoredText(word, codePage.Encode(Utf8().Decode(text)));
    }
    return ImportedValue(codePage, text);
}

// "2027-01-01 02:20+0000": the form of a PO header's dates, in UTC.
std::string RevisionDate(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto minute = floor<minutes>(when);
    const auto day = floor<days>(minute);
    const year_month_day date{day};
    const hh_mm_ss time{minute - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d+0000", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                  int(time.minutes().count()));
    return text;
}

constexpr const char* StaleReason = "English changed since the export";

} // namespace

std::string ExportedText(const TCodePage& codePage, std::string_view raw) {
    // Unescaped as bytes, as PHP reads them, before the code page makes characters of them.
    return InUtf8(codePage, UnescapeSingleQuoted(raw));
}

std::string ImportedValue(const TCodePage& codePage, std::string_view text) {
    // Escaped as bytes, so that a double-byte character ending in 0x5C has it doubled.
    return EscapeSingleQuoted(codePage.Encode(Utf8().Decode(text)));
}

std::string PoHeader(const TLangFiles& english, const TLangFiles& local) {
    // A header field is one line; a folder's name may hold any byte.
    auto field = [](std::string_view name, std::string value) {
        std::erase_if(value, [](char c) { return c == '\n' || c == '\r'; });
        return std::string(name) + ": " + value + "\n";
    };
    std::string header;
    const std::string project = std::filesystem::path(local.Folder).lexically_normal().string();
    std::string folderName = std::filesystem::path(project).filename().string();
    if (folderName.empty()) {
        folderName = std::filesystem::path(project).parent_path().filename().string();
    }
    if (!folderName.empty()) {
        header += field("Project-Id-Version", ExportedText(local.CodePage(), folderName));
    }
    header += field("PO-Revision-Date", RevisionDate(std::chrono::system_clock::now()));
    const std::string language = LanguageOf(local, &english);
    if (!language.empty()) {
        header += field("Language", language);
    }
    header += "MIME-Version: 1.0\n"
              "Content-Type: text/plain; charset=UTF-8\n"
              "Content-Transfer-Encoding: 8bit\n";
    if (const std::string_view forms = PluralForms(language); !forms.empty()) {
        header += field("Plural-Forms", std::string(forms));
    }
    header += "X-Generator: Verbilo " VERBILO_VERSION "\n";
    return header;
}

namespace {

// The entries of an export, one for each English word but those whose variable and key,
// or context, an earlier word has, and the code page's: each made on its own, so that
// parts of them can be made on several threads (benchmark figure 6, export-po <= 3 x
// loading both sets).
class TPoEntries {
public:
    // With threads, the words' names are made on several.
    TPoEntries(const TLangFiles& english, const TLangFiles& local, std::size_t threads) {
        const std::pair<std::string, std::string> pages = CodePageNames(english, local);
        ForEachWord(english, [this](const TVariableItem&, const TWordItem& word) {
            words_.push_back(&word);
        });
        std::vector<std::size_t> contextHashes(words_.size());
        std::vector<std::size_t> nameHashes(words_.size());
        ForEachPart((words_.size() + WordsPerPart - 1) / WordsPerPart, threads,
                    [&](std::size_t part) {
                        const TCodePage page(pages.first);
                        const std::hash<std::string_view> hash;
                        for (std::size_t i = part * WordsPerPart; i < End(part); ++i) {
                            contextHashes[i] = hash(PoContext(page, *words_[i]));
                            nameHashes[i] = NameHash(*words_[i]);
                        }
                    });
        // The words whose names an earlier word has take a comment on that one's entry.
        // The names are kept by their hashes, so that a catalog of a large set need not
        // be in memory (figure 6); a hash that is found is checked against the name itself.
        const std::vector<std::uint32_t> firstOfName =
            FirstOfEach(nameHashes, threads, [this](std::size_t j, std::size_t i) {
                return words_[j]->Key == words_[i]->Key &&
                       words_[j]->Variable->Name == words_[i]->Variable->Name;
            });
        const std::vector<std::uint32_t> firstOfContext =
            FirstOfEach(contextHashes, threads, [&](std::size_t j, std::size_t i) {
                const TCodePage page(pages.first);
                return PoContext(page, *words_[j]) == PoContext(page, *words_[i]);
            });
        contextHashes = {};
        nameHashes = {};
        // By the first word of a name or context: the word whose entry has it, or -1.
        std::vector<std::int64_t> entryOfName(words_.size(), -1);
        std::vector<std::int64_t> entryOfContext(words_.size(), -1);
        repeated_.reserve(words_.size());
        for (std::size_t i = 0; i < words_.size(); ++i) {
            const TWordItem& word = *words_[i];
            std::int64_t first = entryOfName[firstOfName[i]];
            if (first < 0) {
                first = entryOfContext[firstOfContext[i]];
            }
            repeated_.push_back(first >= 0);
            if (first >= 0) {
                repeatComments_[words_[static_cast<std::size_t>(first)]] +=
                    "The key comes again at " + Where(word) +
                    "; this entry is for the first, the one Verbilo edits.\n";
                continue;
            }
            entryOfName[firstOfName[i]] = static_cast<std::int64_t>(i);
            entryOfContext[firstOfContext[i]] = static_cast<std::int64_t>(i);
        }
        localOf_.assign(words_.size(), nullptr);
        const TLocalVariables variables = LocalVariablesOf(english, local);
        ForEachPart(Parts(), threads, [&](std::size_t part) {
            TMatchFinder finder(variables);
            for (std::size_t i = part * WordsPerPart; i < End(part); ++i) {
                if (!repeated_[i]) {
                    localOf_[i] = finder.Find(*words_[i]);
                }
            }
        });
    }

    static constexpr std::size_t WordsPerPart = 4096;
    std::size_t Parts() const { return (words_.size() + WordsPerPart - 1) / WordsPerPart; }
    std::size_t End(std::size_t part) const {
        return std::min(words_.size(), (part + 1) * WordsPerPart);
    }

    // The entry of the word at place, with the code pages of the calling thread; false
    // for a word that has none.
    bool Make(std::size_t place, const TCodePage& englishPage, const TCodePage& localPage,
              TPoEntry& entry) const {
        const TWordItem& word = *words_[place];
        if (repeated_[place] || IsSettingWord(word, EncodingKey)) {
            return false;
        }
        entry = {};
        entry.Context = PoContext(englishPage, word);
        bool valid = true;
        entry.MsgId = WordText(englishPage, word, valid);
        entry.Comments = SettingComment(word);
        if (!valid) {
            entry.Comments += "The English text is not valid " + englishPage.Name() +
                              ": U+FFFD stands for the bytes that are not.\n";
        }
        const TWordItem* localWord = localOf_[place];
        if (!localWord) {
            entry.Comments += "Not in the local files; an upgrade adds it.\n";
        } else {
            entry.ReferenceFile = localWord->Variable->LangFile->FileName;
            entry.ReferenceLine = static_cast<std::size_t>(localWord->LineIndex) + 1;
            std::string text = WordText(localPage, *localWord, valid);
            if (!valid) {
                entry.Fuzzy = true;
                entry.Comments += "The local text is not valid " + localPage.Name() +
                                  ": U+FFFD stands for the bytes that are not.\n";
                entry.MsgStr = std::move(text);
            } else if (text != entry.MsgId) {
                entry.MsgStr = std::move(text);
            }
        }
        if (!repeatComments_.empty()) {
            if (const auto found = repeatComments_.find(&word); found != repeatComments_.end()) {
                entry.Comments += found->second;
            }
        }
        return true;
    }

private:
    std::vector<const TWordItem*> words_;   // English's, in set order
    std::vector<bool> repeated_;            // by place: an earlier word has its name
    std::vector<const TWordItem*> localOf_; // by place: FindMatch, of the words not repeated
    std::unordered_map<const TWordItem*, std::string> repeatComments_;
};

} // namespace

void ForEachPoEntry(const TLangFiles& english, const TLangFiles& local,
                    const std::function<void(TPoEntry&)>& take) {
    const TPoEntries entries(english, local, 1);
    TPoEntry entry;
    for (std::size_t part = 0; part < entries.Parts(); ++part) {
        for (std::size_t i = part * TPoEntries::WordsPerPart; i < entries.End(part); ++i) {
            if (entries.Make(i, english.CodePage(), local.CodePage(), entry)) {
                take(entry);
            }
        }
    }
}

void WritePoParts(const TLangFiles& english, const TLangFiles& local,
                  const std::function<void(const TPoEntry&, std::string&)>& write,
                  const std::function<void(const TPoPart&)>& take) {
    std::size_t words = 0;
    ForEachWord(english, [&words](const TVariableItem&, const TWordItem&) { ++words; });
    const std::size_t threads = ThreadsFor(words, TPoEntries::WordsPerPart);
    const std::pair<std::string, std::string> pages = CodePageNames(english, local);
    const TPoEntries entries(english, local, threads);
    MakeInOrder<TPoPart>(
        entries.Parts(), threads, 4 * threads,
        [&](std::size_t part) {
            const TCodePage englishPage(pages.first);
            const TCodePage localPage(pages.second);
            TPoPart made;
            TPoEntry entry;
            for (std::size_t i = part * TPoEntries::WordsPerPart; i < entries.End(part); ++i) {
                if (entries.Make(i, englishPage, localPage, entry)) {
                    ++made.Entries;
                    made.Translated += entry.MsgStr.empty() ? 0 : 1;
                    write(entry, made.Text);
                }
            }
            return made;
        },
        [&](std::size_t, const TPoPart& made) { take(made); });
}

TPoCatalog MakePoCatalog(const TLangFiles& english, const TLangFiles& local) {
    TPoCatalog catalog;
    catalog.Header = PoHeader(english, local);
    ForEachPoEntry(english, local,
                   [&catalog](TPoEntry& entry) { catalog.Entries.push_back(std::move(entry)); });
    return catalog;
}

std::string TPoImport::Summary() const {
    return std::to_string(Taken) + " taken, " + std::to_string(Unchanged) + " unchanged, " +
           std::to_string(Skipped) + " skipped, " + std::to_string(Untranslated) + " untranslated";
}

namespace {

// What one entry of a catalog brings, as far as it can be told without the entries
// before it: whether its context or its word came earlier is for the entries in order.
struct TEntryVerdict {
    enum class TKind : std::uint8_t {
        Plural,
        NulByte,
        Untranslated,
        Unknown,   // no English word has the context
        Skipped,   // for Reason
        Fuzzy,     // skipped for being fuzzy
        Stale,     // skipped for an English text since changed
        Unchanged, // the word's text already
        Taken,     // Value, and the log line Taken
    };
    TKind Kind = TKind::Untranslated;
    std::ptrdiff_t English = -1; // the place of the context's word in the index of contexts
    TWordItem* Word = nullptr;
    bool Stale = false; // of a Taken entry: made for another English text
    std::string Reason;
    std::string Value;
    std::string Taken;
};

// The English words by the context an export gives them, the first of a context winning
// as in the export, each with its local word (FindMatch).
struct TContextIndex {
    explicit TContextIndex(std::size_t words) : ByContext(words) {}
    TWordsByHash ByContext;
    std::vector<TWordItem*> LocalOf; // by place in ByContext
};

TContextIndex IndexContexts(const TLangFiles& english, const TLangFiles& local,
                            std::size_t threads) {
    const std::pair<std::string, std::string> pages = CodePageNames(english, local);
    std::vector<const TWordItem*> words;
    ForEachWord(english,
                [&words](const TVariableItem&, const TWordItem& word) { words.push_back(&word); });
    // The contexts are made on several threads, each with a converter of its own.
    std::vector<std::size_t> hashes(words.size());
    constexpr std::size_t WordsPerPart = std::size_t(1) << 14;
    ForEachPart((words.size() + WordsPerPart - 1) / WordsPerPart, threads, [&](std::size_t part) {
        const TCodePage page(pages.first);
        const std::hash<std::string_view> hash;
        const std::size_t end = std::min(words.size(), (part + 1) * WordsPerPart);
        for (std::size_t i = part * WordsPerPart; i < end; ++i) {
            hashes[i] = hash(PoContext(page, *words[i]));
        }
    });
    const std::vector<std::uint32_t> firstOfContext =
        FirstOfEach(hashes, threads, [&](std::size_t j, std::size_t i) {
            const TCodePage page(pages.first);
            return PoContext(page, *words[j]) == PoContext(page, *words[i]);
        });
    std::vector<TWordItem*> localOf(words.size());
    const TLocalVariables variables = LocalVariablesOf(english, local);
    ForEachPart((words.size() + WordsPerPart - 1) / WordsPerPart, threads, [&](std::size_t part) {
        TMatchFinder finder(variables);
        const std::size_t end = std::min(words.size(), (part + 1) * WordsPerPart);
        for (std::size_t i = part * WordsPerPart; i < end; ++i) {
            if (firstOfContext[i] == i) {
                localOf[i] = finder.Find(*words[i]);
            }
        }
    });
    TContextIndex index(words.size());
    index.LocalOf.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (const std::size_t ahead = i + TWordsByHash::PrefetchAhead; ahead < words.size()) {
            index.ByContext.Prefetch(hashes[ahead]);
        }
        if (firstOfContext[i] == i) {
            index.ByContext.Add(hashes[i], words[i]);
            index.LocalOf.push_back(localOf[i]);
        }
    }
    return index;
}

// The verdict on entry, with the code pages of this thread.
TEntryVerdict VerdictOn(const TPoEntry& entry, const TContextIndex& index,
                        const TCodePage& englishPage, const TCodePage& localPage, bool fuzzy) {
    using TKind = TEntryVerdict::TKind;
    TEntryVerdict verdict;
    auto skip = [&verdict](TKind kind, std::string reason = {}) {
        verdict.Kind = kind;
        verdict.Reason = std::move(reason);
        return std::move(verdict);
    };
    if (entry.Plural) {
        return skip(TKind::Plural);
    }
    if (entry.NulByte) {
        return skip(TKind::NulByte);
    }
    if (entry.MsgStr.empty()) {
        return skip(TKind::Untranslated);
    }
    verdict.English = index.ByContext.Find(
        std::hash<std::string_view>()(entry.Context),
        [&](const TWordItem& other) { return IsPoContext(englishPage, other, entry.Context); });
    if (verdict.English < 0) {
        return skip(TKind::Unknown);
    }
    const TWordItem& englishWord = *index.ByContext.Word(verdict.English);
    TWordItem* word = index.LocalOf[static_cast<std::size_t>(verdict.English)];
    verdict.Word = word;
    if (!word) {
        return skip(TKind::Skipped, "not in the local files (an upgrade adds it)");
    }
    if (word->ReadOnly) {
        return skip(TKind::Skipped,
                    IsWholeTextWord(*word)
                        ? "read-only: " + word->Variable->LangFile->ReadOnlyReason
                        : "read-only: a double-quoted string on its line holds an apostrophe");
    }
    // Compared as text, so that a value the file writes "a\\b" is not rewritten "a\b".
    if (entry.MsgStr == WordText(localPage, *word)) {
        return skip(TKind::Unchanged);
    }
    if (entry.Fuzzy && !fuzzy) {
        return skip(TKind::Fuzzy);
    }
    const bool stale = entry.MsgId != WordText(englishPage, englishWord);
    if (stale && !fuzzy) {
        return skip(TKind::Stale);
    }
    if (!IsValidUtf8(entry.MsgStr)) {
        return skip(TKind::Skipped, "the translation is not valid UTF-8");
    }
    if (const std::string control = ControlCharacterIn(entry.MsgStr); !control.empty()) {
        return skip(TKind::Skipped, "the translation holds the control character " + control);
    }
    if (std::string refusal = SettingRefusal(englishWord, entry.MsgStr); !refusal.empty()) {
        return skip(TKind::Skipped, std::move(refusal));
    }
    try {
        verdict.Value = WordValue(localPage, *word, entry.MsgStr);
    } catch (const EEncodingError& e) {
        return skip(TKind::Skipped, e.what());
    }
    if (std::string reason = UnsafeValueReason(*word, verdict.Value); !reason.empty()) {
        verdict.Value.clear();
        return skip(TKind::Skipped, std::move(reason));
    }
    verdict.Kind = TKind::Taken;
    verdict.Stale = stale;
    verdict.Taken = "Taken: " +
                    Utf8().Encode(localPage.Decode(
                        ReportLine(*word->Variable->LangFile, *word->Variable, *word))) +
                    (stale ? std::string(" (") + StaleReason + ")" : std::string());
    return verdict;
}

// Words once each, by their address: one block of slots, open addressing.
class TWordSet {
public:
    // False when word was in the set already.
    bool Insert(const TWordItem* word) {
        if (2 * (count_ + 1) > slots_.size()) {
            std::vector<const TWordItem*> old(std::max<std::size_t>(64, 2 * slots_.size()));
            old.swap(slots_);
            for (const TWordItem* w : old) {
                if (w) {
                    *Slot(w) = w;
                }
            }
        }
        const TWordItem** slot = Slot(word);
        if (*slot) {
            return false;
        }
        *slot = word;
        ++count_;
        return true;
    }

private:
    const TWordItem** Slot(const TWordItem* word) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = std::hash<const TWordItem*>()(word) * 0x9E3779B97F4A7C15ull >> 20 & mask;
        while (slots_[i] && slots_[i] != word) {
            i = (i + 1) & mask;
        }
        return &slots_[i];
    }
    std::vector<const TWordItem*> slots_;
    std::size_t count_ = 0;
};

} // namespace

TPoImport PlanPoImport(const TLangFiles& english, const TLangFiles& local,
                       const TPoCatalog& catalog, bool fuzzy) {
    // import-po must take at most twice its save (benchmark figure 6): the entries of a
    // large catalog are weighed on several threads, then taken in order on this one.
    const std::size_t threads = ThreadsFor(catalog.Entries.size(), 4096);
    const std::pair<std::string, std::string> pages = CodePageNames(english, local);
    TContextIndex index = IndexContexts(english, local, threads);

    using TKind = TEntryVerdict::TKind;
    TPoImport import;
    // The contexts met so far: of a word, its slot's mark; unknown ones here.
    std::unordered_set<std::string_view> seenUnknown;
    TWordSet changed;
    auto skip = [&import](const TPoEntry& entry, std::string_view reason) {
        ++import.Skipped;
        import.Log.push_back("Skipped: " + entry.Context + ": " + std::string(reason));
    };
    // A block of entries at a time, so that only its verdicts are held.
    constexpr std::size_t EntriesPerPart = 2048;
    const std::size_t entriesPerBlock = EntriesPerPart * 16 * threads;
    std::vector<TEntryVerdict> verdicts;
    for (std::size_t block = 0; block < catalog.Entries.size(); block += entriesPerBlock) {
        const std::size_t blockEnd = std::min(catalog.Entries.size(), block + entriesPerBlock);
        verdicts.assign(blockEnd - block, {});
        ForEachPart((verdicts.size() + EntriesPerPart - 1) / EntriesPerPart, threads,
                    [&](std::size_t part) {
                        const TCodePage englishPage(pages.first);
                        const TCodePage localPage(pages.second);
                        const std::size_t end =
                            std::min(verdicts.size(), (part + 1) * EntriesPerPart);
                        for (std::size_t i = part * EntriesPerPart; i < end; ++i) {
                            verdicts[i] = VerdictOn(catalog.Entries[block + i], index, englishPage,
                                                    localPage, fuzzy);
                        }
                    });
        for (std::size_t i = 0; i < verdicts.size(); ++i) {
            const TPoEntry& entry = catalog.Entries[block + i];
            TEntryVerdict& verdict = verdicts[i];
            switch (verdict.Kind) {
            case TKind::Plural:
                skip(entry, "a plural entry: a language file holds one text a word");
                continue;
            case TKind::NulByte:
                skip(entry, "the entry holds a NUL byte");
                continue;
            case TKind::Untranslated:
                ++import.Untranslated;
                continue;
            default:
                break;
            }
            if (verdict.English >= 0 ? index.ByContext.Mark(verdict.English)
                                     : !seenUnknown.insert(entry.Context).second) {
                skip(entry, "the context comes again in the PO file");
                continue;
            }
            switch (verdict.Kind) {
            case TKind::Unknown:
                skip(entry, "unknown context");
                continue;
            case TKind::Skipped:
                skip(entry, verdict.Reason);
                continue;
            case TKind::Unchanged:
                ++import.Unchanged;
                continue;
            case TKind::Fuzzy:
                ++import.Fuzzy;
                skip(entry, "fuzzy");
                continue;
            case TKind::Stale:
                ++import.Stale;
                skip(entry, StaleReason);
                continue;
            default:
                break;
            }
            TWordItem* word = verdict.Word;
            if (!changed.Insert(word)) {
                skip(entry, "another entry of the PO file sets this word");
                continue;
            }
            ++import.Taken;
            import.Log.push_back(std::move(verdict.Taken));
            if (verdict.Stale) {
                import.Findings.push_back({word->Variable->LangFile->FileName, word->LineIndex + 1,
                                           word->Variable->Name, word->Key.str(),
                                           CheckName::EnglishChanged, StaleReason, word});
            }
            import.Changes.push_back({word, std::move(verdict.Value)});
        }
    }
    // Findings go in set order, as checks find them.
    std::unordered_map<std::string_view, std::size_t> filePlace;
    for (const TLangFile* file : local) {
        filePlace.try_emplace(file->FileName, filePlace.size());
    }
    std::stable_sort(import.Findings.begin(), import.Findings.end(),
                     [&](const TFinding& a, const TFinding& b) {
                         return std::pair(filePlace[a.FileName], a.Line) <
                                std::pair(filePlace[b.FileName], b.Line);
                     });
    return import;
}

void ApplyPoImport(const TPoImport& import) {
    for (const TPoImport::TChange& change : import.Changes) {
        change.Word->SetValue(change.Value);
    }
}

} // namespace MyParser
