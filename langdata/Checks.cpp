#include "Checks.h"

#include "AsciiCase.h"

#include "EnglishChanges.h"
#include "Language.h"
#include "LanguageRules.h"
#include "NotRead.h"
#include "Parallel.h"
#include "ValueRules.h"
#include "WordPairing.h"
#include "WordParts.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <iterator>
#include <numeric>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace MyParser {

namespace {

// The first place at or after i of text that holds no digit.
std::size_t SkipDigits(std::string_view text, std::size_t i) {
    return std::min(text.find_first_not_of("0123456789", i), text.size());
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        out += out.empty() ? "" : " ";
        out += item;
    }
    return items.empty() ? "none" : out;
}

// Placeholders of texts that number their arguments may come in any order.
bool SamePlaceholders(std::vector<std::string> a, std::vector<std::string> b) {
    auto positional = [](const std::vector<std::string>& v) {
        return std::any_of(v.begin(), v.end(),
                           [](const std::string& p) { return p.find('$') != std::string::npos; });
    };
    if (positional(a) && positional(b)) {
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
    }
    return a == b;
}

std::string_view LeadingSpaces(std::string_view s) {
    return s.substr(0, s.find_first_not_of(" \t"));
}

std::string_view TrailingSpaces(std::string_view s) {
    const std::size_t last = s.find_last_not_of(" \t");
    return last == std::string_view::npos ? s : s.substr(last + 1);
}

std::string Describe(std::string_view spaces) {
    if (spaces.empty()) {
        return "none";
    }
    return std::to_string(spaces.size()) + (spaces.size() == 1 ? " space" : " spaces");
}

// The settings of a language are not text to translate, so equal values are expected.
bool IsSetting(const TVariableItem& variable, const TWordItem& word) {
    return variable.Name == CommonVariable &&
           (word.Key == EncodingKey || word.Key == DirectionKey || word.Key == IdentifierKey);
}

// Whether every byte below 0x80 is the same character in codePage, whatever stands
// around it: true of the usual code pages, not of UTF-16, UTF-7 or the ISO-2022 family.
bool KeepsAscii(const TCodePage& codePage) {
    static constexpr std::string_view AsciiBased[] = {
        "utf-8", "utf8", "windows-125", "cp125", "iso-8859-", "iso8859", "us-ascii", "koi8-"};
    return std::any_of(std::begin(AsciiBased), std::end(AsciiBased), [&](std::string_view p) {
        return StartsWithAsciiNoCase(std::string_view(codePage.Name()), p);
    });
}

// The placeholder at text[i] ('%'): its end and its name ("%s", "%1$d", "%%"), or end 0.
std::size_t ScanPlaceholder(std::string_view text, std::size_t i, std::string& name) {
    std::size_t j = i + 1;
    if (j < text.size() && text[j] == '%') {
        name = "%%";
        return j + 1;
    }
    // %[argnum$][flags][width][.precision]specifier
    const std::size_t k = SkipDigits(text, j);
    std::string argnum;
    if (k > j && k < text.size() && text[k] == '$') {
        argnum = std::string(text.substr(j, k - j + 1));
        j = k + 1;
    }
    while (j < text.size() && std::string_view("-+ 0'").find(text[j]) != std::string_view::npos) {
        j += text[j] == '\'' && j + 1 < text.size() ? 2 : 1;
    }
    j = SkipDigits(text, j);
    if (j < text.size() && text[j] == '.') {
        j = SkipDigits(text, j + 1);
    }
    if (j < text.size() &&
        std::string_view("bcdeEfFgGhHosuxX").find(text[j]) != std::string_view::npos) {
        name = "%" + argnum + text[j];
        return j + 1;
    }
    return 0;
}

// The tag at text[i] ('<'): its end and its name ("<b>", "</b>"), or end 0.
std::size_t ScanTag(std::string_view text, std::size_t i, std::string& name) {
    std::size_t j = i + 1;
    const bool closing = j < text.size() && text[j] == '/';
    if (closing) {
        ++j;
    }
    std::size_t k = j;
    while (k < text.size() && (IsAsciiLetter(text[k]) || (k > j && IsAsciiDigit(text[k])))) {
        ++k;
    }
    const std::size_t end = text.find('>', k);
    if (k == j || end == std::string_view::npos) {
        return 0;
    }
    name = (closing ? "</" : "<") + AsciiLower(text.substr(j, k - j)) + ">";
    return end + 1;
}

// Calls each(c) for every character of text outside its placeholders and tags, and
// each(' ') once in place of each of them, until each answers true; answers whether one did.
template <class Each> bool AnyOutsideMarkup(std::string_view text, Each each) {
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = 0;
        if (text[i] == '%') {
            end = ScanPlaceholder(text, i, name);
        } else if (text[i] == '<') {
            end = ScanTag(text, i, name);
        }
        const char c = end ? ' ' : text[i];
        i = end ? end : i + 1;
        if (each(c)) {
            return true;
        }
    }
    return false;
}

// text without its placeholders and tags, which are no words to translate.
std::string WithoutMarkup(std::string_view text) {
    std::string out;
    AnyOutsideMarkup(text, [&out](char c) {
        out += c;
        return false;
    });
    return out;
}

// A letter outside the placeholders and tags of value.
bool HasLetters(std::string_view value, const TCodePage& codePage) {
    // Decoding is for the letters of other scripts; ASCII has only its own.
    if (IsAscii(value) && KeepsAscii(codePage)) {
        return AnyOutsideMarkup(value, IsAsciiLetter);
    }
    return TCodePage::HasLetters(codePage.Decode(WithoutMarkup(value)));
}

// The names of the marks that scan finds in text, each starting at a marker character.
template <class Scan>
std::vector<std::string> Collect(std::string_view text, char marker, Scan scan) {
    std::vector<std::string> found;
    std::string name;
    for (std::size_t i = text.find(marker); i != std::string_view::npos;) {
        const std::size_t end = scan(text, i, name);
        if (end) {
            found.push_back(name);
        }
        i = text.find(marker, end ? end : i + 1);
    }
    return found;
}

// The printf-style placeholders of text in order, e.g. {"%s", "%1$d", "%%"}.
std::vector<std::string> Placeholders(std::string_view text) {
    return Collect(text, '%', ScanPlaceholder);
}

// The HTML tags of text in order, by name, e.g. {"<b>", "</b>", "<br>"}; a named
// placeholder ("<username>") is none.
std::vector<std::string> HtmlTags(std::string_view text) {
    return Collect(text, '<', [](std::string_view t, std::size_t i, std::string& name) {
        return NamedPlaceholderEnd(t, i) ? 0 : ScanTag(t, i, name);
    });
}

} // namespace

