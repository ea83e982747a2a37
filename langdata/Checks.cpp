#include "Checks.h"

#include "Compare.h"

#include <algorithm>
#include <map>
#include <set>

namespace MyParser {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string Joined(const std::vector<std::string>& items) {
    if (items.empty()) {
        return "none";
    }
    std::string out;
    for (const std::string& item : items) {
        out += out.empty() ? "" : " ";
        out += item;
    }
    return out;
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
    std::size_t n = 0;
    while (n < s.size() && (s[n] == ' ' || s[n] == '\t')) {
        ++n;
    }
    return s.substr(0, n);
}

std::string_view TrailingSpaces(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && (s[s.size() - 1 - n] == ' ' || s[s.size() - 1 - n] == '\t')) {
        ++n;
    }
    return s.substr(s.size() - n);
}

std::string Describe(std::string_view spaces) {
    if (spaces.empty()) {
        return "none";
    }
    return std::to_string(spaces.size()) + (spaces.size() == 1 ? " space" : " spaces");
}

// The settings of a language are not text to translate, so equal values are expected.
bool IsSetting(const TVariableItem& variable, const TWordItem& word) {
    return variable.Name == "lang_common" &&
           (word.Key == "lang_encoding" || word.Key == "lang_direction");
}

std::string WithoutMarkup(std::string_view text);

bool HasLetters(std::string_view value, const TCodePage& codePage) {
    return TCodePage::HasLetters(codePage.Decode(WithoutMarkup(value)));
}

} // namespace

namespace {

// The placeholder at text[i] ('%'): its end and its name ("%s", "%1$d", "%%"), or end 0.
std::size_t ScanPlaceholder(std::string_view text, std::size_t i, std::string& name) {
    std::size_t j = i + 1;
    if (j < text.size() && text[j] == '%') {
        name = "%%";
        return j + 1;
    }
    // %[argnum$][flags][width][.precision]specifier
    std::size_t k = j;
    while (k < text.size() && IsDigit(text[k])) {
        ++k;
    }
    std::string argnum;
    if (k > j && k < text.size() && text[k] == '$') {
        argnum = std::string(text.substr(j, k - j + 1));
        j = k + 1;
    }
    while (j < text.size() && std::string_view("-+ 0'").find(text[j]) != std::string_view::npos) {
        j += text[j] == '\'' && j + 1 < text.size() ? 2 : 1;
    }
    while (j < text.size() && IsDigit(text[j])) {
        ++j;
    }
    if (j < text.size() && text[j] == '.') {
        ++j;
        while (j < text.size() && IsDigit(text[j])) {
            ++j;
        }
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
    name = closing ? "</" : "<";
    for (std::size_t c = j; c < k; ++c) {
        name += text[c] >= 'A' && text[c] <= 'Z' ? char(text[c] - 'A' + 'a') : text[c];
    }
    name += ">";
    return end + 1;
}

// text without its placeholders and tags, which are no words to translate.
std::string WithoutMarkup(std::string_view text) {
    std::string out;
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = 0;
        if (text[i] == '%') {
            end = ScanPlaceholder(text, i, name);
        } else if (text[i] == '<') {
            end = ScanTag(text, i, name);
        }
        if (end) {
            out += ' ';
            i = end;
        } else {
            out += text[i++];
        }
    }
    return out;
}

} // namespace

namespace {

// The names of the marks that scan finds in text, each starting at a marker character.
template <class Scan>
std::vector<std::string> Collect(std::string_view text, char marker, Scan scan) {
    std::vector<std::string> found;
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = text[i] == marker ? scan(text, i, name) : 0;
        if (end) {
            found.push_back(name);
            i = end;
        } else {
            ++i;
        }
    }
    return found;
}

} // namespace

std::vector<std::string> Placeholders(std::string_view text) {
    return Collect(text, '%', ScanPlaceholder);
}

std::vector<std::string> HtmlTags(std::string_view text) { return Collect(text, '<', ScanTag); }

std::vector<std::pair<const char*, std::string>>
CheckValue(std::string_view english, std::string_view local, const TCodePage& codePage) {
    std::vector<std::pair<const char*, std::string>> found;
    const std::string unsafe = UnsafeValueReason(local);
    if (!unsafe.empty()) {
        found.emplace_back(CheckName::UnsafeValue, unsafe);
    }
    const auto enPlaceholders = Placeholders(english);
    const auto lclPlaceholders = Placeholders(local);
    if (!SamePlaceholders(enPlaceholders, lclPlaceholders)) {
        found.emplace_back(CheckName::Placeholders, "English " + Joined(enPlaceholders) +
                                                        ", local " + Joined(lclPlaceholders));
    }
    auto enTags = HtmlTags(english);
    auto lclTags = HtmlTags(local);
    std::sort(enTags.begin(), enTags.end());
    std::sort(lclTags.begin(), lclTags.end());
    if (enTags != lclTags) {
        found.emplace_back(CheckName::HtmlTags, "English " + Joined(HtmlTags(english)) +
                                                    ", local " + Joined(HtmlTags(local)));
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
                     const TCodePage& codePage, Add&& add) {
    if (!en) {
        const std::string unsafe = UnsafeValueReason(word.Value);
        if (!unsafe.empty()) {
            add(CheckName::UnsafeValue, unsafe);
        }
        return TWordState::NoEnglish;
    }
    bool identical = false;
    for (auto& [check, detail] : CheckValue(en->Value, word.Value, codePage)) {
        if (check == CheckName::Untranslated) {
            if (IsSetting(variable, word)) {
                continue;
            }
            identical = true;
        }
        add(check, std::move(detail));
    }
    if (identical) {
        return TWordState::Identical;
    }
    return word.Value.empty() && !en->Value.empty() ? TWordState::Empty : TWordState::Translated;
}

// The "lang_encoding" word of variable when the set's code page goes by it and it names
// none the program knows; none otherwise.
const TWordItem* UnknownEncodingWord(const TLangFiles& local, const TVariableItem& variable) {
    if (variable.Name != "lang_common") {
        return nullptr;
    }
    const TWordItem* encoding = variable.FindWord("lang_encoding");
    if (encoding && !encoding->Value.empty() && !TCodePage::IsKnown(encoding->Value) &&
        local.FindVariable("lang_common") == &variable) {
        return encoding;
    }
    return nullptr;
}

std::string UnknownEncodingDetail(const TWordItem& encoding) {
    return "\"" + encoding.Value + "\" is not a known code page";
}

TFinding WordFinding(const TVariableItem& variable, const TWordItem& word, const char* check,
                     std::string detail) {
    TFinding f;
    f.FileName = variable.LangFile ? variable.LangFile->FileName : std::string();
    f.Line = word.LineIndex + 1;
    f.Variable = variable.Name;
    f.Key = word.Key;
    f.Word = &word;
    f.Check = check;
    f.Detail = std::move(detail);
    return f;
}

} // namespace

