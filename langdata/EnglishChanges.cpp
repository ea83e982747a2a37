/*
 * Compares a translation with two English sets, the one it was made against and the present one,
 * and shows texts that differ. EnglishChanged and RenamedFrom hold the two basic tests, a text
 * altered under its key and a text moved to a new key. The set-wide passes and the single-word
 * query pair words by position through WordPairing and then apply those tests. WordDifference and
 * Shortened work on plain text and need no set.
 */
#include "EnglishChanges.h"

#include "WordPairing.h"

#include <algorithm>

namespace MyParser {

bool EnglishChanged(const TWordItem& word, const TWordItem* en, const TWordItem* previous) {
    return en && previous && en->Value != previous->Value && word.Value != en->Value;
}

bool ReportChangedEnglish(const TLangFiles& previousEnglish, const TLangFiles& english,
                          const TLangFiles& local, TLog& log) {
    bool result = true;
    for (const TLangFile* file : local) {
        for (const TVariableItem* variable : file->Variables) {
            const TVariableItem* en = english.FindVariable(variable->Name);
            const TVariableItem* previous = previousEnglish.FindVariable(variable->Name);
            // A variable that either English set lacks gives nothing to compare, so its words are
            // passed over without a report.
            if (!en || !previous) {
                continue;
            }
            // Both pairings start from the local variable, so index i means the same local word in
            // each.
            TWordPairing enPairing(*variable, en);
            TWordPairing previousPairing(*variable, previous);
            for (int i = 0; i < variable->Count(); ++i) {
                const TWordItem* word = (*variable)[i];
                const TWordItem* enWord = enPairing.CounterpartOf(i);
                if (EnglishChanged(*word, enWord, previousPairing.CounterpartOf(i))) {
                    log.push_back(ReportLine(*file, *variable, *word));
                    result = false;
                }
            }
        }
    }
    return result;
}

const TWordItem* RenamedFrom(const TVariableItem* previousVariable,
                             const TVariableItem& englishVariable, const TWordItem& en) {
    // A key that the previous English already had is not new, so it cannot be the result of a
    // rename.
    if (!previousVariable || previousVariable->FindWord(en.Key)) {
        return nullptr;
    }
    // With old_key=>"Save" before and new_key=>"Save" now, old_key is returned only if English has
    // dropped it; while it remains, the equal texts are just two keys that read alike.
    for (const TWordItem* previous : *previousVariable) {
        if (previous->Value == en.Value && !englishVariable.FindWord(previous->Key)) {
            return previous;
        }
    }
    return nullptr;
}

bool CarryByEnglishText(TLangFiles& newFiles, const TLangFiles& oldFiles,
                        const TLangFiles& previousEnglish, const TLangFiles& english,
                        std::vector<std::string>& log) {
    bool result = true;
    for (const TLangFile* file : newFiles) {
        for (const TVariableItem* variable : file->Variables) {
            const TVariableItem* old = oldFiles.FindVariable(variable->Name);
            const TVariableItem* en = english.FindVariable(variable->Name);
            const TVariableItem* previous = previousEnglish.FindVariable(variable->Name);
            if (!old || !en || !previous) {
                continue;
            }
            TWordPairing oldPairing(*variable, old);
            TWordPairing enPairing(*variable, en);
            for (int i = 0; i < variable->Count(); ++i) {
                TWordItem* word = (*variable)[i];
                const TWordItem* oldCounterpart = oldPairing.CounterpartOf(i);
                const TWordItem* enWord = enPairing.CounterpartOf(i);
                // Only gaps are filled: a word that the old set can pair keeps its value, and one
                // without English has no text to search by.
                if (oldCounterpart || !enWord) {
                    continue;
                }
                const TWordItem* from = RenamedFrom(previous, *en, *enWord);
                const TWordItem* oldWord = from ? old->FindWord(from->Key) : nullptr;
                // A read-only word is skipped without a log line and leaves the result as it was.
                if (oldWord && !word->ReadOnly) {
                    word->SetValue(oldWord->Value);
                    log.push_back(ReportLine(*file, *variable, *word));
                    result = false;
                }
            }
        }
    }
    return result;
}

const TWordItem* EnglishCounterpart(const TLangFiles& english, const TWordItem& word) {
    return word.Variable ? CounterpartOf(word, english.FindVariable(word.Variable->Name))
                         : nullptr;
}

TEnglishChange EnglishChangeOf(const TLangFiles& english, const TLangFiles& previousEnglish,
                               const TWordItem& word) {
    TEnglishChange change;
    const TWordItem* en = EnglishCounterpart(english, word);
    // This comes before the rename search too, so a word equal to the present English yields an
    // empty change even if its key is new.
    if (!en || word.Value == en->Value) {
        return change;
    }
    // A previous counterpart settles the answer, changed or not; renames are looked for only when
    // there is none.
    if (const TWordItem* previous = EnglishCounterpart(previousEnglish, word)) {
        if (EnglishChanged(word, en, previous)) {
            change.English = en;
            change.Previous = previous;
        }
        return change;
    }
    if (const TWordItem* from =
            RenamedFrom(previousEnglish.FindVariable(en->Variable->Name), *en->Variable, *en)) {
        change.English = en;
        change.Previous = from;
        change.Renamed = true;
    }
    return change;
}

namespace {

// text cut after each run of spaces, so that each piece is a word with its spaces.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cut falls after the last space of a run, so "a  b" gives "a  " and "b", and leading
        // spaces form a piece of their own. The pieces are views into text and together make up
        // all of it.
        if (isSpace(text[i]) && (i + 1 == text.size() || !isSpace(text[i + 1]))) {
            words.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size()) {
        words.push_back(text.substr(start));
    }
    return words;
}

// A word compared without the spaces after it.
std::string_view Bare(std::string_view word) {
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) {
        word.remove_suffix(1);
    }
    return word;
}

} // namespace

