#include "AsciiCase.h"
#include "LangFiles.h"
#include "Parallel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

namespace MyParser {

namespace {

// A value longer than this is searched piece by piece, each piece within what one
// conversion takes.
constexpr std::size_t PieceBytes = std::size_t(64) << 20;

// A place at or a little before at where a long value may be cut: before a byte below
// 0x40, which is a character of its own in UTF-8 and in the usual single- and double-byte
// code pages (no trail byte is below 0x40); at itself when there is none near.
std::size_t CutNear(std::string_view bytes, std::size_t at) {
    for (std::size_t i = at; i > 0 && at - i < 4096; --i) {
        if (static_cast<unsigned char>(bytes[i]) < 0x40) {
            return i;
        }
    }
    return at;
}

// Whether value, decoded and in capitals, holds the capitals of match's text.
bool HoldsText(const TTextMatcher& match, std::string_view value) {
    if (value.size() <= PieceBytes) {
        return match.Contains(value);
    }
    // The pieces overlap by the bytes that the wanted text can take, so that a hit across
    // a cut lies whole in one of them.
    const std::size_t overlap = match.Wanted().size() * 4 + 16;
    for (std::size_t start = 0;;) {
        const std::size_t end =
            start + PieceBytes >= value.size() ? value.size() : CutNear(value, start + PieceBytes);
        if (match.Contains(value.substr(start, end - start))) {
            return true;
        }
        if (end == value.size()) {
            return false;
        }
        start = std::max(start + PieceBytes / 2, CutNear(value, end - std::min(end, overlap)));
    }
}

// Whether word's value holds match's text: the test of every value search.
bool ValueHolds(const TTextMatcher& match, const TWordItem& word) {
    return !word.Value.empty() && HoldsText(match, word.Value);
}

// Benchmark figure (4) needs these threads: verbilo-cli find must keep within 1.5 times
// grep -ric over the same files, and matching every value on one thread took longer than
// loading the folder on several.
constexpr int WordsPerPart = 8192;
constexpr std::size_t PartsPerThread = 2;
constexpr std::size_t MaxSearchThreads = 8;

// The table of capitals of codePage, kept by this thread, whose code pages it was made
// with; other threads may read it. A table decodes every pair of bytes when it is made, half a
// millisecond: made for each set, it cost the search of a set of a thousand words more than its
// words did (benchmark figure 4 keeps the time per word within twice over the sizes).
std::shared_ptr<const TCaseTable> CaseTableOf(const TCodePage& codePage) {
    struct TPageTable {
        explicit TPageTable(const std::string& name) : Page(name), Table(Page) {}
        TCodePage Page;
        TCaseTable Table;
    };
    thread_local std::unordered_map<std::string, std::shared_ptr<TPageTable>> tables;
    std::shared_ptr<TPageTable>& slot = tables[codePage.Name()];
    if (!slot) {
        slot = std::make_shared<TPageTable>(codePage.Name());
    }
    return std::shared_ptr<const TCaseTable>(slot, &slot->Table);
}

} // namespace

void TLangFiles::BuildWordIndex() {
    if (WordIndex) {
        return;
    }
    WordIndex = std::make_unique<TWordList>(false);
    for (const TLangFile* file : *this) {
        for (const TVariableItem* variable : file->Variables) {
            for (TWordItem* word : *variable) {
                WordIndex->Add(word);
            }
        }
    }
}

TWordItem* TLangFiles::FindKey(std::string_view key) {
    BuildWordIndex();
    const auto found = std::find_if(WordIndex->begin(), WordIndex->end(), [&](TWordItem* word) {
        return EqualAsciiNoCase(word->Key, key);
    });
    return found != WordIndex->end() ? *found : nullptr;
}

TWordItem* TLangFiles::FindValue(std::int32_t start, std::string_view text) {
    BuildWordIndex();
    if (text.empty() || start > WordIndex->Count() - 1) {
        return nullptr;
    }
    // Comparing decoded characters, not bytes, keeps a hit from starting inside a
    // character of a double-byte code page. The matcher compares most values through a
    // table of capitals instead of decoding them: find must keep within 1.5 times
    // grep -ric over the same files (benchmark figure 4).
    if (std::shared_ptr<const TCaseTable> table = CaseTableOf(CodePage()); table != caseTable_) {
        caseTable_ = std::move(table);
        valueMatch_.reset();
    }
    if (!valueMatch_ || valueMatchText_ != text) {
        valueMatch_ = std::make_unique<TTextMatcher>(*caseTable_, text);
        valueMatchText_ = text;
    }
    for (int i = std::max<std::int32_t>(start, 0); i < WordIndex->Count(); ++i) {
        TWordItem* word = (*WordIndex)[i];
        if (ValueHolds(*valueMatch_, *word)) {
            FoundIndex = i;
            return word;
        }
    }
    return nullptr;
}

std::vector<TWordItem*> TLangFiles::FindAllValues(std::string_view text) const {
    if (text.empty()) {
        return {};
    }
    // The words in the order of the word index, file by file, in parts of about
    // WordsPerPart words: pieces of variables, a long variable cut into several.
    struct TPiece {
        const TVariableItem* Variable;
        int Begin;
        int End;
    };
    std::vector<TPiece> pieces;
    std::vector<std::size_t> partStarts = {0};
    int wordsInPart = 0;
    for (const TLangFile* file : *this) {
        for (const TVariableItem* variable : file->Variables) {
            for (int begin = 0; begin < variable->Count(); begin += WordsPerPart) {
                const int end = std::min(variable->Count(), begin + WordsPerPart);
                pieces.push_back({variable, begin, end});
                wordsInPart += end - begin;
                if (wordsInPart >= WordsPerPart) {
                    partStarts.push_back(pieces.size());
                    wordsInPart = 0;
                }
            }
        }
    }
    if (partStarts.back() != pieces.size()) {
        partStarts.push_back(pieces.size());
    }
    const std::size_t parts = partStarts.size() - 1;
    // Made on this thread, whose tables are kept, and only read by the others.
    const std::shared_ptr<const TCaseTable> table = CaseTableOf(CodePage());
    std::vector<std::vector<TWordItem*>> hitsOfPart(parts);
    ForEachPart(parts, ThreadsFor(parts, PartsPerThread, MaxSearchThreads), [&](std::size_t part) {
        const TTextMatcher match(*table, text);
        for (std::size_t p = partStarts[part]; p < partStarts[part + 1]; ++p) {
            for (int i = pieces[p].Begin; i < pieces[p].End; ++i) {
                TWordItem* word = (*pieces[p].Variable)[i];
                if (ValueHolds(match, *word)) {
                    hitsOfPart[part].push_back(word);
                }
            }
        }
    });
    std::size_t count = 0;
    for (const std::vector<TWordItem*>& some : hitsOfPart) {
        count += some.size();
    }
    std::vector<TWordItem*> hits;
    hits.reserve(count);
    for (const std::vector<TWordItem*>& some : hitsOfPart) {
        hits.insert(hits.end(), some.begin(), some.end());
    }
    return hits;
}

TWordItem* TLangFiles::FindFirstValue(std::string_view text) {
    return FindValue(0, text);
}

TWordItem* TLangFiles::FindNextValue(std::string_view text) {
    return FindValue(FoundIndex + 1, text);
}

} // namespace MyParser
