#include "LanguageRules.h"

#include "AsciiCase.h"

#include <algorithm>
#include <vector>

namespace MyParser {

namespace {

// Greek asks with ";", which most packs type as the semicolon.
constexpr TEndMarkAllowance GreekEnds[] = {{"?", ";"}};
// Armenian marks a question and an exclamation on the word they concern, and ends the
// sentence with its full stop or nothing.
constexpr TEndMarkAllowance ArmenianEnds[] = {{"?", "."}, {"?", ""}, {"!", "."}, {"!", ""}};
// Thai ends a sentence with a space or nothing.
constexpr TEndMarkAllowance ThaiEnds[] = {{".", ""}};

constexpr std::string_view FrenchDoubles[] = {"vous", "nous"};

constexpr std::string_view RightToLeft[] = {"ar", "fa", "he", "iw", "ur", "yi",
                                            "ps", "sd", "ug", "dv", "ckb"};
constexpr std::string_view LeftToRight[] = {
    "en", "fr", "el", "hy", "th", "zh", "ja", "de", "es", "it", "pt", "nl", "ru", "uk",
    "be", "bg", "sr", "hr", "bs", "sl", "sk", "cs", "pl", "hu", "ro", "tr", "az", "ka",
    "sv", "da", "no", "nb", "nn", "fi", "et", "lv", "lt", "is", "ga", "cy", "ca", "eu",
    "gl", "sq", "mk", "ko", "vi", "id", "ms", "hi", "bn", "ta", "eo", "la", "af", "kk"};

// Every known language with its rules.
std::vector<TLanguageRules> Known() {
    std::vector<TLanguageRules> known;
    for (const std::string_view language : RightToLeft) {
        known.push_back({language, true, false, {}, {}});
    }
    for (const std::string_view language : LeftToRight) {
        known.push_back({language, false, false, {}, {}});
    }
    for (TLanguageRules& rules : known) {
        if (rules.Language == "fr") {
            rules.SpaceBeforeMarks = true;
            rules.DoubledWords = FrenchDoubles;
        } else if (rules.Language == "el") {
            rules.EndMarks = GreekEnds;
        } else if (rules.Language == "hy") {
            rules.EndMarks = ArmenianEnds;
        } else if (rules.Language == "th") {
            rules.EndMarks = ThaiEnds;
        }
    }
    return known;
}

const TLanguageRules Unknown{{}, false, false, {}, {}};

} // namespace

const TLanguageRules& LanguageRules(std::string_view language) {
    const std::string subtag = AsciiLower(language.substr(0, language.find_first_of("_-.@")));
    static const std::vector<TLanguageRules> known = Known();
    const auto found = std::find_if(known.begin(), known.end(),
                                    [&](const TLanguageRules& r) { return r.Language == subtag; });
    return found != known.end() ? *found : Unknown;
}

} // namespace MyParser
