#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace MyParser {

// Answers "the first item whose name is exactly this" in O(1), with the same answer
// as a scan from index 0. Items are indexed lazily, in order, as they are appended
// to the list that the index serves; the names must not change once indexed. NameOf
// gives an item's name: NameOf()(item).
//
// An open-addressing table of 8-byte slots (part of the hash and the item's number),
// so that a million keys cost a few megabytes and one cache line per look-up.
template <class T, class NameOf> class TFirstMatchIndex {
public:
    // Indexes the items [Indexed(), count) that item(i) gives, keeping the first item of
    // every name.
    template <class ItemAt> void Extend(int count, ItemAt item) {
        if (count <= Indexed()) {
            return;
        }
        Reserve(static_cast<std::size_t>(count));
        // The table is now large enough for all of them, so its size stays. A table
        // beyond the processor's caches costs a memory round trip per item; hashing a
        // few items ahead and fetching their slots meanwhile keeps several under way.
        const std::size_t mask = slots_.size() - 1;
        if (slots_.size() < PrefetchFrom) {
            while (Indexed() < count) {
                Add(item(Indexed()));
            }
            return;
        }
        std::uint32_t ahead[Ahead];
        const int first = Indexed();
        for (int i = first; i < count && i < first + Ahead; ++i) {
            ahead[i % Ahead] = Prefetch(Hash(NameOf()(item(i))), mask);
        }
        for (int i = first; i < count; ++i) {
            const std::uint32_t tag = ahead[i % Ahead];
            // The items and their names, which the hashing ahead reads, are fetched
            // further ahead still.
            if (i + 3 * Ahead < count) {
                Fetch(item(i + 3 * Ahead));
            }
            if (i + 2 * Ahead < count) {
                Fetch(NameOf()(item(i + 2 * Ahead)).data());
            }
            if (i + Ahead < count) {
                ahead[i % Ahead] = Prefetch(Hash(NameOf()(item(i + Ahead))), mask);
            }
            Add(item(i), tag);
        }
    }
    // Indexes one more item, unless an earlier one has the same name.
    void Add(T* item) { Add(item, Hash(NameOf()(item))); }
    T* Find(std::string_view name) const {
        if (slots_.empty()) {
            return nullptr;
        }
        // Two sets of one language mostly hold their words in the same order, so the
        // item after the last answer is tried first: it is the answer when it is the
        // first of its name and has this one (only those are ever answers), and it is
        // next in memory.
        // Items that are not the first of their name (the words of a list) are stepped
        // over; and the same name asked again, as for every word of a list, has the same
        // answer.
        std::size_t next = last_ + 1;
        for (int step = 0; step < MaxSteps && next < items_.size() && !first_[next]; ++step) {
            ++next;
        }
        if (next < items_.size() && first_[next] && NameOf()(items_[next]) == name) {
            last_ = next;
            return items_[next];
        }
        if (last_ < items_.size() && NameOf()(items_[last_]) == name) {
            return items_[last_];
        }
        const std::uint32_t tag = Hash(name);
        for (std::size_t i = tag & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const TSlot& slot = slots_[i];
            if (slot.Item == 0) {
                return nullptr;
            }
            if (slot.Tag == tag) {
                T* item = items_[slot.Item - 1];
                if (NameOf()(item) == name) {
                    last_ = slot.Item - 1;
                    return item;
                }
            }
        }
    }
    int Indexed() const { return static_cast<int>(items_.size()); }

private:
    // Tables of this many slots and more are built with their slots fetched ahead.
    static constexpr std::size_t PrefetchFrom = std::size_t(1) << 15;
    static constexpr int Ahead = 8;
    // Items stepped over at most in search of the next first item of its name.
    static constexpr int MaxSteps = 16;

    void Add(T* item, std::uint32_t tag) {
        const std::string_view name = NameOf()(item);
        items_.push_back(item);
        first_.push_back(false);
        if ((items_.size() + 1) * 4 > slots_.size() * 3) {
            Grow(slots_.empty() ? 16 : slots_.size() * 2);
        }
        for (std::size_t i = tag & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            TSlot& slot = slots_[i];
            if (slot.Item == 0) {
                slot = {tag, static_cast<std::uint32_t>(items_.size())};
                first_.back() = true;
                return;
            }
            if (slot.Tag == tag && NameOf()(items_[slot.Item - 1]) == name) {
                return; // an earlier item has this name and stays the answer
            }
        }
    }

    // Starts fetching the slot where tag's probe begins; gives tag back.
    std::uint32_t Prefetch(std::uint32_t tag, std::size_t mask) const {
#if defined(__GNUC__)
        __builtin_prefetch(&slots_[tag & mask], 1);
#else
        (void)mask;
#endif
        return tag;
    }

    static void Fetch(const void* address) {
#if defined(__GNUC__)
        __builtin_prefetch(address);
#else
        (void)address;
#endif
    }

    // Tables stay below 2^32 slots, so the tag alone places a slot, also when growing.
    struct TSlot {
        std::uint32_t Tag;  // the name's hash
        std::uint32_t Item; // 1 + the item's place in items_; 0 for a free slot
    };

    static std::uint32_t Hash(std::string_view name) {
        const std::uint64_t h = std::hash<std::string_view>()(name);
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    void Reserve(std::size_t count) {
        std::size_t size = slots_.empty() ? 16 : slots_.size();
        while ((count + 1) * 4 > size * 3) {
            size *= 2;
        }
        if (size > slots_.size()) {
            Grow(size);
        }
        items_.reserve(count);
        first_.reserve(count);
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

    std::vector<TSlot> slots_;            // a power of two of them, at most three quarters used
    std::vector<T*> items_;               // every item indexed, in order
    std::vector<bool> first_;             // whether items_[i] is the first of its name
    mutable std::size_t last_ = SIZE_MAX; // the place of the last answer
};

// Lists shorter than this are scanned: an index would cost more than it saves.
inline constexpr int IndexThreshold = 8;

} // namespace MyParser