std::vector<TDiffPart> WordDifference(std::string_view before, std::string_view after) {
    const std::vector<std::string_view> a = Words(before);
    const std::vector<std::string_view> b = Words(after);
    std::vector<TDiffPart> parts;
    // Joins neighbours of one kind, so two parts in a row never share a Kind.
    auto add = [&parts](TDiffPart::TKind kind, std::string_view text) {
        if (!parts.empty() && parts.back().Kind == kind) {
            parts.back().Text.append(text);
        } else {
            parts.push_back({kind, std::string(text)});
        }
    };
    // English texts are a sentence or a paragraph; a longer one is shown as replaced
    // rather than compared in time and memory that grow with the square of its words.
    constexpr std::size_t MaxWords = 2000;
    // The limit also keeps every count within the table's 16-bit cells.
    if (a.size() > MaxWords || b.size() > MaxWords) {
        add(TDiffPart::Removed, before);
        add(TDiffPart::Added, after);
        return parts;
    }
    // The longest common run of words, from the end, then walked from the start.
    const std::size_t n = a.size(), m = b.size();
    // Cell (i, j) holds how many words a from i and b from j can share in order, not necessarily
    // side by side. The extra zero row and column stand for the end of a text, so i + 1 and j + 1
    // stay in bounds.
    std::vector<std::uint16_t> common((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& {
        return common[i * (m + 1) + j];
    };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            at(i, j) = Bare(a[i]) == Bare(b[j]) ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                                : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    std::size_t i = 0, j = 0;
    // "Open file" against "Close file" ties at the first words, 1 and 1, and a tie takes the
    // removal first: Removed "Open ", Added "Close ", Same "file".
    while (i < n || j < m) {
        if (i < n && j < m && Bare(a[i]) == Bare(b[j])) {
            // The piece comes from after, so a change in spacing alone shows as Same, with the new
            // spacing.
            add(TDiffPart::Same, b[j]);
            ++i;
            ++j;
        } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
            add(TDiffPart::Removed, a[i++]);
        } else {
            add(TDiffPart::Added, b[j++]);
        }
    }
    return parts;
}

std::string Shortened(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    // text[end] is the first byte dropped; if it continues a character, the cut moves back to that
    // character's start. "aé" is three bytes, so limit 2 gives "a...": the dots come on top of the
    // limit.
    std::size_t end = limit;
    // A UTF-8 continuation byte cannot start a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(text.substr(0, end)) + "...";
}

} // namespace MyParser
