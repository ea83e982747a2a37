#include "Checks.h"

#include "AsciiCase.h"

#include "EnglishChanges.h"
#include "WordPairing.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <unordered_set>

namespace MyParser {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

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
           (word.Key == EncodingKey || word.Key == DirectionKey);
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
    while (k < text.size() && (IsAsciiLetter(text[k]) || (k > j && IsDigit(text[k])))) {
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

// The HTML tags of text in order, by name, e.g. {"<b>", "</b>", "<br>"}.
std::vector<std::string> HtmlTags(std::string_view text) {
    return Collect(text, '<', ScanTag);
}

} // namespace

std::size_t PlaceholderEnd(std::string_view text, std::size_t i) {
    std::string name;
    return ScanPlaceholder(text, i, name);
}

std::size_t TagEnd(std::string_view text, std::size_t i) {
    std::string name;
    return ScanTag(text, i, name);
}

std::vector<std::pair<const char*, std::string>>
CheckValue(std::string_view english, std::string_view local, const TCodePage& codePage) {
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

namespace {

// The "<name>" placeholders of a mail template, each once, in order: a name of ASCII
// letters, digits and underscores.
std::vector<std::string> TemplatePlaceholders(std::string_view text) {
    std::vector<std::string> found;
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        std::size_t j = i + 1;
        while (j < text.size() && (IsAsciiLetter(text[j]) || IsDigit(text[j]) || text[j] == '_')) {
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

// The checks of word, a word of variable, against en, its English counterpart or none.
// Each finding goes to add(check, detail).
template <class Add>
TWordState CheckPair(const TVariableItem& variable, const TWordItem& word, const TWordItem* en,
                     const TCodePage& codePage, const TEnglishHistory& history, Add&& add) {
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
    bool identical = false;
    for (auto& [check, detail] : IsWholeTextWord(word)
                                     ? CheckWholeText(en->Value, word.Value, codePage)
                                     : CheckValue(en->Value, word.Value, codePage)) {
        if (check == CheckName::Untranslated) {
            if (IsSetting(variable, word) || reviewed()) {
                continue;
            }
            identical = true;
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
    if (identical) {
        return TWordState::Identical;
    }
    return word.Value.empty() && !en->Value.empty() ? TWordState::Empty : TWordState::Translated;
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
// look-ups by key, the window's among them, take the first).
template <class Add>
void CheckPlace(const TVariableItem& variable, const TWordItem& word, Add&& add) {
    if (word.ReadOnly && IsWholeTextWord(word)) {
        add(CheckName::ReadOnlyText,
            "Verbilo does not write into this file: " + variable.LangFile->ReadOnlyReason);
    } else if (word.ReadOnly) {
        add(CheckName::DoubleQuotedLine,
            "a double-quoted string on the line holds an apostrophe: Verbilo does not write "
            "into this line");
    }
    const TWordItem* first = variable.FindWord(word.Key);
    if (first != &word && first->LineIndex != word.LineIndex) {
        add(CheckName::RepeatedKey, "the key stands on line " +
                                        std::to_string(std::int64_t(first->LineIndex) + 1) +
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
int MissingWords(const TLangFile& enFile, const TLangFiles& local) {
    int missing = 0;
    for (const TVariableItem* variable : enFile.Variables) {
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

TCheckResult CheckLangFiles(const TLangFiles& english, const TLangFiles& local,
                            const TLangFiles* previousEnglish,
                            const std::function<void(TFinding&&)>& found) {
    TCheckResult result;
    int findings = 0; // of the file being checked
    auto report = [&](TFinding&& f) {
        if (f.Word && (result.withFindings_.empty() || result.withFindings_.back() != f.Word)) {
            result.withFindings_.push_back(f.Word);
        }
        ++findings;
        found(std::move(f));
    };
    const TCodePage& codePage = local.CodePage();

    // The first English file of each name; the local names.
    std::unordered_map<std::string_view, const TLangFile*> englishFiles;
    std::unordered_set<std::string_view> localNames;
    englishFiles.reserve(static_cast<std::size_t>(english.Count()));
    localNames.reserve(static_cast<std::size_t>(local.Count()));
    for (const TLangFile* file : english) {
        englishFiles.emplace(file->FileName, file);
    }

    for (const TLangFile* file : local) {
        localNames.insert(file->FileName);
        TFileProgress progress;
        progress.FileName = file->FileName;
        findings = 0;
        auto addFor = [&](const TVariableItem& variable, const TWordItem& word) {
            return [&](const char* check, std::string detail) {
                report(WordFinding(variable, word, check, std::move(detail)));
            };
        };

        const auto enFile = englishFiles.find(file->FileName);
        if (enFile == englishFiles.end()) {
            TFinding f;
            f.FileName = file->FileName;
            f.Check = CheckName::FileNotInEnglish;
            f.Detail = "the English folder has no such file";
            report(std::move(f));
        }
        for (const TVariableItem* variable : file->Variables) {
            if (const TWordItem* encoding = UnknownEncodingWord(local, *variable)) {
                addFor(*variable, *encoding)(CheckName::UnknownEncoding,
                                             UnknownEncodingDetail(*encoding));
            }
            TEnglishHistory history(english, local, previousEnglish, *variable);
            TWordPairing pairing(*variable, history.English);
            TWordPairing previousPairing(*variable, history.Previous);
            for (int i = 0; i < variable->Count(); ++i) {
                const TWordItem* word = (*variable)[i];
                ++progress.Words;
                history.PreviousWord =
                    history.Previous ? previousPairing.CounterpartOf(i) : nullptr;
                const auto add = addFor(*variable, *word);
                CheckPlace(*variable, *word, add);
                const TWordState state =
                    CheckPair(*variable, *word, pairing.CounterpartOf(i), codePage, history, add);
                progress.Identical += state == TWordState::Identical ? 1 : 0;
                progress.Translated += state == TWordState::Translated ? 1 : 0;
                if (state == TWordState::Identical || state == TWordState::Empty) {
                    result.untranslated_.push_back(word);
                }
            }
        }
        if (enFile != englishFiles.end()) {
            progress.Missing = MissingWords(*enFile->second, local);
        }
        progress.Findings = findings;
        result.Progress.push_back(progress);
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
    // The local files in set order, then the English ones that local lacks; by name, as
    // the sort moves the findings' own.
    std::unordered_map<std::string, std::size_t> rank;
    for (const TFileProgress& progress : Progress) {
        rank.emplace(progress.FileName, rank.size());
    }
    for (const TFinding& finding : Findings) {
        rank.emplace(finding.FileName, rank.size());
    }
    for (const TFinding& finding : found) {
        for (TFileProgress& progress : Progress) {
            if (progress.FileName == finding.FileName) {
                ++progress.Findings;
                break;
            }
        }
    }
    std::move(found.begin(), found.end(), std::back_inserter(Findings));
    std::stable_sort(Findings.begin(), Findings.end(), [&](const TFinding& a, const TFinding& b) {
        const std::size_t ra = rank[a.FileName], rb = rank[b.FileName];
        return ra != rb ? ra < rb : a.Line < b.Line;
    });
    IndexFindings();
}

void TCheckResult::Recheck(const TLangFiles& english, const TLangFiles& local,
                           const TWordItem& word, const TLangFiles* previousEnglish,
                           std::vector<TFinding> extra) {
    TWordCheck check = CheckWord(english, local, word, previousEnglish);
    std::move(extra.begin(), extra.end(), std::back_inserter(check.Findings));
    rechecked_[&word] = std::move(check);
}

TWordCheck CheckWord(const TLangFiles& english, const TLangFiles& local, const TWordItem& word,
                     const TLangFiles* previousEnglish) {
    TWordCheck result;
    const TVariableItem* variable = word.Variable;
    if (!variable) {
        return result;
    }
    auto add = [&](const char* check, std::string detail) {
        result.Findings.push_back(WordFinding(*variable, word, check, std::move(detail)));
    };
    if (UnknownEncodingWord(local, *variable) == &word) {
        add(CheckName::UnknownEncoding, UnknownEncodingDetail(word));
    }
    CheckPlace(*variable, word, add);
    // The pairing of CheckLangFiles: the n-th word of a key with the n-th English one.
    TEnglishHistory history(english, local, previousEnglish, *variable);
    history.PreviousWord = previousEnglish ? EnglishCounterpart(*previousEnglish, word) : nullptr;
    const TWordState state = CheckPair(*variable, word, EnglishCounterpart(english, word),
                                       local.CodePage(), history, add);
    result.Untranslated = state == TWordState::Identical || state == TWordState::Empty;
    return result;
}

} // namespace MyParser