namespace {

constexpr TCheckKind Kinds[] = {
    {CheckName::Placeholders, "printf placeholders that differ; numbered ones may move",
     "\"%d posts\" -> \"messages\""},
    {CheckName::NamedPlaceholders, "{name} and <name> placeholders that differ",
     "\"Hello <username>\" -> \"Bonjour <utilisateur>\""},
    {CheckName::HtmlTags, "HTML tags that differ by name", "\"<b>Note</b>\" -> \"Note\""},
    {CheckName::HtmlAttributes, "link and image targets (href, src) that differ",
     "\"<a href=\"faq.php\">FAQ</a>\" -> \"<a href=\"aide.php\">FAQ</a>\""},
    {CheckName::UnbalancedTags, "tags that do not nest as in English",
     "\"<b>Note</b>\" -> \"<b>Note<b>\""},
    {CheckName::Entities, "an English HTML entity that is no entity any more",
     "\"Q&amp;A\" -> \"Q&R\""},
    {CheckName::Addresses, "a URL or e-mail address of English changed or lost",
     "\"See https://example.com\" -> \"Voir https://exemple.com\""},
    {CheckName::Untranslated, "the English text itself, letters in it", "\"Forum\" -> \"Forum\""},
    {CheckName::Emptied, "an empty text where English has one", "\"Search\" -> \"\""},
    {CheckName::EndPunctuation,
     "a final . : ? ! or ... lost or changed, as the language writes it",
     "\"Are you sure?\" -> \"Sind Sie sicher\""},
    {CheckName::Whitespace, "a doubled space, or a tab or line break of English lost",
     "\"Last post\" -> \"Dernier  message\""},
    {CheckName::Spaces, "other leading or trailing spaces", "\"Name: \" -> \"Nom :\""},
    {CheckName::Numbers, "numbers that differ (in any order, in the language's own digits)",
     "\"Top 10\" -> \"Top 20\""},
    {CheckName::Brackets, "brackets that no longer pair", "\"(optional)\" -> \"(facultatif\""},
    {CheckName::DoubledWord, "a word twice in a row that English does not double",
     "\"the topic\" -> \"le le sujet\""},
    {CheckName::StartCapital, "a small first letter where English has a capital",
     "\"Reply\" -> \"répondre\""},
    {CheckName::Inconsistent, "the same English text translated otherwise elsewhere in the set",
     "\"New topic\" -> \"Nouveau sujet\" here, \"Nouvelle discussion\" there"},
    {CheckName::NotRead, "a line the forum reads and the parser passes over, listed first",
     "\"$lang_a = array('k' => 'v',\" on one line"},
    {CheckName::UnsafeValue, "a value that would not read back as written",
     "\"It's\" -> \"C'est\""},
    {CheckName::UndecodableBytes, "bytes that are no text in the set's code page, once a file",
     "\"é\" written as Latin-1 in a UTF-8 set"},
    {CheckName::UnknownEncoding, "a lang_encoding that names no known code page",
     "'lang_encoding' => 'klingon-8'"},
    {CheckName::EnglishSettings,
     "lang_identifier still English's, or a lang_direction the script contradicts",
     "'lang_identifier' => 'en' in French"},
    {CheckName::DoubleQuotedLine, "a line Verbilo does not write into",
     "'a' => \"It's\", 'b' => 'x'"},
    {CheckName::RepeatedKey, "a key on two lines of a variable; PHP keeps the last",
     "'Forum' => 'x' twice"},
    {CheckName::FileNotInEnglish, "a local file the English folder lacks", "extra.php"},
    {CheckName::FileNotInLocal, "an English file the local folder lacks", "index.php"},
    {CheckName::EnglishChanged, "English changed since the translation (--previous-english)",
     "\"Posts\" became \"Messages\""},
    {CheckName::TemplatePlaceholders, "a <name> of a mail template that the translation lost",
     "\"Hi <username>.\" -> \"Bonjour.\""},
    {CheckName::SubjectLine, "a mail template whose first line is no longer \"Subject: ...\"",
     "\"Subject: Welcome\" -> \"Bienvenue\""},
    {CheckName::ReadOnlyText, "a mail template that is no text of the code page, left as it is",
     "a template in another code page"},
    {CheckName::FromMemory, "a text an upgrade took from the translation memory, not reviewed yet",
     "\"Reply\" -> \"Répondre\" from the memory"},
    {CheckName::Spelling, "a word the dictionary lacks (--spell)", "\"Répondr\""},
};

} // namespace

std::span<const TCheckKind> CheckKinds() {
    return Kinds;
}

const TCheckKind* FindCheckKind(std::string_view name) {
    for (const TCheckKind& kind : Kinds) {
        if (name == kind.Name) {
            return &kind;
        }
    }
    return nullptr;
}

std::size_t PlaceholderEnd(std::string_view text, std::size_t i) {
    std::string name;
    return ScanPlaceholder(text, i, name);
}

std::size_t TagEnd(std::string_view text, std::size_t i) {
    std::string name;
    return ScanTag(text, i, name);
}

namespace {

// The checks of the markup and the letters of a value, which hold for every word.
std::vector<std::pair<const char*, std::string>>
CheckMarkup(std::string_view english, std::string_view local, const TCodePage& codePage) {
    std::vector<std::pair<const char*, std::string>> found;
    const std::string unsafe = UnsafeValueReason(local);
    if (!unsafe.empty()) {
        found.emplace_back(CheckName::UnsafeValue, unsafe);
    }
    // Most values hold no placeholder and no tag: then neither check finds anything.
    const auto holds = [&](char marker) {
        return english.find(marker) != std::string_view::npos ||
               local.find(marker) != std::string_view::npos;
    };
    if (holds('%')) {
        const auto enPlaceholders = Placeholders(english);
        const auto lclPlaceholders = Placeholders(local);
        if (!SamePlaceholders(enPlaceholders, lclPlaceholders)) {
            found.emplace_back(CheckName::Placeholders, "English " + Joined(enPlaceholders) +
                                                            ", local " + Joined(lclPlaceholders));
        }
    }
    if (holds('<')) {
        const auto enTags = HtmlTags(english);
        const auto lclTags = HtmlTags(local);
        auto enSorted = enTags;
        auto lclSorted = lclTags;
        std::sort(enSorted.begin(), enSorted.end());
        std::sort(lclSorted.begin(), lclSorted.end());
        if (enSorted != lclSorted) {
            found.emplace_back(CheckName::HtmlTags,
                               "English " + Joined(enTags) + ", local " + Joined(lclTags));
        }
    }
    if (!local.empty() && local == english && HasLetters(local, codePage)) {
        found.emplace_back(CheckName::Untranslated, "same text as English");
    }
    const auto enLead = LeadingSpaces(english), lclLead = LeadingSpaces(local);
    const auto enTrail = TrailingSpaces(english), lclTrail = TrailingSpaces(local);
    if (!english.empty() && !local.empty() && (enLead != lclLead || enTrail != lclTrail)) {
        found.emplace_back(
            CheckName::Spaces,
            enLead != lclLead
                ? "leading: English " + Describe(enLead) + ", local " + Describe(lclLead)
                : "trailing: English " + Describe(enTrail) + ", local " + Describe(lclTrail));
    }
    return found;
}

// The findings of the reviewer's rules, after those of CheckMarkup.
void ApplyRules(std::string_view english, std::string_view local, const TRuleContext& context,
                std::vector<std::pair<const char*, std::string>>& found) {
    TValuePair pair(english, local, context);
    for (const TValueRule& rule : ValueRules()) {
        std::string detail = rule.Find(pair);
        if (!detail.empty()) {
            found.emplace_back(rule.Kind, std::move(detail));
        }
    }
}

} // namespace

std::vector<std::pair<const char*, std::string>> CheckValue(std::string_view english,
                                                            std::string_view local,
                                                            const TCodePage& codePage,
                                                            std::string_view language) {
    auto found = CheckMarkup(english, local, codePage);
    ApplyRules(english, local, TRuleContext(codePage, codePage, LanguageRules(language)), found);
    return found;
}

namespace {

// The "<name>" placeholders of a mail template, each once, in order: a name of ASCII
// letters, digits and underscores.
std::vector<std::string> TemplatePlaceholders(std::string_view text) {
    std::vector<std::string> found;
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        std::size_t j = i + 1;
        while (j < text.size() &&
               (IsAsciiLetter(text[j]) || IsAsciiDigit(text[j]) || text[j] == '_')) {
            ++j;
        }
        if (j > i + 1 && j < text.size() && text[j] == '>') {
            std::string name(text.substr(i, j - i + 1));
            if (std::find(found.begin(), found.end(), name) == found.end()) {
                found.push_back(std::move(name));
            }
        }
    }
    return found;
}

bool StartsWithSubject(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    return StartsWithAsciiNoCase(text, "Subject:");
}

} // namespace

std::vector<std::pair<const char*, std::string>>
CheckWholeText(std::string_view english, std::string_view local, const TCodePage& codePage) {
    std::vector<std::pair<const char*, std::string>> found;
    std::vector<std::string> missing;
    const std::vector<std::string> localPlaceholders = TemplatePlaceholders(local);
    for (std::string& name : TemplatePlaceholders(english)) {
        if (std::find(localPlaceholders.begin(), localPlaceholders.end(), name) ==
            localPlaceholders.end()) {
            missing.push_back(std::move(name));
        }
    }
    if (!missing.empty()) {
        found.emplace_back(CheckName::TemplatePlaceholders, "missing " + Joined(missing));
    }
    if (StartsWithSubject(english) && !StartsWithSubject(local)) {
        found.emplace_back(CheckName::SubjectLine, "the first line must stay \"Subject: ...\"");
    }
    if (!local.empty() && local == english && HasLetters(local, codePage)) {
        found.emplace_back(CheckName::Untranslated, "same text as English");
    }
    return found;
}

namespace {

// What the checks know of a variable's English past: the variable in the English set
// of the release the translation was made for, and the review marks of the local set.
struct TEnglishHistory {
    TEnglishHistory(const TLangFiles& english, const TLangFiles& local,
                    const TLangFiles* previousEnglish, const TVariableItem& variable)
        : English(english.FindVariable(variable.Name)),
          Previous(previousEnglish ? previousEnglish->FindVariable(variable.Name) : nullptr),
          Marks(local.ReviewMarks.Empty() ? nullptr : &local.ReviewMarks) {}

    const TVariableItem* English;
    const TVariableItem* Previous;
    const TWordItem* PreviousWord = nullptr; // paired with the word being checked
    const TReviewMarks* Marks;

