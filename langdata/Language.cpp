/*
 * Turns what a pack says of itself into a locale name, and a language into its gettext plural
 * rule. A set's own identifier is tried first and the name of its folder second; a folder name is
 * read as a language tag or else looked up in a table by its leading letters. Tags and identifiers
 * are brought to one spelling, which is also the spelling of both tables, so plain comparison is
 * enough for a look-up. The tables are constant, and an empty result means that nothing matched.
 */
#include "Language.h"

#include "AsciiCase.h"
#include "LangFiles.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace MyParser {

namespace {

// Language names in English and in the language itself, without accents, as folders
// of forum language packs are named, with the locale of the language's main country.
struct TLanguageName {
    // Lower-case ASCII letters only: the look-up compares it with the lowered leading letters of a
    // folder name, so an entry with a space, digit or accent would never match.
    std::string_view Name;
    // Spelled as LocaleName spells it, so that both ways through LanguageOfFolderName give the
    // same form.
    std::string_view Locale;
};
// The size is written out and has to grow with each entry added.
constexpr std::array<TLanguageName, 72> LanguageNames = {{
    {"afrikaans", "af_ZA"},  {"albanian", "sq_AL"},   {"arabic", "ar"},
    {"armenian", "hy_AM"},   {"basque", "eu_ES"},     {"belarusian", "be_BY"},
    {"bengali", "bn_BD"},    {"bosnian", "bs_BA"},    {"brazilian", "pt_BR"},
    {"bulgarian", "bg_BG"},  {"catala", "ca_ES"},     {"catalan", "ca_ES"},
    {"cestina", "cs_CZ"},    {"chinese", "zh_CN"},    {"croatian", "hr_HR"},
    {"czech", "cs_CZ"},      {"dansk", "da_DK"},      {"danish", "da_DK"},
    {"deutsch", "de_DE"},    {"dutch", "nl_NL"},      {"english", "en_US"},
    {"espanol", "es_ES"},    {"esperanto", "eo"},     {"estonian", "et_EE"},
    {"finnish", "fi_FI"},    {"francais", "fr_FR"},   {"french", "fr_FR"},
    {"galician", "gl_ES"},   {"georgian", "ka_GE"},   {"german", "de_DE"},
    {"greek", "el_GR"},      {"hebrew", "he_IL"},     {"hindi", "hi_IN"},
    {"hungarian", "hu_HU"},  {"icelandic", "is_IS"},  {"indonesian", "id_ID"},
    {"irish", "ga_IE"},      {"italian", "it_IT"},    {"italiano", "it_IT"},
    {"japanese", "ja_JP"},   {"kazakh", "kk_KZ"},     {"korean", "ko_KR"},
    {"latvian", "lv_LV"},    {"lithuanian", "lt_LT"}, {"macedonian", "mk_MK"},
    {"magyar", "hu_HU"},     {"malay", "ms_MY"},      {"nederlands", "nl_NL"},
    {"norsk", "nb_NO"},      {"norwegian", "nb_NO"},  {"persian", "fa_IR"},
    {"polish", "pl_PL"},     {"polski", "pl_PL"},     {"portugues", "pt_PT"},
    {"portuguese", "pt_PT"}, {"romanian", "ro_RO"},   {"russian", "ru_RU"},
    {"serbian", "sr_RS"},    {"slovak", "sk_SK"},     {"slovenian", "sl_SI"},
    {"spanish", "es_ES"},    {"suomi", "fi_FI"},      {"svenska", "sv_SE"},
    {"swedish", "sv_SE"},    {"thai", "th_TH"},       {"turkce", "tr_TR"},
    {"turkish", "tr_TR"},    {"ukrainian", "uk_UA"},  {"urdu", "ur_PK"},
    {"vietnamese", "vi_VN"}, {"welsh", "cy_GB"},      {"farsi", "fa_IR"},
}};

// The plural rules of gettext's own table of languages, by locale name or language.
struct TPluralRule {
    // Compared exactly with what LocaleName returns, so "pt_BR" or "pt", never "pt-br".
    std::string_view Language;
    std::string_view Forms;
};
constexpr std::string_view OneForm = "nplurals=1; plural=0;";
// 0 and 2 take form 1, only 1 takes form 0.
constexpr std::string_view NotOne = "nplurals=2; plural=(n != 1);";
// Differs from NotOne at zero: 0 and 1 both take form 0.
constexpr std::string_view AboveOne = "nplurals=2; plural=(n > 1);";
// Goes by the last digits, with 11 to 14 set apart: 21 takes form 0, 22 form 1, but 11 and 12 form
// 2.
constexpr std::string_view EastSlavic =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
    "n%100>=20) ? 1 : 2);";
// Goes by the whole number, not its last digit: 2 takes form 1, 22 form 2.
constexpr std::string_view WestSlavic = "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;";
constexpr TPluralRule PluralRules[] = {
    {"pt_BR", AboveOne},
    {"af", NotOne},
    {"ar", "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
           "n%100>=11 ? 4 : 5);"},
    {"be", EastSlavic},
    {"bg", NotOne},
    {"bn", NotOne},
    {"bs", EastSlavic},
    {"ca", NotOne},
    {"cs", WestSlavic},
    {"cy", "nplurals=4; plural=(n==1) ? 0 : (n==2) ? 1 : (n != 8 && n != 11) ? 2 : 3;"},
    {"da", NotOne},
    {"de", NotOne},
    {"el", NotOne},
    {"en", NotOne},
    {"eo", NotOne},
    {"es", NotOne},
    {"et", NotOne},
    {"eu", NotOne},
    {"fa", AboveOne},
    {"fi", NotOne},
    {"fr", AboveOne},
    {"ga", "nplurals=5; plural=(n==1 ? 0 : n==2 ? 1 : n<7 ? 2 : n<11 ? 3 : 4);"},
    {"gl", NotOne},
    {"he", NotOne},
    {"hi", NotOne},
    {"hr", EastSlavic},
    {"hu", NotOne},
    {"hy", AboveOne},
    {"id", OneForm},
    {"is", "nplurals=2; plural=(n%10!=1 || n%100==11);"},
    {"it", NotOne},
    {"ja", OneForm},
    {"ka", NotOne},
    {"kk", NotOne},
    {"ko", OneForm},
    {"lt", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || "
           "n%100>=20) ? 1 : 2);"},
    {"lv", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2);"},
    {"mk", "nplurals=2; plural=(n%10==1 && n%100!=11 ? 0 : 1);"},
    {"ms", OneForm},
    {"nb", NotOne},
    {"nl", NotOne},
    {"nn", NotOne},
    {"pl", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 "
           ": 2);"},
    {"pt", NotOne},
    {"ro", "nplurals=3; plural=(n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2);"},
    {"ru", EastSlavic},
    {"sk", WestSlavic},
    {"sl", "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);"},
    {"sq", NotOne},
    {"sr", EastSlavic},
    {"sv", NotOne},
    {"th", OneForm},
    {"tr", NotOne},
    {"uk", EastSlavic},
    {"ur", NotOne},
    {"vi", OneForm},
    {"zh", OneForm},
};

// Strips spaces and tabs only. The result points into text, which must outlive it.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Without this return, a blank text would pass npos to substr, which throws.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The name of the folder that set was read from, also when its path ends in a delimiter.
std::string FolderNameOf(const TLangFiles& set) {
    std::filesystem::path folder = std::filesystem::path(set.Folder).lexically_normal();
    // "langs/French/" has an empty last part, and its parent path is "langs/French". An empty
    // Folder stays empty through both steps.
    if (folder.filename().empty()) {
        folder = folder.parent_path();
    }
    return folder.filename().string();
}

} // namespace

