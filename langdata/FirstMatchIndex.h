#pragma once

#include <string_view>
#include <unordered_map>

namespace MyParser {

// Answers "the first item whose name is exactly this" in O(1), with the same answer
// as a scan from index 0. Items are indexed lazily, in order, as they are appended
// to the list that the index serves; the names must not change once indexed.
template <class T> class TFirstMatchIndex {
public:
    // Indexes the items [Indexed(), count) that item(i) and name(item) give, keeping
    // the first item of every name.
    template <class ItemAt, class NameOf> void Extend(int count, ItemAt item, NameOf name) {
        if (indexed_ == 0 && count > 0) {
            map_.reserve(static_cast<std::size_t>(count));
        }
        while (indexed_ < count) {
            T* it = item(indexed_);
            Add(name(it), it);
        }
    }
    // Indexes one more item, unless an earlier one has the same name.
    void Add(std::string_view name, T* item) {
        map_.try_emplace(name, item);
        ++indexed_;
    }
    T* Find(std::string_view name) const {
        auto it = map_.find(name);
        return it == map_.end() ? nullptr : it->second;
    }
    int Indexed() const { return indexed_; }

private:
    std::unordered_map<std::string_view, T*> map_;
    int indexed_ = 0;
};

// Lists shorter than this are scanned: an index would cost more than it saves.
inline constexpr int IndexThreshold = 8;

} // namespace MyParser