    // The english-changed detail of word, paired with en; empty when its English text
    // is the one the translation was made for.
    std::string ChangeOf(const TWordItem& word, const TWordItem& en) const {
        if (!Previous || !English || word.Value == en.Value) {
            return {};
        }
        if (EnglishChanged(word, &en, PreviousWord)) {
            return "English was \"" + Shortened(PreviousWord->Value) + "\", now \"" +
                   Shortened(en.Value) + "\"";
        }
        if (PreviousWord) {
            return {};
        }
        if (const TWordItem* from = RenamedFrom(Previous, *English, en)) {
            return "carried from the key \"" + Shortened(from->Key) + "\" by the English \"" +
                   Shortened(en.Value) + "\"";
        }
        return {};
    }
};

// How a word stands against English, for the progress figures.
enum class TWordState {
    NoEnglish,  // English has no word to pair it with
    Translated, // another text than the English one
    Identical,  // still the English text, letters in it
    Empty,      // empty where English is not
};

// The place of the first byte of bytes that starts no well-formed UTF-8 character.
std::size_t FirstBadUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || i + length > bytes.size() || !IsValidUtf8(bytes.substr(i, length))) {
            return i;
        }
        i += length;
    }
    return 0;
}

// Whether the bytes of a value are text in a code page, asked of every value of a set.
class TDecodability {
public:
    explicit TDecodability(const TCodePage& codePage) : codePage_(codePage) {
        utf8_ = codePage.IsUtf8();
        byByte_ = !utf8_ && KeepsAscii(codePage) &&
                  !StartsWithAsciiNoCase(std::string_view(codePage.Name()), "utf");
        for (int byte = 0x80; byByte_ && byte < 0x100; ++byte) {
            const std::u16string one = codePage.Decode(std::string(1, static_cast<char>(byte)));
            bad_[static_cast<std::size_t>(byte)] = one.size() != 1 || one[0] == u'\uFFFD';
        }
    }

    // The place of the first byte of value that is no text, or npos.
    std::size_t FirstBadByte(std::string_view value) const {
        if (utf8_) {
            return IsValidUtf8(value) ? std::string_view::npos : FirstBadUtf8(value);
        }
        if (byByte_) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (bad_[static_cast<unsigned char>(value[i])]) {
                    return i;
                }
            }
            return std::string_view::npos;
        }
        return IsAscii(value) || codePage_.RoundTrips(value) ? std::string_view::npos : 0;
    }

    const TCodePage& CodePage() const { return codePage_; }
    // Whether a run of bytes cut out of a text between two characters reads as the
    // whole text around it would: not so in a code page of shifts or of wide units.
    bool ReadsInPieces() const { return utf8_ || byByte_; }

private:
    const TCodePage& codePage_;
    bool utf8_ = false;
    bool byByte_ = false;
    std::array<bool, 256> bad_{};
};

std::string UndecodableDetail(std::size_t place, const TCodePage& codePage) {
    return "bytes that are no text in " + codePage.Name() + ", the first at byte " +
           std::to_string(place + 1) +
           " of the value: does lang_encoding name the right code "
           "page?";
}

} // namespace

namespace {

// Every file one part, on one thread.
constexpr TWorkSplit WholeFiles{.WordsPerPart = SIZE_MAX, .MaxThreads = 1};

// The places of the English counterparts of the local words of each variable that is cut
// between parts, worked out on threads before the parts are checked, since a part cannot
// pair the n-th word of a key without the words before it; and how many words of each
// English variable of many words local lacks.
class TSplitPairings {
public:
    TSplitPairings() = default;
    TSplitPairings(const TLangFiles& english, const TLangFiles& local,
                   const std::vector<TWordPart>& parts, const TWorkSplit& split) {
        for (const TWordPart& part : parts) {
            if (part.End.Word > 0) {
                const TVariableItem& variable =
                    *part.File->Variables[static_cast<int>(part.End.Variable)];
                if (!places_.count(&variable)) {
                    places_.emplace(&variable,
                                    PairedPlacesOnThreads(
                                        variable, english.FindVariable(variable.Name), split));
                }
            }
        }
        for (const TLangFile* file : english) {
            for (const TVariableItem* variable : file->Variables) {
                if (static_cast<std::size_t>(variable->Count()) <= split.WordsPerPart) {
                    continue;
                }
                const TVariableItem* localVariable = local.FindVariable(variable->Name);
                const std::vector<int>* places =
                    localVariable ? PlacesOf(*localVariable) : nullptr;
                if (places && english.FindVariable(variable->Name) == variable) {
                    // The pairing pairs the n-th word of a key with the n-th on either side:
                    // the English words paired are as many as the local ones.
                    missing_.emplace(variable, variable->Count() -
                                                   std::count_if(places->begin(), places->end(),
                                                                 [](int p) { return p >= 0; }));
                    continue;
                }
                const std::vector<int> paired =
                    PairedPlacesOnThreads(*variable, localVariable, split);
                missing_.emplace(variable, std::count(paired.begin(), paired.end(), -1));
            }
        }
    }

    // The places in its English variable of variable's counterparts, or none where
    // variable is in one part.
    const std::vector<int>* PlacesOf(const TVariableItem& variable) const {
        const auto found = places_.find(&variable);
        return found == places_.end() ? nullptr : &found->second;
    }
    // The words of variable, an English one, that local lacks, where worked out here.
    std::optional<int> MissingOf(const TVariableItem& variable) const {
        const auto found = missing_.find(&variable);
        return found == missing_.end() ? std::nullopt
                                       : std::optional<int>(static_cast<int>(found->second));
    }

private:
    std::unordered_map<const TVariableItem*, std::vector<int>> places_;
    std::unordered_map<const TVariableItem*, std::ptrdiff_t> missing_;
};

// The English counterparts of a variable's words, asked in order from some word on: from
// the places worked out for a variable cut between parts, else by a pairing of its own,
// which the part holding the whole variable asks from its first word on.
class TCounterparts {
public:
    TCounterparts(const TVariableItem& variable, const TVariableItem* english,
                  const TSplitPairings& split)
        : english_(english), places_(split.PlacesOf(variable)), pairing_(variable, english) {}

    const TWordItem* Of(int index) {
        if (!places_) {
            return pairing_.CounterpartOf(index);
        }
        const int place = (*places_)[static_cast<std::size_t>(index)];
        return place >= 0 ? (*english_)[place] : nullptr;
    }

private:
    const TVariableItem* english_;
    const std::vector<int>* places_;
    TWordPairing pairing_;
};

} // namespace

// The words of a set whose English text other words of the set translate otherwise.
class TConsistencyIndex {
public:
    // The words of local, on this thread.
    TConsistencyIndex(const TLangFiles& english, const TLangFiles& local)
        : TConsistencyIndex(english, WordParts(local, WholeFiles), TSplitPairings(), 1) {}
    // Over parts, the words of local, on threads; english and local indexed for reading
    // where there are several.
    TConsistencyIndex(const TLangFiles& english, const std::vector<TWordPart>& parts,
                      const TSplitPairings& split, std::size_t threads) {
        // By English text, then by translation, each translation's words in set order:
        // each part's entries sorted on the threads, then the sorted runs merged in pairs,
        // the pairs of a round on the threads (figure 6: one large file's are millions).
        const auto before = [](const TEntry& a, const TEntry& b) {
            return a.English != b.English ? a.English < b.English : a.Local < b.Local;
        };
        std::vector<std::vector<TEntry>> byPart(parts.size());
        ForEachPart(parts.size(), threads, [&](std::size_t p) {
            parts[p].ForEachVariable([&](const TVariableItem& variable, int first, int last) {
                TCounterparts counterparts(variable, english.FindVariable(variable.Name), split);
                for (int i = first; i < last; ++i) {
                    const TWordItem* en = counterparts.Of(i);
                    const TWordItem* word = variable[i];
                    if (en && Counts(variable, *word, *en)) {
                        byPart[p].push_back({Hash(en->Value), Hash(word->Value), word, en});
                    }
                }
            });
            std::stable_sort(byPart[p].begin(), byPart[p].end(), before);
        });
        std::size_t count = 0;
        for (const std::vector<TEntry>& entries : byPart) {
            count += entries.size();
        }
        entries_.reserve(count);
        std::vector<std::size_t> runs{0}; // where each sorted run starts, and the end
        for (std::vector<TEntry>& entries : byPart) {
            if (!entries.empty()) {
                entries_.insert(entries_.end(), entries.begin(), entries.end());
                runs.push_back(entries_.size());
            }
            entries = {};
        }
        while (runs.size() > 2) {
            const std::size_t pairs = (runs.size() - 1) / 2;
            ForEachPart(pairs, threads, [&](std::size_t pair) {
                const auto at = [&](std::size_t run) {
                    return entries_.begin() + static_cast<std::ptrdiff_t>(runs[run]);
                };
                std::inplace_merge(at(2 * pair), at(2 * pair + 1), at(2 * pair + 2), before);
            });
            std::vector<std::size_t> merged;
            for (std::size_t run = 0; run < runs.size(); run += 2) {
                merged.push_back(runs[run]);
            }
            if (merged.back() != runs.back()) {
                merged.push_back(runs.back());
            }
            runs = std::move(merged);
        }
        for (std::size_t group = 0; group < entries_.size();) {
            std::size_t end = group + 1;
            while (end < entries_.size() && entries_[end].English == entries_[group].English) {
                ++end;
            }
            for (std::size_t run = group;
                 entries_[group].Local != entries_[end - 1].Local && run < end;) {
                std::size_t runEnd = run + 1;
                while (runEnd < end && entries_[runEnd].Local == entries_[run].Local) {
                    ++runEnd;
                }
                for (std::size_t e = run; e < runEnd; ++e) {
                    inconsistent_.push_back({entries_[e].Word, static_cast<std::uint32_t>(group),
                                             static_cast<std::uint32_t>(end),
                                             static_cast<std::uint32_t>(run),
                                             static_cast<std::uint32_t>(runEnd)});
                }
                run = runEnd;
            }
            group = end;
        }
        std::sort(inconsistent_.begin(), inconsistent_.end(),
                  [](const TInconsistent& a, const TInconsistent& b) {
                      return std::less<const TWordItem*>()(a.Word, b.Word);
                  });
    }

