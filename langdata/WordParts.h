#pragma once

// The words of a set cut into parts that threads work on at once, each part's results
// joined in set order afterwards, so that the result is the one of a single thread.

#include "LangFile.h"
#include "Parallel.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace MyParser {

// How work over words is spread: parts of at most WordsPerPart words (a small file is
// one part), on at most MaxThreads threads, with a thread only for every PartsPerThread
// parts, since starting one costs more than a few small parts.
struct TWorkSplit {
    std::size_t WordsPerPart = 4096;
    std::size_t MaxThreads = 8;
    std::size_t PartsPerThread = 16;

    // The threads for parts parts.
    std::size_t Threads(std::size_t parts) const {
        return ThreadsFor(parts, PartsPerThread, MaxThreads);
    }
};

// A place among a file's words: the Word-th word of its Variable-th variable.
struct TWordPlace {
    std::size_t Variable = 0;
    int Word = 0;
};

// A run of consecutive words of one file, from Begin up to End (not included); End's
// Variable is the file's count of variables where the part runs to the file's end.
struct TWordPart {
    const TLangFile* File = nullptr;
    std::size_t FileIndex = 0; // the file's place in its set
    TWordPlace Begin;
    TWordPlace End;
    std::size_t Words = 0;

    bool FirstOfFile() const { return Begin.Variable == 0 && Begin.Word == 0; }
    bool LastOfFile() const {
        return End.Variable == static_cast<std::size_t>(File->Variables.Count());
    }
    // Calls each(variable, first, last) for the words [first, last) of each variable the
    // part holds words of, or starts at (first 0: a variable of no words is the part's
    // that starts at it).
    template <class Each> void ForEachVariable(Each&& each) const {
        const auto& variables = File->Variables;
        for (std::size_t v = Begin.Variable; v < static_cast<std::size_t>(variables.Count());
             ++v) {
            if (v == End.Variable && End.Word == 0) {
                break;
            }
            TVariableItem& variable = *variables[static_cast<int>(v)];
            const int first = v == Begin.Variable ? Begin.Word : 0;
            const int last = v == End.Variable ? End.Word : variable.Count();
            each(variable, first, last);
            if (v == End.Variable) {
                break;
            }
        }
    }
};

// The files of set cut into parts of at most split.WordsPerPart words, in set order:
// every file at least one part, a variable of more words cut between its words.
template <class Files>
std::vector<TWordPart> WordParts(const Files& files, const TWorkSplit& split) {
    const std::size_t most = std::max<std::size_t>(1, split.WordsPerPart);
    std::vector<TWordPart> parts;
    std::size_t index = 0;
    for (const TLangFile* file : files) {
        TWordPart part{file, index++, {}, {}};
        std::size_t words = 0; // in the part so far
        for (std::size_t v = 0; v < static_cast<std::size_t>(file->Variables.Count()); ++v) {
            const auto count =
                static_cast<std::size_t>(file->Variables[static_cast<int>(v)]->Count());
            std::size_t word = 0;
            while (count - word > most - words) {
                word += most - words;
                part.End = {v, static_cast<int>(word)};
                part.Words = most;
                parts.push_back(part);
                part.Begin = part.End;
                words = 0;
            }
            words += count - word;
        }
        part.End = {static_cast<std::size_t>(file->Variables.Count()), 0};
        part.Words = words;
        parts.push_back(part);
    }
    return parts;
}

// Calls work(part) for each of parts on threads (as many as split gives), in batches
// of a few parts' words a thread, and after each batch done(part) for each of its parts in
// order on this one: for results that must come in set order, without holding them all.
template <class Work, class Done>
void ForEachPartInOrder(const std::vector<TWordPart>& parts, const TWorkSplit& split, Work&& work,
                        Done&& done) {
    const std::size_t threads = split.Threads(parts.size());
    const std::size_t words =
        threads * 4 * std::clamp<std::size_t>(split.WordsPerPart, 1, SIZE_MAX / 64 / threads);
    for (std::size_t start = 0, end = 0; start < parts.size(); start = end) {
        for (std::size_t inBatch = 0; end < parts.size() && inBatch < words;) {
            inBatch += std::max<std::size_t>(1, parts[end++].Words);
        }
        ForEachPart(end - start, threads, [&](std::size_t i) { work(start + i); });
        for (std::size_t i = start; i < end; ++i) {
            done(i);
        }
    }
}

// The place in other of each word's counterpart, as TWordPairing pairs them (-1 for
// none), worked out on threads for a variable of many words: the look-ups on them,
// what only a walk in order can tell (the n-th word of a key) afterwards on this one.
// The key indexes of both variables must be built.
std::vector<int> PairedPlacesOnThreads(const TVariableItem& variable, const TVariableItem* other,
                                       const TWorkSplit& split);
// PairedPlaces(variable, other) of WordPairing.h, worked out on threads where variable
// has more words than a part.
std::vector<int> PairedPlaces(const TVariableItem& variable, const TVariableItem* other,
                              const TWorkSplit& split);

} // namespace MyParser
