/*
 * Plans a find-and-replace over word values first and carries it out later. PlanWord decodes a
 * value, has the replacer build the new text, encodes it back and files the word under Changes or
 * Refused; PlanReplaceAll and PlanReplace differ only in which words they feed it. No word is
 * touched until ApplyReplacePlan compares its value with the Before kept in the plan. A plan
 * points at the words themselves, so they must outlive it.
 */
#include "Replace.h"

#include "PhpText.h"
#include "Platform.h"

namespace MyParser {

namespace {

bool IsLead(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsTrail(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The units of the character that starts at i.
std::size_t CharacterLength(std::u16string_view text, std::size_t i) {
    // A surrogate without its partner counts as a character of one unit, so a walk over any text
    // moves on at each step.
    return IsLead(text[i]) && i + 1 < text.size() && IsTrail(text[i + 1]) ? 2 : 1;
}

// The character that ends just before end, which is above 0.
std::u16string_view CharacterBefore(std::u16string_view text, std::size_t end) {
    const std::size_t length = end >= 2 && IsTrail(text[end - 1]) && IsLead(text[end - 2]) ? 2 : 1;
    return text.substr(end - length, length);
}

bool IsWordCharacter(std::u16string_view character) {
    const char16_t c = character.front();
    return c == u'_' || (c >= u'0' && c <= u'9') || TCodePage::HasLetters(character);
}

// Whether [begin, end) of text is no part of a longer word: a word character at its
// edge has none beside it.
bool IsWholeWord(std::u16string_view text, std::size_t begin, std::size_t end) {
    const bool wordStart = IsWordCharacter(text.substr(begin, CharacterLength(text, begin)));
    const bool wordEnd = IsWordCharacter(CharacterBefore(text, end));
    // Only an edge that is itself a word character needs a free neighbour: "cat" in "cats" fails
    // on the "s", while ", " in "a, b" passes although letters stand on both sides.
    return !(wordStart && begin > 0 && IsWordCharacter(CharacterBefore(text, begin))) &&
           !(wordEnd && end < text.size() &&
             IsWordCharacter(text.substr(end, CharacterLength(text, end))));
}

std::size_t TrailingBackslashes(std::u16string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[text.size() - 1 - n] == u'\\') {
        ++n;
    }
    return n;
}

TRefusedWord Refusal(const TWordItem& word, std::string reason) {
    TRefusedWord refused;
    const TLangFile* file = word.Variable ? word.Variable->LangFile : nullptr;
    if (file) {
        refused.Path =
            file->LangFiles && !file->LangFiles->Folder.empty()
                ? Platform::IncludeTrailingDelimiter(file->LangFiles->Folder) + file->FileName
                : file->FileName;
    }
    // LineIndex counts from 0, the reported line from 1.
    refused.Line = std::int64_t(word.LineIndex) + 1;
    refused.Variable = word.Variable ? word.Variable->Name : std::string();
    refused.Key = word.Key.str();
    refused.Reason = std::move(reason);
    refused.Word = &word;
    return refused;
}

void PlanWord(TWordItem& word, const TTextReplacer& replacer, TReplacePlan& plan) {
    // The text to find is never empty, so an empty value cannot hold a hit.
    if (word.Value.empty() || IsSettingWord(word)) {
        return;
    }
    const TCodePage& codePage = replacer.CodePage();
    const bool wholeText = IsWholeTextWord(word);
    const std::optional<std::u16string> replaced =
        replacer.Replaced(codePage.Decode(word.Value), !wholeText);
    // This comes before the checks below, so that a word without a hit is never reported as
    // refused.
    if (!replaced) {
        return;
    }
    std::string after;
    std::string reason;
    if (word.ReadOnly) {
        reason = wholeText ? "the file is read-only: " + word.Variable->LangFile->ReadOnlyReason
                           : "the word is read-only: a double-quoted string on its line holds an "
                             "apostrophe";
    } else if (!codePage.RoundTrips(word.Value)) {
        // Encoding the whole text anew would also alter bytes outside the hit that decoding could
        // not keep.
        reason = "its bytes are not all characters of the code page " + codePage.Name();
    } else {
        try {
            after = codePage.Encode(*replaced);
            reason = UnsafeValueReason(word, after);
        } catch (const ELangDataError& e) {
            // The failure becomes this word's reason, and planning goes on with the next word.
            reason = e.what();
        }
    }
    // A replacement that yields the same bytes, such as "a" for "a", lands in neither list.
    if (!reason.empty()) {
        plan.Refused.push_back(Refusal(word, std::move(reason)));
    } else if (after != word.Value.view()) {
        plan.Changes.push_back({&word, word.Value.str(), std::move(after)});
    }
}

} // namespace

TTextReplacer::TTextReplacer(const TCodePage& codePage, std::u16string_view find,
                             std::u16string_view replacement, TReplaceOptions options)
    : codePage_(codePage), find_(EscapeTypedApostrophes(find)), plainFind_(find),
      replacement_(replacement), options_(options) {
    if (find.empty()) {
        throw ELangDataError("There is no text to find");
    }
    // Refused before any word is looked at, naming the first character that cannot be.
    codePage_.Encode(EscapeTypedApostrophes(replacement_));
    // Made once here, since Hits compares capitals for every value when letter case is ignored.
    findUpper_ = TCodePage::Upper(find_);
    plainFindUpper_ = TCodePage::Upper(plainFind_);
}

std::vector<std::pair<std::size_t, std::size_t>>
TTextReplacer::Hits(std::u16string_view text, const std::u16string& wanted) const {
    // The text compared, and for each of its units the place in text of the character it
    // comes from and whether it is the first unit of that character's form: a hit must
    // start and end at whole characters of text. Capitals may be longer ("ß" is "SS").
    std::u16string compared;
    std::vector<std::size_t> origin;
    std::vector<bool> starts;
    // A cheap test on the whole text first, so that the tables below are built only where a hit is
    // possible.
    if (options_.MatchCase ? text.find(wanted) == std::u16string_view::npos
                           : TCodePage::Upper(text).find(wanted) == std::u16string::npos) {
        return {};
    }
    compared.reserve(text.size());
    origin.reserve(text.size() + 1);
    starts.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CharacterLength(text, i);
        const std::u16string_view character = text.substr(i, length);
        const std::u16string form =
            options_.MatchCase ? std::u16string(character) : TCodePage::Upper(character);
        // "Straße" becomes "STRASSE" with origins 0 1 2 3 4 4 5, and the second S of "ß" is no
        // start. So "ss" hits [4, 5), but "s" alone does not hit inside "ß".
        for (std::size_t unit = 0; unit < form.size(); ++unit) {
            origin.push_back(i);
            starts.push_back(unit == 0);
        }
        compared += form;
        i += length;
    }
    // An entry for the end of the text, which a hit reaching the last unit looks up as its end.
    origin.push_back(text.size());
    starts.push_back(true);