    // The inconsistent detail of word, paired with en: the other words of the same English
    // text and another translation; empty when there are none. With known, as the index
    // found them; else as the words stand now.
    std::string DetailOf(const TWordItem& word, const TWordItem& en, bool known) const {
        if (!word.Variable || !Counts(*word.Variable, word, en)) {
            return {};
        }
        if (known) {
            const auto found =
                std::lower_bound(inconsistent_.begin(), inconsistent_.end(), &word,
                                 [](const TInconsistent& a, const TWordItem* w) {
                                     return std::less<const TWordItem*>()(a.Word, w);
                                 });
            if (found == inconsistent_.end() || found->Word != &word) {
                return {};
            }
            return Detail(KnownOthers(*found));
        }
        const std::uint64_t hash = Hash(en.Value);
        std::vector<const TWordItem*> others;
        for (auto e =
                 std::lower_bound(entries_.begin(), entries_.end(), hash,
                                  [](const TEntry&a, std::uint64_t h) { return a.English < h; });
             e != entries_.end() && e->English == hash; ++e) {
            if (e->Word != &word && e->En->Value == en.Value && e->Word->Value != word.Value &&
                Counts(*e->Word->Variable, *e->Word, *e->En)) {
                others.push_back(e->Word);
            }
        }
        return Detail({others, others.size()});
    }

private:
    struct TEntry {
        std::uint64_t English; // the hash of the English text
        std::uint64_t Local;   // the hash of the translation
        const TWordItem* Word;
        const TWordItem* En;
    };
    // A word of an English text translated in several ways: the entries of the text, and
    // those of the word's translation among them.
    struct TInconsistent {
        const TWordItem* Word;
        std::uint32_t GroupStart, GroupEnd;
        std::uint32_t RunStart, RunEnd;
    };
    // The first few other words, and how many there are.
    struct TOthers {
        std::vector<const TWordItem*> First;
        std::size_t Count;
    };
    static constexpr std::size_t Shown = 3;

    static std::uint64_t Hash(std::string_view text) {
        return std::hash<std::string_view>()(text);
    }

    // Whether word counts among the translations of en: a translated text, no setting, of
    // an English text of more than one word. A single word is translated by its context
    // (a noun here, a verb there), so that other translations of it are no fault.
    static bool Counts(const TVariableItem& variable, const TWordItem& word, const TWordItem& en) {
        const std::string_view text = en.Value.view();
        const std::size_t first = text.find_first_not_of(' ');
        const std::size_t space = text.find(' ', first);
        return space != std::string_view::npos &&
               text.find_first_not_of(' ', space) != std::string_view::npos &&
               !word.Value.empty() && word.Value != en.Value && !IsSetting(variable, word);
    }

    // The words of the English text of place with another translation, as indexed.
    TOthers KnownOthers(const TInconsistent& place) const {
        TOthers others{{}, (place.GroupEnd - place.GroupStart) - (place.RunEnd - place.RunStart)};
        for (std::uint32_t e = place.GroupStart; e < place.GroupEnd && others.First.size() < Shown;
             ++e) {
            if (e == place.RunStart) {
                e = place.RunEnd - 1;
                continue;
            }
            others.First.push_back(entries_[e].Word);
        }
        return others;
    }

    static std::string Detail(const TOthers& others) {
        if (others.Count == 0) {
            return {};
        }
        std::string detail;
        detail.reserve(200);
        detail += "the same English text is translated otherwise in ";
        for (std::size_t i = 0; i < others.First.size() && i < Shown; ++i) {
            const TWordItem& other = *others.First[i];
            const std::string_view value = other.Value.view();
            detail += i ? ", " : "";
            detail += other.Variable->LangFile ? other.Variable->LangFile->FileName : "";
            detail += ':';
            detail += std::to_string(std::int64_t(other.LineIndex) + 1);
            detail += ' ';
            detail += other.Variable->Name;
            detail += "=>";
            detail += other.Key.view();
            detail += " (\"";
            detail += value.size() > 40 ? Shortened(value) : std::string(value);
            detail += "\")";
        }
        if (others.Count > Shown) {
            detail += " and " + std::to_string(others.Count - Shown) + " more";
        }
        return detail;
    }

    std::vector<TEntry> entries_;
    std::vector<TInconsistent> inconsistent_; // by word
};

namespace {

// What the checks of a set's words share: the set's language, the context of the rules,
// the test of its bytes, the words translated unlike others of their English text, and
// the dismissals of findings.
struct TSetChecks {
    TSetChecks(const TLangFiles& english, const TLangFiles& local,
               const TConsistencyIndex& consistency)
        : TSetChecks(english, local, consistency, LanguageOf(local, &english), english.CodePage(),
                     local.CodePage()) {}
    // With the code pages of the sets as given: a thread of its own needs its own.
    TSetChecks(const TLangFiles& english, const TLangFiles& local,
               const TConsistencyIndex& consistency, std::string language,
               const TCodePage& englishCodePage, const TCodePage& localCodePage)
        : English(english), Local(local), Language(std::move(language)),
          Rules(englishCodePage, localCodePage, LanguageRules(Language)), Decodable(localCodePage),
          Consistency(consistency), Common(local.Common()),
          Marks(local.ReviewMarks.HasDismissals() ? &local.ReviewMarks : nullptr) {}

