#pragma once

// Find and replace over the values of a set: the texts as the value editor shows them,
// a replacement put in as typing puts it, planned first so that the caller can show every
// change before any is made, and made as one step.

#include "CodePage.h"
#include "Errors.h"
#include "LangFiles.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MyParser {

struct TReplaceOptions {
    // Off: letter case ignored as the value search ignores it.
    bool MatchCase = false;
    // On: a hit must not be part of a longer word (letters, digits and "_").
    bool WholeWords = false;
};

// What to find and what to put in its place, in one code page.
class TTextReplacer {
public:
    // find and replacement are text as typed; each apostrophe of both goes in escaped as
    // typing escapes it, so "l'eau" finds the value "l\'eau". Throws ELangDataError when
    // find is empty, EEncodingError when codePage cannot hold replacement. codePage must
    // outlive the replacer.
    TTextReplacer(const TCodePage& codePage, std::u16string_view find,
                  std::u16string_view replacement, TReplaceOptions options = {});

    const TCodePage& CodePage() const { return codePage_; }
    // text with every hit replaced, left to right, hits not overlapping; none without one.
    // Apostrophes are escaped in a PHP value (php); a whole text (a mail template) takes
    // find and replacement as typed.
    std::optional<std::u16string> Replaced(std::u16string_view text, bool php = true) const;

private:
    // The hits in text of wanted (find in capitals unless letter case is matched), as
    // [begin, end) places of its UTF-16 units.
    std::vector<std::pair<std::size_t, std::size_t>> Hits(std::u16string_view text,
                                                          const std::u16string& wanted) const;

    const TCodePage& codePage_;
    // As a PHP value holds it, apostrophes escaped, and as typed; each in capitals too.
    std::u16string find_;
    std::u16string findUpper_;
    std::u16string plainFind_;
    std::u16string plainFindUpper_;
    std::u16string replacement_;
    TReplaceOptions options_;
};

// One word that a replacement changes, with its value before and after (raw bytes of the
// set's code page, as Value holds them).
struct TReplacement {
    TWordItem* Word = nullptr;
    std::string Before;
    std::string After;
};

// What a replacement would do, before it does it.
struct TReplacePlan {
    // Every word it changes, in set order: the preview.
    std::vector<TReplacement> Changes;
    // The words with a hit that it leaves as they are, each with why: a ReadOnly word, a
    // value whose bytes are not all text of the code page, a value that could not be saved.
    std::vector<TRefusedWord> Refused;
};

// The replacement of every hit in the values of files, which are in replacer's code
// page; the settings (IsSettingWord) are never touched.
TReplacePlan PlanReplaceAll(const TLangFiles& files, const TTextReplacer& replacer);
// The same for word alone.
TReplacePlan PlanReplace(TWordItem& word, const TTextReplacer& replacer);

// Gives each word of plan its After, where it still holds Before (a word edited since the
// plan was made is left alone), marking it. Answers how many words it set.
std::size_t ApplyReplacePlan(const TReplacePlan& plan);

} // namespace MyParser
