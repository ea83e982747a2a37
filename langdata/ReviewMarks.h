#pragma once

// The words a translator has looked at and accepted as they are, each against the English
// text it was reviewed against, and the findings dismissed for one word, each against its
// English and its local text; kept in a small file in the local folder beside the
// language files.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace MyParser {

class TCodePage;
class TWordItem;

class TReviewMarks {
public:
    // The name of the file in the local folder; hidden, so that no listing takes it.
    static constexpr std::string_view FileName = ".verbilo-reviewed";

    // Whether word was marked reviewed against english, the English text it stands
    // against now. A mark made against another English text has lapsed.
    bool IsReviewed(const TWordItem& word, std::string_view english) const;
    // Marks word as reviewed against english; a fill it had is reviewed with it.
    void MarkReviewed(const TWordItem& word, std::string_view english);

    // Whether the finding of kind was dismissed for word while its English text was
    // english and its own text local. A dismissal lapses when either text changes.
    bool IsDismissed(const TWordItem& word, std::string_view kind, std::string_view english,
                     std::string_view local) const;
    // Dismisses the finding of kind for word, for the texts as they are.
    void Dismiss(const TWordItem& word, std::string_view kind, std::string_view english,
                 std::string_view local);
    bool HasDismissals() const { return !dismissals_.empty(); }
    // The hashes of the texts the finding of kind was dismissed for word against; none
    // without a dismissal. With RestoreDismissal, what an undo puts back.
    std::optional<std::pair<std::uint64_t, std::uint64_t>>
    DismissalOf(const TWordItem& word, std::string_view kind) const;
    void RestoreDismissal(const TWordItem& word, std::string_view kind,
                          std::optional<std::pair<std::uint64_t, std::uint64_t>> dismissal);

    // The hash of the English text word was marked against; none without a mark. With
    // Restore, what an undo puts back.
    std::optional<std::uint64_t> MarkOf(const TWordItem& word) const;
    // Puts word's mark back as MarkOf answered it, none taking the mark away.
    void Restore(const TWordItem& word, std::optional<std::uint64_t> mark);
    // Marks word as filled from a translation memory with the value it holds now.
    void MarkFilled(const TWordItem& word);
    // Whether word was filled and still holds the value it was filled with.
    bool IsFilled(const TWordItem& word) const;
    bool Empty() const { return marks_.empty() && filled_.empty() && dismissals_.empty(); }
    // Whether the marks changed since they were read or written.
    bool Changed() const { return changed_; }
    void SetChanged(bool changed) { changed_ = changed; }

    // The marks of the file's bytes, a line each; lines that are not marks are skipped.
    void Read(std::string_view bytes);
    // The file's bytes: UTF-8, a line each (file name, variable=>key, the word's place
    // among the words of its key counting from 1, and the English text's hash, separated
    // by TABs), in a stable order; then the fills, each with "from-memory" before the hash
    // of the value, which a reader that knows no fills keeps as a mark of no word; then the
    // dismissals, whose lines hold "ignore:KIND" after the place and the local text's hash
    // after the English one's, which such a reader keeps the same way.
    std::string Bytes() const;

    // Reads the file of folder (which ends in the delimiter) when there is one. Throws
    // EFileError for a file that cannot be read.
    void LoadFromFolder(const std::string& folder);

private:
    // The first three fields of word's line.
    static std::string Identity(const TWordItem& word);

    std::map<std::string, std::uint64_t> marks_;  // by identity, the English text's hash
    std::map<std::string, std::uint64_t> filled_; // by identity, the value's hash
    // By identity and "ignore:KIND": the English text's hash and the local text's.
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> dismissals_;
    bool changed_ = false;
};

// The hash that a review mark keeps of an English text: 64-bit FNV-1a.
std::uint64_t EnglishTextHash(std::string_view text);

} // namespace MyParser
