/*
 * Names and derives the state bits of a word, and lays an English and a local set out as one list
 * of rows. The constructor walks the English set first, numbering its words and noting those that
 * find no local partner, then the local set, storing for each word the number of its English
 * partner. The look-ups turn a row back into words through the two word indexes, so both sets must
 * outlive the rows.
 */
#include "Translation.h"

#include "Checks.h"
#include "WordPairing.h"
#include "WordParts.h"

#include <bit>
#include <unordered_map>

namespace MyParser {

namespace {

// Indexed by bit number, so the order must follow the values in WordState: Problem is 16, bit 4,
// and so the fifth name.
constexpr std::string_view StateNames[] = {"Missing",    "Deprecated", "Untranslated",
                                           "Translated", "Problem",    "Modified"};

} // namespace

// Zero and combined states fail the single-bit test; 64 passes it but is bit 6, past the last
// name, so it gives an empty name too.
std::string_view WordStateName(TWordStates state) {
    const auto bit = static_cast<std::size_t>(std::countr_zero(state));
    return std::has_single_bit(state) && bit < std::size(StateNames) ? StateNames[bit]
                                                                     : std::string_view();
}

std::string WordStateNames(TWordStates states, std::string_view separator) {
    std::string names;
    for (std::size_t bit = 0; bit < std::size(StateNames); ++bit) {
        if (states & (1u << bit)) {
            names += names.empty() ? "" : separator;
            names += StateNames[bit];
        }
    }
    return names;
}

TWordStates StatesOf(const TWordItem* local, const TWordItem* english, bool untranslated,
                     bool problem) {
    if (!local) {
        return WordState::Missing;
    }
    // Deprecated, Untranslated and Translated exclude one another; Problem and Modified are added
    // to whichever holds. A modified translated word gives 8 + 32 = 40.
    TWordStates states = WordState::Deprecated;
    if (english) {
        states = untranslated ? WordState::Untranslated : WordState::Translated;
    }
    if (problem) {
        states |= WordState::Problem;
    }
    if (local->Modified) {
        states |= WordState::Modified;
    }
    return states;
}

TTranslationRows::TTranslationRows(TLangFiles& english, TLangFiles& local) {
    english.BuildWordIndex();
    local.BuildWordIndex();
    english_ = english.WordIndex.get();
    local_ = local.WordIndex.get();

    // The place in the English word index of each English variable's first word; the
    // places of the English words that local lacks.
    std::unordered_map<const TVariableItem*, std::uint32_t> firstOf;
    // The places of the words of WholeText files, which the variable that a look-up by
    // name answers lists from many files.
    std::unordered_map<const TWordItem*, std::uint32_t> wholeTextPlaces;
    // Counts every English word in set order, so it must advance in step with the English word
    // index, paired or not.
    std::uint32_t place = 0;
    for (const TLangFile* file : english) {
        for (const TVariableItem* variable : file->Variables) {
            firstOf.emplace(variable, place);
            for (int i = 0; file->IsWholeText() && i < variable->Count(); ++i) {
                wholeTextPlaces.emplace((*variable)[i], place + static_cast<std::uint32_t>(i));
            }
            for (const int paired :
                 PairedPlaces(*variable, local.FindVariable(variable->Name), TWorkSplit())) {
                if (paired < 0) {
                    missing_.push_back(place);
                }
                ++place;
            }
        }
    }

    englishOf_.reserve(static_cast<std::size_t>(local_->Count()));
    for (const TLangFile* file : local) {
        for (const TVariableItem* variable : file->Variables) {
            const TVariableItem* en = english.FindVariable(variable->Name);
            // Such a variable belongs to no single file and is not in firstOf; its words may lie
            // apart in the index, so each is looked up by its own address.
            if (en && !en->OwnsObjects()) {
                for (const int paired : PairedPlaces(*variable, en, TWorkSplit())) {
                    englishOf_.push_back(paired < 0 ? None : wholeTextPlaces.at((*en)[paired]));
                }
                continue;
            }
            // The words of an ordinary variable are consecutive in the index: with its first at
            // 120, paired 3 gives place 123.
            const std::uint32_t first = en ? firstOf.at(en) : 0;
            for (const int paired : PairedPlaces(*variable, en, TWorkSplit())) {
                englishOf_.push_back(paired < 0 ? None
                                                : first + static_cast<std::uint32_t>(paired));
            }
        }
    }
}

const TWordItem* TTranslationRows::Local(int row) const {
    return row < LocalCount() ? (*local_)[row] : nullptr;
}

// The row must be from 0 to Count() - 1. With 10 local rows, row 11 reads missing_[1].
const TWordItem* TTranslationRows::English(int row) const {
    const auto i = static_cast<std::size_t>(row);
    const std::uint32_t place =
        i < englishOf_.size() ? englishOf_[i] : missing_[i - englishOf_.size()];
    return place == None ? nullptr : (*english_)[static_cast<int>(place)];
}

std::size_t TTranslationRows::MemoryBytes() const {
    return (englishOf_.capacity() + missing_.capacity()) * sizeof(std::uint32_t);
}

} // namespace MyParser