// Cuts text at "-" and "_" and checks each part by its length and kind of characters; parts after
// the first may come in any number and order.
bool IsLanguageTag(std::string_view text) {
    std::size_t start = 0;
    // The bound is inclusive so that an empty last part is seen too: "pt-" yields "pt" and then
    // "", which fits no length and is refused, as is an empty text.
    for (bool first = true; start <= text.size(); first = false) {
        const std::size_t end = std::min(text.find_first_of("-_", start), text.size());
        const std::string_view part = text.substr(start, end - start);
        const bool letters = std::all_of(part.begin(), part.end(), IsAsciiLetter);
        const bool digits = std::all_of(part.begin(), part.end(), IsAsciiDigit);
        // The language; then a region ("BR", "419") or a script ("Latn").
        const bool fits = first ? letters && (part.size() == 2 || part.size() == 3)
                                : (letters && (part.size() == 2 || part.size() == 4)) ||
                                      (digits && part.size() == 3);
        if (!fits) {
            return false;
        }
        // Steps over the delimiter; after the last part this is size + 1, which ends the loop.
        start = end + 1;
    }
    return true;
}

// Changes only case and delimiters and does not check that tag is one; an empty tag gives an empty
// name.
std::string LocaleName(std::string_view tag) {
    std::string out;
    std::size_t start = 0;
    for (bool first = true; start <= tag.size(); first = false) {
        const std::size_t end = std::min(tag.find_first_of("-_", start), tag.size());
        const std::string_view part = tag.substr(start, end - start);
        if (!first) {
            out += '_';
        }
        // A script (four letters) as "Latn", a region as "BR", the language as "pt".
        for (std::size_t i = 0; i < part.size(); ++i) {
            // For "sr-latn-rs", "sr" is lowered, "latn" gets a capital at i == 0 only, and "rs" is
            // raised whole.
            const bool upper = !first && (part.size() != 4 || i == 0);
            out += upper ? AsciiUpper(part[i]) : AsciiLower(part[i]);
        }
        start = end + 1;
    }
    return out;
}