    const TLangFiles& English;
    const TLangFiles& Local;
    std::string Language;
    TRuleContext Rules;
    TDecodability Decodable;
    const TConsistencyIndex& Consistency;
    const TVariableItem* Common;
    const TReviewMarks* Marks;
};

// What word, a setting of local, keeps of English that the set's language contradicts.
std::string SettingDetail(const TSetChecks& set, const TVariableItem& variable,
                          const TWordItem& word, bool firstOfKey) {
    if (&variable != set.Common || !firstOfKey) {
        return {};
    }
    const std::string language = AsciiLower(set.Language.substr(0, set.Language.find('_')));
    if (word.Key == IdentifierKey) {
        const std::string value = AsciiLower(word.Value.view());
        const std::string english = AsciiLower(set.English.Setting(IdentifierKey));
        const bool fromEnglish = value == "en" || value.starts_with("en-") ||
                                 value.starts_with("en_") ||
                                 (!english.empty() && value == english);
        if (fromEnglish && language != "en") {
            return "lang_identifier is still English's \"" + word.Value.str() + "\"" +
                   (language.empty() ? std::string() : "; the folder is for " + set.Language);
        }
        return {};
    }
    if (word.Key == DirectionKey) {
        const TLanguageRules& rules = set.Rules.Language;
        const std::string value = AsciiLower(word.Value.view());
        if (rules.Language.empty() || (value != "ltr" && value != "rtl")) {
            return {};
        }
        if ((value == "rtl") != rules.RightToLeft) {
            return "lang_direction is \"" + value + "\", but " + set.Language + " is written " +
                   (rules.RightToLeft ? "right to left" : "left to right");
        }
    }
    return {};
}

// The checks of word, a word of variable (the first of its key there, or not), against en,
// its English counterpart or none.
// Each finding goes to add(check, detail).
template <class Add>
TWordState CheckPair(const TVariableItem& variable, const TWordItem& word, bool firstOfKey,
                     const TWordItem* en, const TSetChecks& set, const TEnglishHistory& history,
                     bool knownConsistency, Add&& add) {
    if (std::string setting = SettingDetail(set, variable, word, firstOfKey); !setting.empty()) {
        add(CheckName::EnglishSettings, std::move(setting));
    }
    if (!en) {
        const std::string unsafe = UnsafeValueReason(word, word.Value);
        if (!unsafe.empty()) {
            add(CheckName::UnsafeValue, unsafe);
        }
        return TWordState::NoEnglish;
    }
    // Asked only of the few words that a mark could concern.
    auto reviewed = [&, known = false, answer = false]() mutable {
        if (!known) {
            answer = history.Marks && history.Marks->IsReviewed(word, en->Value);
            known = true;
        }
        return answer;
    };
    const bool setting = IsSetting(variable, word);
    // A mail template is a whole text of its own with checks of its own.
    const bool wholeText = IsWholeTextWord(word);
    auto found = wholeText ? CheckWholeText(en->Value, word.Value, set.Rules.LocalCodePage)
                           : CheckMarkup(en->Value, word.Value, set.Rules.LocalCodePage);
    if (!setting && !wholeText) {
        ApplyRules(en->Value, word.Value, set.Rules, found);
    }
    bool identical = false;
    for (auto& [check, detail] : found) {
        if (check == CheckName::Untranslated || check == CheckName::Emptied) {
            if (setting || reviewed()) {
                continue;
            }
            identical = identical || check == CheckName::Untranslated;
        }
        add(check, std::move(detail));
    }
    if (history.Marks && history.Marks->IsFilled(word) && !reviewed()) {
        add(CheckName::FromMemory,
            "filled by the upgrade from a translation of the same English text: not reviewed yet");
    }
    if (std::string change = history.ChangeOf(word, *en); !change.empty() && !reviewed()) {
        add(CheckName::EnglishChanged, std::move(change));
    }
    if (std::string other = set.Consistency.DetailOf(word, *en, knownConsistency);
        !other.empty()) {
        add(CheckName::Inconsistent, std::move(other));
    }
    if (identical) {
        return TWordState::Identical;
    }
    return word.Value.empty() && !en->Value.empty() ? TWordState::Empty : TWordState::Translated;
}

// add(check, detail) of word, paired with en, but for the findings the translator
// dismissed for the texts as they stand.
template <class Add>
auto UndismissedOnly(const TSetChecks& set, const TWordItem& word, const TWordItem* en, Add add) {
    return [&set, &word, en, add](const char* check, std::string detail) {
        if (set.Marks &&
            set.Marks->IsDismissed(word, check, en ? en->Value.view() : std::string_view(),
                                   word.Value)) {
            return;
        }
        add(check, std::move(detail));
    };
}

// The "lang_encoding" word of variable when the set's code page goes by it and it names
// none the program knows; none otherwise.
const TWordItem* UnknownEncodingWord(const TLangFiles& local, const TVariableItem& variable) {
    if (variable.Name != CommonVariable) {
        return nullptr;
    }
    const TWordItem* encoding = variable.FindWord(EncodingKey);
    if (encoding && !encoding->Value.empty() && !TCodePage::IsKnown(encoding->Value) &&
        local.Common() == &variable) {
        return encoding;
    }
    return nullptr;
}

std::string UnknownEncodingDetail(const TWordItem& encoding) {
    return "\"" + encoding.Value.str() + "\" is not a known code page";
}

// The findings about word's place in its file rather than its text: a read-only line, and
// a key that stands again on another line of the variable (PHP keeps the last one, while
// look-ups by key, the window's among them, take the first), first the first word of
// word's key in variable.
template <class Add>
void CheckPlace(const TVariableItem& variable, const TWordItem& word, const TWordItem& first,
                Add&& add) {
    if (word.ReadOnly && IsWholeTextWord(word)) {
        add(CheckName::ReadOnlyText,
            "Verbilo does not write into this file: " + variable.LangFile->ReadOnlyReason);
    } else if (word.ReadOnly) {
        add(CheckName::DoubleQuotedLine,
            "a double-quoted string on the line holds an apostrophe: Verbilo does not write "
            "into this line");
    }
    if (&first != &word && first.LineIndex != word.LineIndex) {
        add(CheckName::RepeatedKey, "the key stands on line " +
                                        std::to_string(std::int64_t(first.LineIndex) + 1) +
                                        " too; PHP keeps the last one");
    }
}

TFinding WordFinding(const TVariableItem& variable, const TWordItem& word, const char* check,
                     std::string detail) {
    return {.FileName = variable.LangFile ? variable.LangFile->FileName : std::string(),
            .Line = word.LineIndex + 1,
            .Variable = variable.Name,
            .Key = word.Key,
            .Check = check,
            .Detail = std::move(detail),
            .Word = &word};
}

// The words of the English file named like a local one that local lacks.
int MissingWords(const TLangFile& enFile, const TLangFiles& local, const TSplitPairings& split) {
    int missing = 0;
    for (const TVariableItem* variable : enFile.Variables) {
        if (const std::optional<int> known = split.MissingOf(*variable)) {
            missing += *known;
            continue;
        }
        // The n-th English word of a key that local has fewer times is missing too.
        const std::vector<int> paired =
            PairedPlaces(*variable, local.FindVariable(variable->Name));
        missing += static_cast<int>(std::count(paired.begin(), paired.end(), -1));
    }
    return missing;
}

} // namespace

TCheckResult CheckLangFiles(const TLangFiles& english, const TLangFiles& local,
                            const TLangFiles* previousEnglish) {
    // A deque grows without copying what it holds and gives its blocks back as the findings
    // move on into a vector of their exact size; a growing vector would hold three times
    // the findings at its last growth (figure 6).
    std::deque<TFinding> found;
    TCheckResult result = CheckLangFiles(english, local, previousEnglish,
                                         [&](TFinding&& f) { found.push_back(std::move(f)); });
    result.Findings.reserve(found.size());
    while (!found.empty()) {
        result.Findings.push_back(std::move(found.front()));
        found.pop_front();
    }
    result.IndexFindings();
    return result;
}

namespace {

// Whether the bytes as read that the values of part's words refer to are all text: the
// whole file's for a file in one part, else only those from the first such value to the
// last, so that the parts of one file do not each read all of it.
bool IsReadAsText(const TWordPart& part, const TDecodability& decodable) {
    const std::string_view text = part.File->Lines.Text();
    if ((part.FirstOfFile() && part.LastOfFile()) || !decodable.ReadsInPieces()) {
        return decodable.FirstBadByte(text) == std::string_view::npos;
    }
    const char* begin = text.data() + text.size();
    const char* end = text.data();
    part.ForEachVariable([&](const TVariableItem& variable, int first, int last) {
        for (int i = first; i < last; ++i) {
            const std::string_view value = variable[i]->Value.view();
            // A value set since has bytes of its own, which the check asks of the word.
            const std::less<const char*> before;
            if (!before(value.data(), text.data()) &&
                !before(text.data() + text.size(), value.data() + value.size())) {
                begin = std::min(begin, value.data());
                end = std::max(end, value.data() + value.size());
            }
        }
    });
    return begin >= end || decodable.FirstBadByte(
                               std::string_view(begin, static_cast<std::size_t>(end - begin))) ==
                               std::string_view::npos;
}

// What the check of a part of a local file found beside its findings: the figures of the
// part's words (those of the file only in its last part), and where it found bytes that
// are no text, which the file's first part to find them alone tells.
struct TPartCheck {
    TFileProgress Progress;
    std::vector<const TWordItem*> Untranslated;
    std::vector<const TWordItem*> Empty;
    bool Undecodable = false;                  // it found some
    std::size_t UndecodableFinding = SIZE_MAX; // which of its findings tells it, if any
};

// Checks part, a part of a file of set.Local, handing each finding to report in order;
// enFile is the English file of its name, or none. undecodable: whether the file's parts
// before found bytes that are no text, and after, whether this one or they did.
template <class Report>
TPartCheck CheckPart(const TWordPart& part, const TLangFile* enFile, const TSetChecks& set,
                     const TLangFiles* previousEnglish, const TSplitPairings& split,
                     bool& undecodable, Report&& report) {
    const TLangFile& file = *part.File;
    const TLangFiles& english = set.English;
    const TLangFiles& local = set.Local;
    TPartCheck result;
    TFileProgress& progress = result.Progress;
    progress.FileName = file.FileName;
    std::size_t reported = 0;
    auto addFor = [&](const TVariableItem& variable, const TWordItem& word) {
        return [&](const char* check, std::string detail) {
            ++progress.Findings;
            ++reported;
            report(WordFinding(variable, word, check, std::move(detail)));
        };
    };
    if (!enFile && part.FirstOfFile()) {
        TFinding f;
        f.FileName = file.FileName;
        f.Check = CheckName::FileNotInEnglish;
        f.Detail = "the English folder has no such file";
        ++progress.Findings;
        ++reported;
        report(std::move(f));
    }
    // Found in the file: told once, at the first place. The bytes as read are asked at
    // once; a word's own value only when it was set since (figure 8).
    const bool readAsText = IsReadAsText(part, set.Decodable);
    part.ForEachVariable([&](const TVariableItem& variable, int first, int last) {
        if (first == 0) {
            if (const TWordItem* encoding = UnknownEncodingWord(local, variable)) {
                addFor(variable, *encoding)(CheckName::UnknownEncoding,
                                            UnknownEncodingDetail(*encoding));
            }
        }
        TEnglishHistory history(english, local, previousEnglish, variable);
        TCounterparts counterparts(variable, history.English, split);
        TWordPairing previousPairing(variable, history.Previous);
        std::size_t guess = SIZE_MAX;
        for (int i = first; i < last; ++i) {
            const TWordItem* word = variable[i];
            ++progress.Words;
            history.PreviousWord = history.Previous ? previousPairing.CounterpartOf(i) : nullptr;
            const TWordItem* en = counterparts.Of(i);
            const auto add = UndismissedOnly(set, *word, en, addFor(variable, *word));
            const TWordItem& firstOfKey = *variable[variable.IndexOfKey(word->Key, guess)];
            CheckPlace(variable, *word, firstOfKey, add);
            if (!undecodable && (!readAsText || word->Modified)) {
                const std::size_t bad = set.Decodable.FirstBadByte(word->Value);
                if (bad != std::string_view::npos) {
                    const std::size_t before = reported;
                    add(CheckName::UndecodableBytes,
                        UndecodableDetail(bad, set.Decodable.CodePage()));
                    result.UndecodableFinding = reported > before ? before : SIZE_MAX;
                    result.Undecodable = undecodable = true;
                }
            }
            const TWordState state =
                CheckPair(variable, *word, &firstOfKey == word, en, set, history, true, add);
            progress.Identical += state == TWordState::Identical ? 1 : 0;
            progress.Translated += state == TWordState::Translated ? 1 : 0;
            if (state == TWordState::Identical || state == TWordState::Empty) {
                result.Untranslated.push_back(word);
            }
            if (state == TWordState::Empty) {
                result.Empty.push_back(word);
            }
        }
    });
    if (enFile && part.LastOfFile()) {
        progress.Missing = MissingWords(*enFile, local, split);
    }
    return result;
}

} // namespace

