#pragma once

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace MyParser {

// Raw 8-bit text of a word's key or value, used like a const std::string. As parsed it
// refers to the bytes as read, which its file keeps unchanged for as long as it lives,
// so loading makes no string of its own; any text given to it later, and every copy,
// holds its own bytes. A std::string of each key and value takes upgrade and convert of
// one large file past 4 bytes a byte (figure 6).
class TText {
public:
    TText() = default;
    TText(const char* text) : TText(std::string_view(text)) {}
    TText(const std::string& text) : TText(std::string_view(text)) {}
    TText(std::string_view text) { Own(text); }
    TText(const TText& other) { Own(other.view()); }
    TText(TText&& other) noexcept : data_(other.data_), size_(other.size_), owned_(other.owned_) {
        other.data_ = "";
        other.size_ = 0;
        other.owned_ = false;
    }
    TText& operator=(TText other) noexcept {
        Swap(other);
        return *this;
    }
    ~TText() { Release(); }

    // Text that refers to bytes the caller keeps alive and unchanged longer than it.
    static TText Borrow(std::string_view bytes) {
        TText text;
        text.data_ = bytes.data();
        text.size_ = static_cast<std::uint32_t>(bytes.size());
        return text;
    }

    std::string_view view() const { return {data_, size_}; }
    std::string str() const { return std::string(data_, size_); }
    operator std::string_view() const { return view(); }
    operator std::string() const { return str(); }

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    friend bool operator==(const TText& a, const TText& b) { return a.view() == b.view(); }
    friend bool operator==(const TText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const TText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const TText& a, const char* b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const TText& text);

private:
    void Own(std::string_view text) {
        if (text.empty()) {
            return;
        }
        if (text.size() > UINT32_MAX) {
            throw std::length_error("A text of more than 4 GB");
        }
        char* bytes = new char[text.size()];
        std::memcpy(bytes, text.data(), text.size());
        data_ = bytes;
        size_ = static_cast<std::uint32_t>(text.size());
        owned_ = true;
    }
    void Release() {
        if (owned_) {
            delete[] data_;
        }
    }
    void Swap(TText& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(owned_, other.owned_);
    }

    const char* data_ = "";
    std::uint32_t size_ = 0;
    bool owned_ = false;
};

} // namespace MyParser