TCheckResult CheckLangFiles(const TLangFiles& english, const TLangFiles& local) {
    TCheckResult result;
    const TCodePage& codePage = local.CodePage();

    std::set<std::string> englishNames, localNames;
    for (const TLangFile* file : english) {
        englishNames.insert(file->FileName);
    }

    for (const TLangFile* file : local) {
        localNames.insert(file->FileName);
        TFileProgress progress;
        progress.FileName = file->FileName;
        const std::size_t firstFinding = result.Findings.size();
        auto add = [&](const TVariableItem& variable, const TWordItem& word, const char* check,
                       std::string detail) {
            ++result.findingsOf_[&word];
            result.Findings.push_back(WordFinding(variable, word, check, std::move(detail)));
        };

        if (!englishNames.count(file->FileName)) {
            TFinding f;
            f.FileName = file->FileName;
            f.Check = CheckName::FileNotInEnglish;
            f.Detail = "the English folder has no such file";
            result.Findings.push_back(std::move(f));
        }
        for (const TVariableItem* variable : file->Variables) {
            if (const TWordItem* encoding = UnknownEncodingWord(local, *variable)) {
                add(*variable, *encoding, CheckName::UnknownEncoding,
                    UnknownEncodingDetail(*encoding));
            }
            const TVariableItem* enVariable = english.FindVariable(variable->Name);
            // The n-th word of a key pairs with the n-th English word of that key.
            std::map<std::string_view, int> seen;
            std::map<std::string_view, std::vector<const TWordItem*>> enWords;
            if (enVariable) {
                for (const TWordItem* w : *enVariable) {
                    enWords[w->Key].push_back(w);
                }
            }
            for (const TWordItem* word : *variable) {
                ++progress.Words;
                const int n = seen[word->Key]++;
                const auto it = enWords.find(word->Key);
                const TWordItem* en = it != enWords.end() && n < int(it->second.size())
                                          ? it->second[static_cast<std::size_t>(n)]
                                          : nullptr;
                const TWordState state = CheckPair(
                    *variable, *word, en, codePage, [&](const char* check, std::string detail) {
                        add(*variable, *word, check, std::move(detail));
                    });
                switch (state) {
                case TWordState::NoEnglish:
                    break;
                case TWordState::Identical:
                    ++progress.Identical;
                    result.untranslated_[word] = true;
                    break;
                case TWordState::Empty:
                    result.untranslated_[word] = true;
                    break;
                case TWordState::Translated:
                    ++progress.Translated;
                    break;
                }
            }
        }
        for (const TLangFile* enFile : english) {
            if (enFile->FileName != file->FileName) {
                continue;
            }
            for (const TVariableItem* variable : enFile->Variables) {
                for (const TWordItem* word : *variable) {
                    if (!FindMatch(local, *variable, *word)) {
                        ++progress.Missing;
                    }
                }
            }
            break;
        }
        progress.Findings = static_cast<int>(result.Findings.size() - firstFinding);
        result.Progress.push_back(progress);
    }

    for (const TLangFile* file : english) {
        if (!localNames.count(file->FileName)) {
            TFinding f;
            f.FileName = file->FileName;
            f.Check = CheckName::FileNotInLocal;
            f.Detail = "the local folder has no such file";
            result.Findings.push_back(std::move(f));
        }
    }
    return result;
}

} // namespace MyParser

namespace MyParser {

TWordCheck CheckWord(const TLangFiles& english, const TLangFiles& local, const TWordItem& word) {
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
    // The pairing of CheckLangFiles: the n-th word of a key with the n-th English one.
    int n = 0;
    for (const TWordItem* w : *variable) {
        if (w == &word) {
            break;
        }
        n += w->Key == word.Key ? 1 : 0;
    }
    const TWordItem* en = nullptr;
    if (const TVariableItem* enVariable = english.FindVariable(variable->Name)) {
        for (const TWordItem* w : *enVariable) {
            if (w->Key == word.Key && n-- == 0) {
                en = w;
                break;
            }
        }
    }
    const TWordState state = CheckPair(*variable, word, en, local.CodePage(), add);
    result.Untranslated = state == TWordState::Identical || state == TWordState::Empty;
    return result;
}

} // namespace MyParser