TCheckResult CheckLangFiles(const TLangFiles& english, const TLangFiles& local,
                            const TLangFiles* previousEnglish,
                            const std::function<void(TFinding&&)>& found) {
    return CheckLangFiles(english, local, previousEnglish, found, TWorkSplit());
}

TCheckResult CheckLangFiles(const TLangFiles& english, const TLangFiles& local,
                            const TLangFiles* previousEnglish,
                            const std::function<void(TFinding&&)>& found,
                            const TWorkSplit& workSplit) {
    TCheckResult result;
    // The history of a translation and the review marks decode and cache on their own:
    // those checks stay on one thread, a file at a time. Else the words go in parts, so
    // that one large file is checked on several threads too (figure 6).
    const bool oneThread = previousEnglish || !local.ReviewMarks.Empty();
    const std::vector<TWordPart> parts = WordParts(local, oneThread ? WholeFiles : workSplit);
    const std::size_t threads = oneThread ? 1 : workSplit.Threads(parts.size());
    if (threads > 1) {
        english.IndexForReading();
        local.IndexForReading();
    }
    const TSplitPairings split(english, local, parts, oneThread ? WholeFiles : workSplit);
    result.consistency_ =
        std::make_shared<const TConsistencyIndex>(english, parts, split, threads);
    // Code pages of its own: a code page converts through state of its own, and the sets'
    // may be in use on another thread (the window's, while a conversion is checked).
    const TCodePage englishCodePage(english.CodePage().Name());
    const TCodePage localCodePage(local.CodePage().Name());
    const TSetChecks set(english, local, *result.consistency_, LanguageOf(local, &english),
                         englishCodePage, localCodePage);
    auto report = [&](TFinding&& f) {
        if (f.Word && (result.withFindings_.empty() || result.withFindings_.back() != f.Word)) {
            result.withFindings_.push_back(f.Word);
        }
        found(std::move(f));
    };
    // The figures of a file, summed over its parts.
    TFileProgress progress;
    auto take = [&](const TWordPart& part, TPartCheck&& check) {
        progress.FileName = std::move(check.Progress.FileName);
        progress.Words += check.Progress.Words;
        progress.Translated += check.Progress.Translated;
        progress.Identical += check.Progress.Identical;
        progress.Missing += check.Progress.Missing;
        progress.Findings += check.Progress.Findings;
        if (part.LastOfFile()) {
            result.Progress.push_back(std::exchange(progress, {}));
        }
        result.untranslated_.insert(result.untranslated_.end(), check.Untranslated.begin(),
                                    check.Untranslated.end());
        result.empty_.insert(result.empty_.end(), check.Empty.begin(), check.Empty.end());
    };

    // The first English file of each name; the local names.
    std::unordered_map<std::string_view, const TLangFile*> englishFiles;
    std::unordered_set<std::string_view> localNames;
    englishFiles.reserve(static_cast<std::size_t>(english.Count()));
    localNames.reserve(static_cast<std::size_t>(local.Count()));
    for (const TLangFile* file : english) {
        englishFiles.emplace(file->FileName, file);
    }
    const auto englishFileOf = [&](const TLangFile* file) -> const TLangFile* {
        const auto enFile = englishFiles.find(file->FileName);
        return enFile == englishFiles.end() ? nullptr : enFile->second;
    };
    for (const TLangFile* file : local) {
        localNames.insert(file->FileName);
    }

    if (threads == 1) {
        bool undecodable = false;
        for (const TWordPart& part : parts) {
            undecodable = undecodable && !part.FirstOfFile();
            take(part, CheckPart(part, englishFileOf(part.File), set, previousEnglish, split,
                                 undecodable, report));
        }
    } else {
        // A batch of parts is checked while the findings of the one before are reported,
        // which the caller may take its time over (printing them).
        struct TBatch {
            std::size_t Start = 0, End = 0;
            std::vector<std::vector<TFinding>> Findings;
            std::vector<TPartCheck> Checks;
        };
        // The words of a few parts a thread: the findings of two batches are held at once
        // (figure 6), and each batch starts its threads anew (figure 8).
        const std::size_t words =
            threads * 4 *
            std::clamp<std::size_t>(workSplit.WordsPerPart, 1, SIZE_MAX / 64 / threads);
        TBatch batches[2];
        bool undecodable = false; // in the parts of the file reported so far
        auto reportBatch = [&](TBatch& batch) {
            for (std::size_t i = batch.Start; i < batch.End; ++i) {
                std::vector<TFinding>& partFindings = batch.Findings[i - batch.Start];
                TPartCheck& check = batch.Checks[i - batch.Start];
                undecodable = undecodable && !parts[i].FirstOfFile();
                // Only the file's first part to find bytes that are no text tells them.
                const std::size_t dropped = undecodable ? check.UndecodableFinding : SIZE_MAX;
                for (std::size_t f = 0; f < partFindings.size(); ++f) {
                    if (f != dropped) {
                        report(std::move(partFindings[f]));
                    }
                }
                check.Progress.Findings -= dropped != SIZE_MAX ? 1 : 0;
                undecodable = undecodable || check.Undecodable;
                partFindings = {};
                take(parts[i], std::move(check));
            }
        };
        TBatch* checked = nullptr; // and not reported yet
        for (std::size_t start = 0, n = 0; start < parts.size(); ++n) {
            TBatch& batch = batches[n % 2];
            batch.Start = start;
            batch.End = start;
            for (std::size_t inBatch = 0; batch.End < parts.size() && inBatch < words;) {
                inBatch += std::max<std::size_t>(1, parts[batch.End++].Words);
            }
            batch.Findings.resize(batch.End - batch.Start);
            batch.Checks.resize(batch.End - batch.Start);
            std::atomic<std::size_t> next{start};
            auto work = [&] {
                // A code page converts through state of its own: one a thread.
                const TCodePage englishCodePage(english.CodePage().Name());
                const TCodePage localCodePage(local.CodePage().Name());
                const TSetChecks own(english, local, *result.consistency_, set.Language,
                                     englishCodePage, localCodePage);
                for (std::size_t i = next++; i < batch.End; i = next++) {
                    const TWordPart& part = parts[i];
                    std::vector<TFinding>& partFindings = batch.Findings[i - batch.Start];
                    bool partUndecodable = false;
                    batch.Checks[i - batch.Start] = CheckPart(
                        part, englishFileOf(part.File), own, nullptr, split, partUndecodable,
                        [&](TFinding&& f) { partFindings.push_back(std::move(f)); });
                }
            };
            RunOnThreads(threads, work, [&] {
                if (checked) {
                    reportBatch(*checked);
                }
            });
            checked = &batch;
            start = batch.End;
        }
        if (checked) {
            reportBatch(*checked);
        }
    }

    for (const TLangFile* file : english) {
        if (!localNames.count(file->FileName)) {
            TFinding f;
            f.FileName = file->FileName;
            f.Check = CheckName::FileNotInLocal;
            f.Detail = "the local folder has no such file";
            report(std::move(f));
        }
    }
    std::sort(result.untranslated_.begin(), result.untranslated_.end(),
              std::less<const TWordItem*>());
    std::sort(result.empty_.begin(), result.empty_.end(), std::less<const TWordItem*>());
    std::sort(result.withFindings_.begin(), result.withFindings_.end(),
              std::less<const TWordItem*>());
    result.withFindings_.erase(
        std::unique(result.withFindings_.begin(), result.withFindings_.end()),
        result.withFindings_.end());
    return result;
}

