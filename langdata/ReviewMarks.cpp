/*
 * Remembers hashes of texts in three maps, for reviewed words, filled words and dismissed
 * findings, and turns them into lines of text and back. The keys come from Identity and are
 * already in the form the file holds, so Bytes writes them unchanged and Read stores them as
 * found. A query hashes the current text and compares, so an entry lapses without being removed.
 * The methods that alter an entry set changed_; Read leaves it alone, and LoadFromFolder clears
 * it.
 */
#include "ReviewMarks.h"

#include "CodePage.h"
#include "LangFile.h"
#include "LangFiles.h"
#include "Platform.h"
#include "TabFields.h"
#include "WordPairing.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace MyParser {

namespace {

// What stands between the identity and the hash of a fill's line.
constexpr std::string_view FilledTag = "\tfrom-memory";

// Both headings start with "#", which is how Read knows to skip them.
constexpr std::string_view Header =
    "# Words reviewed in Verbilo: file, variable=>key, n-th word of the key, English hash\n";
constexpr std::string_view DismissalsHeader =
    "# Findings ignored: file, variable=>key, n-th word, ignore:kind, English hash, local "
    "hash\n";

constexpr std::string_view IgnorePrefix = "ignore:";

// text as UTF-8, read in the word's set's code page where it is not UTF-8 already, with
// the characters that would break the line escaped.
void AppendField(std::string& out, std::string_view text, const TLangFiles* set) {
    // Declared out here because text may be made to point into it until the field is appended.
    std::string utf8;
    if (!IsValidUtf8(text) && set) {
        // One a thread: a code page converts through state of its own.
        static thread_local const TCodePage Utf8("UTF-8");
        utf8 = Utf8.Encode(set->CodePage().Decode(text));
        text = utf8;
    }
    AppendTabField(out, text);
}

std::string Hex(std::uint64_t value) {
    // Sixteen digits and the closing null.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

// The value of text when it is what Hex writes.
bool ParseHex(std::string_view text, std::uint64_t& value) {
    // from_chars would stop quietly at the first foreign character, so each one is checked
    // beforehand. Sixteen digits always fit in 64 bits.
    const auto isDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    return text.size() == 16 && std::all_of(text.begin(), text.end(), isDigit) &&
           std::from_chars(text.data(), text.data() + text.size(), value, 16).ec == std::errc();
}

} // namespace

std::uint64_t EnglishTextHash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : text) {
        // Without the cast, a byte above 0x7F would be sign-extended where char is signed, and the
        // hashes in a saved file would no longer match across platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The second word of key k in variable V of a.php gives "a.php", TAB, "V=>k", TAB, "2". Missing
// owners leave their fields empty but keep the separators. Because the place is part of the
// identity, a word of the same key put in before this one shifts it.
std::string TReviewMarks::Identity(const TWordItem& word) {
    const TVariableItem* variable = word.Variable;
    const TLangFile* file = variable ? variable->LangFile : nullptr;
    const TLangFiles* set = file ? file->LangFiles : nullptr;
    // The place among the words of the key, as the checks pair them with English.
    const int n = KeyOrdinal(word) + 1;
    std::string out;
    AppendField(out, file ? std::string_view(file->FileName) : std::string_view(), set);
    out += '\t';
    AppendField(out, variable ? std::string_view(variable->Name) : std::string_view(), set);
    out += "=>";
    AppendField(out, word.Key.view(), set);
    out += '\t';
    out += std::to_string(n);
    return out;
}

bool TReviewMarks::IsReviewed(const TWordItem& word, std::string_view english) const {
    // Saves building the identity for every word asked about when there are no marks.
    if (marks_.empty()) {
        return false;
    }
    const auto mark = marks_.find(Identity(word));
    // A lapsed mark stays in the map, so it counts again if the English text returns to what it
    // was.
    return mark != marks_.end() && mark->second == EnglishTextHash(english);
}

void TReviewMarks::MarkReviewed(const TWordItem& word, std::string_view english) {
    const std::string identity = Identity(word);
    marks_[identity] = EnglishTextHash(english);
    filled_.erase(identity);
    changed_ = true;
}

// Answers a lapsed mark too, so that an undo restores exactly what stood there.
std::optional<std::uint64_t> TReviewMarks::MarkOf(const TWordItem& word) const {
    const auto mark = marks_.find(Identity(word));
    return mark == marks_.end() ? std::nullopt : std::optional(mark->second);
}

void TReviewMarks::Restore(const TWordItem& word, std::optional<std::uint64_t> mark) {
    if (mark) {
        marks_[Identity(word)] = *mark;
    } else {
        marks_.erase(Identity(word));
    }
    changed_ = true;
}

void TReviewMarks::MarkFilled(const TWordItem& word) {
    // The hash is of the word's own value, not of the English text, so editing the value ends the
    // fill.
    filled_[Identity(word)] = EnglishTextHash(word.Value.view());
    changed_ = true;
}

bool TReviewMarks::IsFilled(const TWordItem& word) const {
    if (filled_.empty()) {
        return false;
    }
    const auto fill = filled_.find(Identity(word));
    return fill != filled_.end() && fill->second == EnglishTextHash(word.Value.view());
}

// Adds to what the maps hold already; of two lines with the same identity the later one wins.
void TReviewMarks::Read(std::string_view bytes) {
    for (const std::string& text : SplitLines(bytes)) {
        const std::string_view line = text;
        const std::size_t tab = line.rfind('\t');
        std::uint64_t hash = 0;
        if (line.empty() || line.front() == '#' || tab == std::string_view::npos ||
            !ParseHex(line.substr(tab + 1), hash)) {
            continue;
        }
        // A dismissal: identity, ignore:KIND, English hash, local hash.
        const std::size_t englishTab = line.rfind('\t', tab - 1);
        // With englishTab at 0, englishTab - 1 would wrap round and search from the end of the
        // line again.
        const std::size_t kindTab = englishTab == std::string_view::npos || englishTab == 0
                                        ? std::string_view::npos
                                        : line.rfind('\t', englishTab - 1);
        std::uint64_t english = 0;
        // In a plain mark, "a.php", "V=>k", "1", hash, kindTab stands before "V=>k" and the field
        // after englishTab is "1", which is not sixteen digits, so the line falls through to the
        // marks.
        if (kindTab != std::string_view::npos &&
            line.substr(kindTab + 1).starts_with(IgnorePrefix) &&
            ParseHex(line.substr(englishTab + 1, tab - englishTab - 1), english)) {
            // The key keeps the ignore field and ends before the English hash, matching the key
            // that Dismiss builds.
            dismissals_[std::string(line.substr(0, englishTab))] = {english, hash};
            continue;
        }
        const std::string_view identity = line.substr(0, tab);
        // FilledTag begins with its TAB, so cutting it off leaves the bare three-field identity.
        if (identity.ends_with(FilledTag)) {
            filled_[std::string(identity.substr(0, identity.size() - FilledTag.size()))] = hash;
        } else {
            marks_[std::string(identity)] = hash;
        }
    }
}

bool TReviewMarks::IsDismissed(const TWordItem& word, std::string_view kind,
                               std::string_view english, std::string_view local) const {
    if (dismissals_.empty()) {
        return false;
    }
    // The kind is part of the key, so one word can have several findings dismissed independently.
    const auto found =
        dismissals_.find(Identity(word) + "\t" + std::string(IgnorePrefix) + std::string(kind));
    return found != dismissals_.end() &&
           found->second == std::pair(EnglishTextHash(english), EnglishTextHash(local));
}

void TReviewMarks::Dismiss(const TWordItem& word, std::string_view kind, std::string_view english,
                           std::string_view local) {
    dismissals_[Identity(word) + "\t" + std::string(IgnorePrefix) + std::string(kind)] = {
        EnglishTextHash(english), EnglishTextHash(local)};
    changed_ = true;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>>
TReviewMarks::DismissalOf(const TWordItem& word, std::string_view kind) const {
    const auto found =
        dismissals_.find(Identity(word) + "\t" + std::string(IgnorePrefix) + std::string(kind));
    if (found == dismissals_.end()) {
        return std::nullopt;
    }
    // Given even when the texts have changed since; IsDismissed is what compares them.
    return found->second;
}

void TReviewMarks::RestoreDismissal(
    const TWordItem& word, std::string_view kind,
    std::optional<std::pair<std::uint64_t, std::uint64_t>> dismissal) {
    const std::string identity =
        Identity(word) + "\t" + std::string(IgnorePrefix) + std::string(kind);
    if (dismissal) {
        dismissals_[identity] = *dismissal;
    } else {
        dismissals_.erase(identity);
    }
    changed_ = true;
}

std::string TReviewMarks::Bytes() const {
    std::string out(Header);
    // The maps are sorted by identity, so equal contents always give equal bytes.
    for (const auto& [identity, hash] : marks_) {
        out.append(identity).append("\t").append(Hex(hash)).append("\n");
    }
    for (const auto& [identity, hash] : filled_) {
        out.append(identity).append(FilledTag).append("\t").append(Hex(hash)).append("\n");
    }
    if (!dismissals_.empty()) {
        out.append(DismissalsHeader);
    }
    for (const auto& [identity, hashes] : dismissals_) {
        out.append(identity).append("\t").append(Hex(hashes.first)).append("\t");
        out.append(Hex(hashes.second)).append("\n");
    }
    return out;
}

void TReviewMarks::LoadFromFolder(const std::string& folder) {
    const std::string path = folder + std::string(FileName);
    std::error_code ec;
    // symlink_status does not follow a link, so a link to a missing target goes on to the read
    // instead of passing for no file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        return;
    }
    // The limits of a language file: a hostile marks file must not eat all memory.
    Read(Platform::ReadFileBytes(path, nullptr, TLines::MaxText));
    // The maps now match the file, so there is nothing to save.
    changed_ = false;
}

} // namespace MyParser
