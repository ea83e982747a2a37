#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace MyParser {

// The break that ends a line: the last line of a file may have none.
enum class TLineBreak : std::uint8_t { None, LF, CR, CRLF };

// The bytes of a break, "" for None.
std::string_view BreakBytes(TLineBreak brk);

// A file's text as lines without their breaks, addressed by 0-based index; each line
// remembers its own break, so that the lines join back into the bytes read. It keeps the
// bytes in one block, which never changes while the lines live, and the place of each
// line in it in 8 bytes, half of what a view takes: convert of one large file goes past 4
// bytes a byte with views (figure 6). Reading a line gives a view of its bytes.
class TLines {
public:
    // The largest text the lines hold: the places in a line are 32-bit.
    static constexpr std::size_t MaxText = (std::size_t(1) << 31) - 1;

    TLines() = default;
    TLines(const TLines&) = delete;
    TLines& operator=(const TLines&) = delete;
    TLines(TLines&&) = default;
    TLines& operator=(TLines&&) = default;

    // Takes bytes as the whole text: a line ends at CR LF, at a lone CR or at a lone LF;
    // a last line without a break counts; a break at the very end adds no empty line.
    // Throws ELangDataError naming the limit for a text longer than MaxText.
    // A large text is split in parts on several threads (AssignInParts).
    void Assign(std::string bytes);
    // Assign, with the text split in parts, each on a thread of the load's, at the first
    // line after the first LF at or after each of cuts (byte places in rising order): the
    // same lines as a split of the whole.
    void AssignInParts(std::string bytes, std::span<const std::size_t> cuts);
    void clear();
    // Gives up the bytes taken, without a copy of a large text, leaving no lines; what
    // referred to them (the words parsed) must not be read after.
    std::string TakeText() {
        spans_.clear();
        return std::move(text_);
    }

    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const TSpan& s = spans_[i];
        return std::string_view(text_.data() + s.Start, s.Length);
    }
    // The break after line i.
    TLineBreak Break(std::size_t i) const {
        const TSpan& s = spans_[i];
        const std::string_view rest = Text().substr(std::size_t(s.Start) + s.Length);
        if (rest.empty()) {
            return TLineBreak::None;
        }
        if (rest.starts_with("\r\n")) {
            return TLineBreak::CRLF;
        }
        return rest[0] == '\n' ? TLineBreak::LF : TLineBreak::CR;
    }
    // Every line followed by its own break: the bytes taken.
    std::string Join() const { return std::string(Text()); }

    // The bytes taken, which parsed keys and values may refer to.
    std::string_view Text() const { return text_; }

private:
    struct TSpan {
        std::uint32_t Start;
        std::uint32_t Length;
    };

    // Appends the places of the lines of [from, end) of the text at begin: from begins a
    // line, and end is the text's end or follows an LF.
    static void SplitInto(const char* begin, const char* from, const char* end,
                          std::vector<TSpan>& spans);

    std::string text_; // the bytes as read
    std::vector<TSpan> spans_;
};

// The lines of bytes, split as TLines::Assign splits them.
std::vector<std::string> SplitLines(std::string_view bytes);

} // namespace MyParser