void TCheckResult::IndexFindings() {
    byWord_.clear();
    withFindings_.clear();
    for (std::size_t i = 0; i < Findings.size(); ++i) {
        if (Findings[i].Word) {
            byWord_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    std::sort(byWord_.begin(), byWord_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const TWordItem* wa = Findings[a].Word;
        const TWordItem* wb = Findings[b].Word;
        return wa != wb ? std::less<const TWordItem*>()(wa, wb) : a < b;
    });
    for (const std::uint32_t i : byWord_) {
        if (withFindings_.empty() || withFindings_.back() != Findings[i].Word) {
            withFindings_.push_back(Findings[i].Word);
        }
    }
    wordsByKind_.clear();
    wordsWithFindings_ = 0;
    std::vector<const TFinding*> ofWord;
    for (std::size_t i = 0; i < byWord_.size(); ++i) {
        ofWord.push_back(&Findings[byWord_[i]]);
        if (i + 1 == byWord_.size() || Findings[byWord_[i + 1]].Word != ofWord.back()->Word) {
            if (!rechecked_.contains(ofWord.back()->Word)) {
                CountKinds(ofWord, 1);
            }
            ofWord.clear();
        }
    }
    // A word checked again since (before a Join) counts by its findings as it stands.
    for (const auto& [word, check] : rechecked_) {
        ofWord.clear();
        for (const TFinding& finding : check.Findings) {
            ofWord.push_back(&finding);
        }
        CountKinds(ofWord, 1);
    }
}

const TWordCheck* TCheckResult::Rechecked(const TWordItem* word) const {
    const auto again = rechecked_.find(word);
    return again != rechecked_.end() ? &again->second : nullptr;
}

bool TCheckResult::HasFindings(const TWordItem* word) const {
    if (const TWordCheck* again = Rechecked(word)) {
        return !again->Findings.empty();
    }
    return std::binary_search(withFindings_.begin(), withFindings_.end(), word,
                              std::less<const TWordItem*>());
}

bool TCheckResult::IsUntranslated(const TWordItem* word) const {
    if (const TWordCheck* again = Rechecked(word)) {
        return again->Untranslated;
    }
    return std::binary_search(untranslated_.begin(), untranslated_.end(), word,
                              std::less<const TWordItem*>());
}

std::vector<const TFinding*> TCheckResult::FindingsOf(const TWordItem* word) const {
    std::vector<const TFinding*> found;
    if (const TWordCheck* again = Rechecked(word)) {
        for (const TFinding& finding : again->Findings) {
            found.push_back(&finding);
        }
        return found;
    }
    auto place = std::lower_bound(byWord_.begin(), byWord_.end(), word,
                                  [&](std::uint32_t i, const TWordItem* w) {
                                      return std::less<const TWordItem*>()(Findings[i].Word, w);
                                  });
    for (; place != byWord_.end() && Findings[*place].Word == word; ++place) {
        found.push_back(&Findings[*place]);
    }
    return found;
}

void TCheckResult::Join(std::vector<TFinding> found) {
    // The local files in set order, then the other files in the order their findings
    // come. Each finding's place is worked out once, not at each comparison of the sort:
    // the spelling of a pack of 18,000 files took a second to join (figure 5, frames during
    // a load's spelling).
    std::unordered_map<std::string_view, std::uint32_t> rank;
    rank.reserve(Progress.size());
    for (std::size_t i = 0; i < Progress.size(); ++i) {
        rank.try_emplace(Progress[i].FileName, static_cast<std::uint32_t>(i));
    }
    auto next = static_cast<std::uint32_t>(Progress.size());
    std::vector<std::uint64_t> places;
    places.reserve(Findings.size() + found.size());
    // Findings come file by file: the rank of the file before saves hashing its name again.
    const std::string* lastName = nullptr;
    std::uint32_t lastFile = 0;
    auto place = [&](const TFinding& finding) {
        if (!lastName || finding.FileName != *lastName) {
            const auto [known, added] = rank.try_emplace(finding.FileName, next);
            next += added ? 1 : 0;
            lastFile = known->second;
        }
        lastName = &finding.FileName;
        // The sign bit flipped: negative lines keep their order below the others.
        const auto line = static_cast<std::uint32_t>(finding.Line) ^ 0x80000000U;
        places.push_back(std::uint64_t(lastFile) << 32 | line);
        return lastFile;
    };
    for (const TFinding& finding : Findings) {
        place(finding);
    }
    for (const TFinding& finding : found) {
        if (const std::uint32_t file = place(finding); file < Progress.size()) {
            ++Progress[file].Findings;
        }
    }
    rank.clear(); // its names are the findings', which move now
    const auto before = static_cast<std::ptrdiff_t>(Findings.size());
    if (std::is_sorted(places.begin(), places.begin() + before) &&
        std::is_sorted(places.begin() + before, places.end())) {
        MergeInOrder(std::move(found), places);
        return;
    }
    std::vector<std::uint32_t> order(places.size());
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return places[a] < places[b]; });
    std::move(found.begin(), found.end(), std::back_inserter(Findings));
    std::vector<TFinding> sorted;
    sorted.reserve(Findings.size());
    for (const std::uint32_t i : order) {
        sorted.push_back(std::move(Findings[i]));
    }
    Findings = std::move(sorted);
    IndexFindings();
}

