#pragma once

#include "Parallel.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace MyParser {

// The hash the first-match indexes place a name by.
inline std::uint32_t NameHash(std::string_view name) {
    const std::uint64_t h = std::hash<std::string_view>()(name);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Answers "the first item whose name is exactly this" in O(1), with the same answer
// as a scan from index 0. The index serves one list of items, given to each call as
// items: the same list every time, only ever grown at its end. Items are indexed lazily,
// in order; their names must not change once indexed. NameOf gives an item's name:
// NameOf()(item).
//
// An open-addressing table of 8-byte slots (part of the hash and the item's place), so
// that a million names cost a few megabytes and one cache line per look-up.
template <class T, class NameOf> class TFirstMatchIndex {
public:
    using TItems = std::span<T* const>;

    // Indexes the items not indexed yet, keeping the first item of every name.
    void Extend(TItems items) {
        const int count = static_cast<int>(items.size());
        if (count <= indexed_) {
            return;
        }
        Reserve(items.size());
        const auto from = static_cast<std::size_t>(indexed_);
        const std::size_t added = items.size() - from;
        if (added < ManyItems) {
            for (int i = indexed_; i < count; ++i) {
                Add(items, i, NameHash(NameOf()(items[i])));
            }
        } else {
            // The index of a variable that holds a whole large file (benchmark figure 6,
            // within 3 times cat): the names hashed on several threads, and the slot of
            // each item asked of the memory a few items ahead of its turn, as the slots
            // lie far beyond the caches.
            std::vector<std::uint32_t> hashes(added);
            const std::size_t threads = ThreadsFor(added, ManyItems / 2);
            ForEachPart(threads, threads, [&](std::size_t part) {
                for (std::size_t i = added * part / threads; i < added * (part + 1) / threads;
                     ++i) {
                    hashes[i] = NameHash(NameOf()(items[from + i]));
                }
            });
            constexpr std::size_t Ahead = 16;
            const std::size_t mask = slots_.size() - 1;
            for (std::size_t i = 0; i < added; ++i) {
                if (i + Ahead < added) {
                    __builtin_prefetch(&slots_[hashes[i + Ahead] & mask]);
                }
                Add(items, static_cast<int>(from + i), hashes[i]);
            }
        }
        indexed_ = count;
    }
    // Whether the first count items are indexed.
    bool Covers(std::size_t count) const { return static_cast<std::size_t>(indexed_) >= count; }
    T* Find(TItems items, std::string_view name) const {
        const int place = PlaceOf(items, name);
        return place < 0 ? nullptr : items[static_cast<std::size_t>(place)];
    }
    // The place in items of what Find answers, or -1.
    int PlaceOf(TItems items, std::string_view name) const {
        const std::size_t before = last_.Load();
        std::size_t last = before;
        const int place = PlaceOf(items, name, last);
        if (last != before) {
            last_.Store(last);
        }
        return place;
    }
    // PlaceOf with the caller's own guess (below) in place of the index's, which it then
    // neither reads nor writes: for threads that look up at once, each in its own order,
    // once every item is indexed. last starts as SIZE_MAX.
    int PlaceOf(TItems items, std::string_view name, std::size_t& last) const {
        if (slots_.empty()) {
            return -1;
        }
        const auto indexed = static_cast<std::size_t>(indexed_);
        // Benchmark figure (3) needs this guess (without it 10^6 words of one variable
        // take over twice the time per word of 10^4): two sets of one language mostly
        // hold their words in the same order, so the item after the last answer is tried
        // before the table, whose slots lie beyond the caches. It is the answer when it
        // is the first of its name and has this one (only those are ever answers).
        // Items that are not the first of their name (the words of a list) are stepped
        // over; and the same name asked again, as for every word of a list, has the same
        // answer.
        std::size_t next = last + 1;
        for (int step = 0; step < MaxSteps && next < indexed && !first_[next]; ++step) {
            ++next;
        }
        if (next < indexed && first_[next] && NameOf()(items[next]) == name) {
            last = next;
            return static_cast<int>(next);
        }
        if (last < indexed && NameOf()(items[last]) == name) {
            return static_cast<int>(last);
        }
        const std::uint32_t hash = NameHash(name);
        for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const TSlot& slot = slots_[i];
            if (slot.Item == 0) {
                return -1;
            }
            if (slot.Tag == hash && NameOf()(items[slot.Item - 1]) == name) {
                last = slot.Item - 1;
                return static_cast<int>(last);
            }
        }
    }

private:
    // A list that grows by this many items or more is indexed as a large one.
    static constexpr std::size_t ManyItems = 1 << 16;
    // Items stepped over at most in search of the next first item of its name.
    static constexpr int MaxSteps = 16;

    // Places items[i] under tag unless an earlier item has its name. The table has
    // room for it.
    void Add(TItems items, int i, std::uint32_t tag) {
        for (std::size_t s = tag & (slots_.size() - 1);; s = (s + 1) & (slots_.size() - 1)) {
            TSlot& slot = slots_[s];
            if (slot.Item == 0) {
                slot = {tag, static_cast<std::uint32_t>(i) + 1};
                first_[static_cast<std::size_t>(i)] = true;
                return;
            }
            if (slot.Tag == tag &&
                NameOf()(items[slot.Item - 1]) == NameOf()(items[static_cast<std::size_t>(i)])) {
                return; // an earlier item has this name and stays the answer
            }
        }
    }

    // Tables stay below 2^32 slots, so the tag alone places a slot, also when growing.
    struct TSlot {
        std::uint32_t Tag;  // the name's hash
        std::uint32_t Item; // 1 + the item's place in the list; 0 for a free slot
    };

    void Reserve(std::size_t count) {
        std::size_t size = slots_.empty() ? 16 : slots_.size();
        while ((count + 1) * 4 > size * 3) {
            size *= 2;
        }
        if (size > slots_.size()) {
            Grow(size);
        }
        first_.resize(count);
    }
    void Grow(std::size_t size) {
        std::vector<TSlot> old(size, TSlot{0, 0});
        old.swap(slots_);
        for (const TSlot& slot : old) {
            if (slot.Item == 0) {
                continue;
            }
            std::size_t i = slot.Tag & (size - 1);
            while (slots_[i].Item != 0) {
                i = (i + 1) & (size - 1);
            }
            slots_[i] = slot;
        }
    }

    // The place of the last answer. Threads that read one index at once (once it is
    // filled: Extend is for one thread alone) each move it without a lock: it is only a
    // guess, checked before it is taken.
    class TLastAnswer {
    public:
        TLastAnswer() = default;
        TLastAnswer(const TLastAnswer& other) : place_(other.Load()) {}
        TLastAnswer& operator=(const TLastAnswer& other) {
            Store(other.Load());
            return *this;
        }
        std::size_t Load() const { return place_.load(std::memory_order_relaxed); }
        void Store(std::size_t place) const { place_.store(place, std::memory_order_relaxed); }

    private:
        mutable std::atomic<std::size_t> place_{SIZE_MAX};
    };

    std::vector<TSlot> slots_; // a power of two of them, at most 3/4 used
    std::vector<bool> first_;  // by place: the item is the first of its name
    int indexed_ = 0;          // items indexed, from the first
    TLastAnswer last_;
};

} // namespace MyParser
