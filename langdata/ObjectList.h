#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace MyParser {

// An ordered list of objects addressed by 0-based index. An owning list frees its
// items when it is freed; a non-owning one only refers to them.
template <class T> class TObjectList {
public:
    explicit TObjectList(bool ownsObjects = true) : ownsObjects_(ownsObjects) {}
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    virtual ~TObjectList() {
        if (ownsObjects_) {
            for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
                delete *it;
            }
        }
    }

    bool OwnsObjects() const { return ownsObjects_; }
    int Count() const { return static_cast<int>(items_.size()); }
    T* operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }
    T* Last() const { return items_.empty() ? nullptr : items_.back(); }

    // Appends item and returns it. An owning list takes the item over, also when
    // appending fails.
    T* Add(T* item) {
        std::unique_ptr<T> guard(ownsObjects_ ? item : nullptr);
        items_.push_back(item);
        guard.release();
        return item;
    }
    T* Add(std::unique_ptr<T> item) { return Add(item.release()); }

    void Reserve(std::size_t n) { items_.reserve(n); }

    // Moves the items of other, which owns its items as this list does, to the end of this
    // one, leaving other empty.
    void TakeAll(TObjectList& other) {
        items_.insert(items_.end(), other.items_.begin(), other.items_.end());
        other.items_.clear();
    }

    // The items in order, as one span.
    std::span<T* const> Items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
    bool ownsObjects_;
};

} // namespace MyParser