// The tag test can go first without hiding a table entry, as the names in the table have four
// letters or more and a tag starts with two or three.
std::string LanguageOfFolderName(std::string_view name) {
    if (IsLanguageTag(name)) {
        return LocaleName(name);
    }
    // "French", "french_utf8", "Francais-1.2": the letters it starts with.
    std::string letters;
    // Stops at the first other byte, so "brazilian_portuguese" is looked up as "brazilian". An
    // accented letter ends the word as well.
    for (char c : name) {
        if (!IsAsciiLetter(c)) {
            break;
        }
        letters += AsciiLower(c);
    }
    // The whole run of letters has to match, not just its beginning. A name that starts with no
    // letter leaves the run empty and matches nothing.
    for (const TLanguageName& language : LanguageNames) {
        if (language.Name == letters) {
            return std::string(language.Locale);
        }
    }
    return {};
}

// The returned view points at a literal of the table, not at the local name, so it stays valid.
std::string_view PluralForms(std::string_view language) {
    const std::string name = LocaleName(language);
    const std::string_view code = std::string_view(name).substr(0, name.find('_'));
    // The full name goes through the whole table before the bare language does, so the order of
    // entries does not matter: "pt_BR" finds its own rule, while "pt_PT" finds none and falls back
    // to "pt".
    for (std::string_view wanted : {std::string_view(name), code}) {
        for (const TPluralRule& rule : PluralRules) {
            if (rule.Language == wanted) {
                return rule.Forms;
            }
        }
    }
    return {};
}

std::string LanguageOf(const TLangFiles& set, const TLangFiles* english) {
    // Kept in a variable because own is a view into it.
    const std::string identifier = set.Setting(IdentifierKey);
    const std::string_view own = Trimmed(identifier);
    // Compared as written, before LocaleName. The English set itself is exempt, since its
    // identifier always equals itself and would be thrown away.
    const bool copiedFromEnglish =
        english && english != &set && own == Trimmed(english->Setting(IdentifierKey));
    if (!own.empty() && !copiedFromEnglish) {
        return LocaleName(own);
    }
    // Reached with a blank identifier or one shared with English; a set that was read from no
    // folder gets an empty result here.
    return LanguageOfFolderName(FolderNameOf(set));
}

} // namespace MyParser