    std::vector<std::pair<std::size_t, std::size_t>> hits;
    for (std::size_t at = compared.find(wanted); at != std::u16string::npos;
         at = compared.find(wanted, at)) {
        const std::size_t end = at + wanted.size();
        const std::size_t begin = origin[at];
        if (starts[at] && starts[end] &&
            (!options_.WholeWords || IsWholeWord(text, begin, origin[end]))) {
            hits.emplace_back(begin, origin[end]);
            // Going on behind the hit keeps hits apart: "aa" in "aaa" gives [0, 2) only.
            at = end;
        } else {
            // A rejected place may overlap a good one, so the search moves on by a single unit.
            ++at;
        }
    }
    return hits;
}

std::optional<std::u16string> TTextReplacer::Replaced(std::u16string_view text, bool php) const {
    const std::u16string& wanted = php ? (options_.MatchCase ? find_ : findUpper_)
                                       : (options_.MatchCase ? plainFind_ : plainFindUpper_);
    const auto hits = Hits(text, wanted);
    if (hits.empty()) {
        return std::nullopt;
    }
    std::u16string out;
    // An estimate only: escaped apostrophes can make the result longer.
    out.reserve(text.size() + hits.size() * replacement_.size());
    std::size_t done = 0;
    for (const auto& [begin, end] : hits) {
        out.append(text.substr(done, begin - done));
        // The backslashes are counted in out, not in text, because what precedes the replacement
        // may itself come from an earlier one.
        out += php ? EscapeTypedApostrophes(replacement_, TrailingBackslashes(out)) : replacement_;
        done = end;
    }
    out.append(text.substr(done));
    return out;
}

TReplacePlan PlanReplaceAll(const TLangFiles& files, const TTextReplacer& replacer) {
    TReplacePlan plan;
    for (const TLangFile* file : files) {
        for (const TVariableItem* variable : file->Variables) {
            for (TWordItem* word : *variable) {
                PlanWord(*word, replacer, plan);
            }
        }
    }
    return plan;
}

TReplacePlan PlanReplace(TWordItem& word, const TTextReplacer& replacer) {
    TReplacePlan plan;
    PlanWord(word, replacer, plan);
    return plan;
}

std::size_t ApplyReplacePlan(const TReplacePlan& plan) {
    std::size_t set = 0;
    for (const TReplacement& change : plan.Changes) {
        // Since Changes holds no word whose After equals its Before, applying the same plan a
        // second time sets nothing.
        if (change.Word->Value.view() == change.Before) {
            change.Word->SetValue(change.After);
            ++set;
        }
    }
    return set;
}

} // namespace MyParser