void TCheckResult::MergeInOrder(std::vector<TFinding> found,
                                const std::vector<std::uint64_t>& places) {
    // Both in set order already, as a check of the whole set and the spelling give them:
    // one merge, in which the findings held keep their order among themselves, so their
    // index by word is remapped and only the joined findings' words are counted, instead
    // of indexing all again (figure 5, the turn that joins a load's spelling).
    const std::size_t before = Findings.size();
    std::vector<TFinding> merged;
    merged.reserve(before + found.size());
    std::vector<std::uint32_t> placeOfHeld(before);
    // The joined findings that have a word, by word and then place in merged.
    std::vector<std::pair<const TWordItem*, std::uint32_t>> joinedByWord;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < before || j < found.size()) {
        const auto at = static_cast<std::uint32_t>(merged.size());
        // On a tie the held finding goes first, as a stable sort leaves it.
        if (j == found.size() || (i < before && !(places[before + j] < places[i]))) {
            placeOfHeld[i] = at;
            merged.push_back(std::move(Findings[i++]));
        } else {
            if (found[j].Word) {
                joinedByWord.emplace_back(found[j].Word, at);
            }
            merged.push_back(std::move(found[j++]));
        }
    }
    Findings = std::move(merged);
    found = {};
    const auto byWordThenPlace = [](const std::pair<const TWordItem*, std::uint32_t>& a,
                                    const std::pair<const TWordItem*, std::uint32_t>& b) {
        return a.first != b.first ? std::less<const TWordItem*>()(a.first, b.first)
                                  : a.second < b.second;
    };
    std::sort(joinedByWord.begin(), joinedByWord.end(), byWordThenPlace);

    std::vector<std::uint32_t> byWord;
    byWord.reserve(byWord_.size() + joinedByWord.size());
    std::vector<const TWordItem*> withFindings;
    withFindings.reserve(withFindings_.size());
    // The kinds words gain, few in all: added to the counts once at the end.
    std::vector<std::pair<std::string_view, int>> gained;
    std::vector<std::string_view> kinds;
    const std::less<const TWordItem*> less;
    std::size_t held = 0;
    std::size_t joined = 0;
    while (held < byWord_.size() || joined < joinedByWord.size()) {
        const TWordItem* heldWord =
            held < byWord_.size() ? Findings[placeOfHeld[byWord_[held]]].Word : nullptr;
        const TWordItem* joinedWord =
            joined < joinedByWord.size() ? joinedByWord[joined].first : nullptr;
        const TWordItem* word =
            !joinedWord || (heldWord && !less(joinedWord, heldWord)) ? heldWord : joinedWord;
        withFindings.push_back(word);
        const std::size_t heldFirst = byWord.size();
        while (held < byWord_.size() && Findings[placeOfHeld[byWord_[held]]].Word == word) {
            byWord.push_back(placeOfHeld[byWord_[held++]]);
        }
        const std::size_t heldEnd = byWord.size();
        if (joinedWord != word) {
            continue;
        }
        const std::size_t joinedFirst = joined;
        while (joined < joinedByWord.size() && joinedByWord[joined].first == word) {
            byWord.push_back(joinedByWord[joined++].second);
        }
        std::inplace_merge(byWord.begin() + static_cast<std::ptrdiff_t>(heldFirst),
                           byWord.begin() + static_cast<std::ptrdiff_t>(heldEnd), byWord.end());
        // A word checked again since counts by its findings as it stands, not these.
        if (rechecked_.contains(word)) {
            continue;
        }
        kinds.clear();
        for (std::size_t k = heldFirst; k < heldEnd; ++k) {
            kinds.emplace_back(Findings[byWord[k]].Check);
        }
        wordsWithFindings_ += kinds.empty() ? 1 : 0;
        for (std::size_t k = joinedFirst; k < joined; ++k) {
            const std::string_view kind = Findings[joinedByWord[k].second].Check;
            if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) {
                continue;
            }
            kinds.push_back(kind);
            const auto count = std::find_if(gained.begin(), gained.end(),
                                            [&](const auto& g) { return g.first == kind; });
            if (count != gained.end()) {
                ++count->second;
            } else {
                gained.emplace_back(kind, 1);
            }
        }
    }
    byWord_ = std::move(byWord);
    withFindings_ = std::move(withFindings);
    for (const auto& [kind, words] : gained) {
        auto count = wordsByKind_.find(kind);
        if (count == wordsByKind_.end()) {
            count = wordsByKind_.emplace(std::string(kind), 0).first;
        }
        count->second += words;
    }
}

namespace {

// The first word of word's file whose value holds bytes that are no text, or none.
const TWordItem* FirstUndecodableWord(const TLangFile& file, const TDecodability& decodable) {
    for (const TVariableItem* variable : file.Variables) {
        for (const TWordItem* word : *variable) {
            if (decodable.FirstBadByte(word->Value) != std::string_view::npos) {
                return word;
            }
        }
    }
    return nullptr;
}

TWordCheck CheckWordWith(const TLangFiles& english, const TLangFiles& local, const TWordItem& word,
                         const TLangFiles* previousEnglish, const TConsistencyIndex& consistency) {
    TWordCheck result;
    const TVariableItem* variable = word.Variable;
    if (!variable) {
        return result;
    }
    const TSetChecks set(english, local, consistency);
    const TWordItem* en = EnglishCounterpart(english, word);
    auto add = UndismissedOnly(set, word, en, [&](const char* check, std::string detail) {
        result.Findings.push_back(WordFinding(*variable, word, check, std::move(detail)));
    });
    if (UnknownEncodingWord(local, *variable) == &word) {
        add(CheckName::UnknownEncoding, UnknownEncodingDetail(word));
    }
    const TWordItem& first = *variable->FindWord(word.Key);
    CheckPlace(*variable, word, first, add);
    // Told at the first place of the file only, which the file's earlier words may hold.
    if (const std::size_t bad = set.Decodable.FirstBadByte(word.Value);
        bad != std::string_view::npos && variable->LangFile &&
        FirstUndecodableWord(*variable->LangFile, set.Decodable) == &word) {
        add(CheckName::UndecodableBytes, UndecodableDetail(bad, set.Decodable.CodePage()));
    }
    // The pairing of CheckLangFiles: the n-th word of a key with the n-th English one.
    TEnglishHistory history(english, local, previousEnglish, *variable);
    history.PreviousWord = previousEnglish ? EnglishCounterpart(*previousEnglish, word) : nullptr;
    const TWordState state =
        CheckPair(*variable, word, &first == &word, en, set, history, false, add);
    result.Untranslated = state == TWordState::Identical || state == TWordState::Empty;
    result.Translated = state == TWordState::Translated;
    result.Identical = state == TWordState::Identical;
    return result;
}

} // namespace

int TCheckResult::Words() const {
    int words = 0;
    for (const TFileProgress& progress : Progress) {
        words += progress.Words;
    }
    return words;
}

int TCheckResult::TranslatedWords() const {
    int translated = 0;
    for (const TFileProgress& progress : Progress) {
        translated += progress.Translated;
    }
    return translated;
}

void TCheckResult::Recheck(const TLangFiles& english, const TLangFiles& local,
                           const TWordItem& word, const TLangFiles* previousEnglish,
                           std::vector<TFinding> extra) {
    if (!consistency_) {
        consistency_ = std::make_shared<const TConsistencyIndex>(english, local);
    }
    TWordCheck check = CheckWordWith(english, local, word, previousEnglish, *consistency_);
    std::move(extra.begin(), extra.end(), std::back_inserter(check.Findings));
    // A change of the value leaves the word's pairing as it was: paired now (translated
    // or untranslated), it was translated before unless it was untranslated.
    bool wasTranslated = false;
    bool wasIdentical = false;
    std::size_t findingsBefore = 0;
    const TWordCheck* before = Rechecked(&word);
    if (before) {
        wasTranslated = before->Translated;
        wasIdentical = before->Identical;
        findingsBefore = before->Findings.size();
    } else {
        const bool wasUntranslated = IsUntranslated(&word);
        wasTranslated = (check.Translated || check.Untranslated) && !wasUntranslated;
        wasIdentical = wasUntranslated && !std::binary_search(empty_.begin(), empty_.end(), &word,
                                                              std::less<const TWordItem*>());
        findingsBefore = FindingsOf(&word).size();
    }
    if (before) {
        std::vector<const TFinding*> findings;
        for (const TFinding& finding : before->Findings) {
            findings.push_back(&finding);
        }
        CountKinds(findings, -1);
    } else {
        CountKinds(FindingsOf(&word), -1);
    }
    std::vector<const TFinding*> found;
    for (const TFinding& finding : check.Findings) {
        found.push_back(&finding);
    }
    CountKinds(found, 1);
    if (TFileProgress* progress = ProgressOf(local, word)) {
        progress->Translated += (check.Translated ? 1 : 0) - (wasTranslated ? 1 : 0);
        progress->Identical += (check.Identical ? 1 : 0) - (wasIdentical ? 1 : 0);
        progress->Findings +=
            static_cast<int>(check.Findings.size()) - static_cast<int>(findingsBefore);
    }
    rechecked_[&word] = std::move(check);
}

void TCheckResult::CountKinds(const std::vector<const TFinding*>& findings, int step) {
    // A word has few findings: a look back beats a set of its kinds.
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const std::string_view kind = findings[i]->Check;
        const bool seen = std::any_of(findings.begin(), findings.begin() + i,
                                      [&](const TFinding* f) { return kind == f->Check; });
        if (seen) {
            continue;
        }
        auto count = wordsByKind_.find(kind);
        if (count == wordsByKind_.end()) {
            count = wordsByKind_.emplace(std::string(kind), 0).first;
        }
        count->second += step;
        if (count->second == 0) {
            wordsByKind_.erase(count);
        }
    }
    wordsWithFindings_ += findings.empty() ? 0 : step;
}

TFileProgress* TCheckResult::ProgressOf(const TLangFiles& local, const TWordItem& word) {
    const TLangFile* file = word.Variable ? word.Variable->LangFile : nullptr;
    if (!file) {
        return nullptr;
    }
    if (progressPlaces_.empty() && static_cast<std::size_t>(local.Count()) == Progress.size()) {
        progressPlaces_.reserve(Progress.size());
        for (int i = 0; i < local.Count(); ++i) {
            progressPlaces_.emplace(local[i], static_cast<std::size_t>(i));
        }
    }
    const auto place = progressPlaces_.find(file);
    if (place == progressPlaces_.end() || place->second >= Progress.size() ||
        Progress[place->second].FileName != file->FileName) {
        return nullptr;
    }
    return &Progress[place->second];
}

TWordCheck CheckWord(const TLangFiles& english, const TLangFiles& local, const TWordItem& word,
                     const TLangFiles* previousEnglish) {
    return CheckWordWith(english, local, word, previousEnglish, TConsistencyIndex(english, local));
}

} // namespace MyParser
