#pragma once

// Which language a set is written in: one answer for spelling, the PO header and
// everything else that needs it.

#include <string>
#include <string_view>

namespace MyParser {

class TLangFiles;

// The language of set, as a locale name ("fr", "pt_BR", "fr_FR"): its lang_identifier,
// unless that is the English set's (an upgrade of a pack without one keeps English's),
// else the language that the name of the folder it was read from names ("French" gives
// "fr_FR"); empty when neither tells. english may be null.
std::string LanguageOf(const TLangFiles& set, const TLangFiles* english);

// The language that a folder named name is for: a code as a locale name ("pt-br" gives
// "pt_BR"), a language's name in English or in itself as the locale of its main country
// ("French" and "francais_utf8" give "fr_FR"); empty when the name names no language.
std::string LanguageOfFolderName(std::string_view name);

// tag ("pt-br", "FR", "sr-latn-rs") as a locale name ("pt_BR", "fr", "sr_Latn_RS").
std::string LocaleName(std::string_view tag);

// Whether text is a language tag: a language of two or three letters, then a script or
// a region or both ("fr", "pt-BR", "sr_Latn_RS", "es-419").
bool IsLanguageTag(std::string_view text);

// The gettext Plural-Forms of language ("nplurals=2; plural=(n > 1);" for "fr" and
// "fr_CA"), by its language part and region; empty where it is not known here.
std::string_view PluralForms(std::string_view language);

} // namespace MyParser
