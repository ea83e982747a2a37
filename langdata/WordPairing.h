#pragma once

#include "LangFile.h"

#include <algorithm>
#include <vector>

namespace MyParser {

// The pairing of a variable's words with the words of another set's variable of that
// name (English, or an old translation): the n-th word of a key with the n-th word of
// that key there. A word that is the first of its key (nearly all are) pairs with the
// first match; the counting starts only in a variable where a key comes again.
class TWordPairing {
public:
    TWordPairing(const TVariableItem& variable, const TVariableItem* other)
        : variable_(variable), other_(other) {}

    // The counterpart of (*variable)[index], the words asked for in order.
    const TWordItem* CounterpartOf(int index) {
        const int place = PlaceOf(index);
        return place >= 0 ? (*other_)[place] : nullptr;
    }

    // The place of that word in the other variable, or -1.
    int PlaceOf(int index) {
        const TWordItem& word = *variable_[index];
        if (!other_) {
            return -1;
        }
        if (!counting_ && variable_.FindWord(word.Key) == &word) {
            return other_->IndexOfKey(word.Key);
        }
        if (!counting_) {
            StartCounting(index);
        }
        return Next(word);
    }

private:
    static constexpr int Unset = -2;

    // Chains each other word to the next other word of its key, and takes the words
    // before index through their pairings.
    void StartCounting(int index) {
        counting_ = true;
        const auto otherCount = static_cast<std::size_t>(other_->Count());
        nextOfKey_.assign(otherCount, -1);
        std::vector<int> lastOfKey(otherCount, -1);
        for (int j = 0; j < other_->Count(); ++j) {
            const auto first = static_cast<std::size_t>(other_->IndexOfKey((*other_)[j]->Key));
            if (lastOfKey[first] >= 0) {
                nextOfKey_[static_cast<std::size_t>(lastOfKey[first])] = j;
            }
            lastOfKey[first] = j;
        }
        pairOfKey_.assign(static_cast<std::size_t>(variable_.Count()), Unset);
        for (int i = 0; i < index; ++i) {
            Next(*variable_[i]);
        }
    }

    // The place of the other word that word pairs with, the words of the variable taken
    // in order: the one after the other word that the last word of its key paired with.
    int Next(const TWordItem& word) {
        int& pair = pairOfKey_[static_cast<std::size_t>(variable_.IndexOfKey(word.Key))];
        if (pair == Unset) {
            pair = other_->IndexOfKey(word.Key);
        }
        if (pair < 0) {
            return -1;
        }
        const int place = pair;
        pair = nextOfKey_[static_cast<std::size_t>(pair)];
        return place;
    }

    const TVariableItem& variable_;
    const TVariableItem* other_;
    bool counting_ = false;
    // By other place: the place of the next other word of the same key, or -1.
    std::vector<int> nextOfKey_;
    // By the place of the first local word of a key: the other place that the next
    // word of that key pairs with, -1 for none, Unset before the first.
    std::vector<int> pairOfKey_;
};

// The counterpart that a TWordPairing of word's variable with other gives word, for one
// word alone; or none.
inline const TWordItem* CounterpartOf(const TWordItem& word, const TVariableItem* other) {
    const TVariableItem* variable = word.Variable;
    if (!variable || !other) {
        return nullptr;
    }
    // The first word of its key, as nearly every word is, pairs with the first match.
    if (variable->FindWord(word.Key) == &word) {
        return other->FindWord(word.Key);
    }
    const std::span<TWordItem* const> words = variable->Items();
    const auto index = std::find(words.begin(), words.end(), &word) - words.begin();
    return TWordPairing(*variable, other).CounterpartOf(static_cast<int>(index));
}

// For each word of variable in order, the place in other of its counterpart, or -1;
// all -1 without other.
inline std::vector<int> PairedPlaces(const TVariableItem& variable, const TVariableItem* other) {
    std::vector<int> places(static_cast<std::size_t>(variable.Count()));
    TWordPairing pairing(variable, other);
    for (int i = 0; i < variable.Count(); ++i) {
        places[static_cast<std::size_t>(i)] = pairing.PlaceOf(i);
    }
    return places;
}

// The place of word among the words of its key in its variable, counting from 0, as
// the pairing counts them.
inline int KeyOrdinal(const TWordItem& word) {
    const TVariableItem* variable = word.Variable;
    if (!variable || variable->FindWord(word.Key) == &word) {
        return 0;
    }
    const std::span<TWordItem* const> words = variable->Items();
    const auto at = std::find(words.begin(), words.end(), &word);
    return static_cast<int>(
        std::count_if(words.begin(), at, [&](const TWordItem* w) { return w->Key == word.Key; }));
}

} // namespace MyParser
