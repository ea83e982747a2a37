#include "WordParts.h"

#include "WordPairing.h"

namespace MyParser {

namespace {

// For each word of variable, the place of the first word of its key there, and for
// those that are the first, the place of their key in other (with other): on threads,
// each with its own guesses of the indexes.
void FirstPlaces(const TVariableItem& variable, const TVariableItem* other,
                 const TWorkSplit& split, std::vector<int>& firsts, std::vector<int>* inOther) {
    const auto count = static_cast<std::size_t>(variable.Count());
    const std::size_t most = std::max<std::size_t>(1, split.WordsPerPart);
    const std::size_t parts = (count + most - 1) / most;
    firsts.resize(count);
    if (other) {
        inOther->resize(count);
    }
    ForEachPart(parts, split.Threads(parts), [&](std::size_t part) {
        std::size_t own = SIZE_MAX, theirs = SIZE_MAX;
        for (std::size_t i = part * most; i < std::min(count, (part + 1) * most); ++i) {
            const std::string_view key = variable[static_cast<int>(i)]->Key.view();
            firsts[i] = variable.IndexOfKey(key, own);
            if (other) {
                (*inOther)[i] =
                    firsts[i] == static_cast<int>(i) ? other->IndexOfKey(key, theirs) : -1;
            }
        }
    });
}

} // namespace

std::vector<int> PairedPlacesOnThreads(const TVariableItem& variable, const TVariableItem* other,
                                       const TWorkSplit& split) {
    std::vector<int> places(static_cast<std::size_t>(variable.Count()), -1);
    if (!other) {
        return places;
    }
    // Built here, so that the threads only read them.
    variable.IndexOfKey({});
    other->IndexOfKey({});
    std::vector<int> firsts, inOther;
    FirstPlaces(variable, other, split, firsts, &inOther);
    std::vector<int> otherFirsts;
    FirstPlaces(*other, nullptr, split, otherFirsts, nullptr);
    // The pairing's walk in order, with integers alone: each other word chained to the
    // next other word of its key; each key of variable at the other word its next word
    // pairs with.
    std::vector<int> nextOfKey(otherFirsts.size(), -1);
    {
        std::vector<int> lastOfKey(otherFirsts.size(), -1);
        for (std::size_t j = 0; j < otherFirsts.size(); ++j) {
            int& last = lastOfKey[static_cast<std::size_t>(otherFirsts[j])];
            if (last >= 0) {
                nextOfKey[static_cast<std::size_t>(last)] = static_cast<int>(j);
            }
            last = static_cast<int>(j);
        }
    }
    otherFirsts = {};
    // inOther, from the first word of a key on, holds the other word its next word pairs
    // with.
    for (std::size_t i = 0; i < places.size(); ++i) {
        int& pair = inOther[static_cast<std::size_t>(firsts[i])];
        if (pair >= 0) {
            places[i] = pair;
            pair = nextOfKey[static_cast<std::size_t>(pair)];
        }
    }
    return places;
}

std::vector<int> PairedPlaces(const TVariableItem& variable, const TVariableItem* other,
                              const TWorkSplit& split) {
    return static_cast<std::size_t>(variable.Count()) > split.WordsPerPart
               ? PairedPlacesOnThreads(variable, other, split)
               : PairedPlaces(variable, other);
}

} // namespace MyParser
